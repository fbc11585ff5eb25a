#!/usr/bin/env bash
# Runs shellcheck over every shell script of the source tree: the files
# named *.sh and the files whose first line starts them with sh or bash.
# Sourced files are followed (-x). Any finding, of any severity, fails.
#
#   scripts/check-shell-scripts.sh [SOURCE_DIR]
#
# In a git checkout the scripts are the tracked and the new, not ignored
# files; elsewhere every file outside .git and the build folders.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"

if ! command -v shellcheck >/dev/null; then
  echo "$0: shellcheck not found (Debian package shellcheck)" >&2
  exit 1
fi

list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -name .git -o -name 'build*' \) -prune -o -type f -print0
  fi
}

scripts=()
while IFS= read -r -d '' file; do
  file="${file#./}"
  [ -f "$file" ] || continue # deleted but still in the index
  if [[ "$file" == *.sh ]]; then
    scripts+=("$file")
  elif head -n 1 -- "$file" 2>/dev/null | grep -Eq '^#!.*[/ ](ba)?sh( |$)'; then
    scripts+=("$file")
  fi
done < <(list_files)

if [ ${#scripts[@]} -eq 0 ]; then
  echo "$0: no shell scripts found under $root" >&2
  exit 1
fi
# Each script checks the files it sources along with it, which takes
# seconds for the end-to-end tests: a few scripts per process, one process
# per core.
if printf '%s\0' "${scripts[@]}" | xargs -0 -n 4 -P "$(nproc)" shellcheck -x --; then
  echo "shellcheck: ${#scripts[@]} scripts, no findings"
else
  echo "$0: shellcheck reports findings in the scripts above" >&2
  exit 1
fi
