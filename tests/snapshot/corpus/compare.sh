#!/bin/sh
# Manual tool, not run by the tests: renders every picture of a corpus with
# our loader and compares it with the producer's own rendering beside it.
#
# Usage: compare.sh <render_picture> <corpus folder>
# Each picture (*.emf, *.wmf, *.bmp, *.ico, in any subfolder) needs its
# reference next to it as <picture>.ref.png: Inkscape's or LibreOffice's
# PNG of the same drawing, or ImageMagick's rendering of a bitmap or of an
# icon's best image. make-corpus.sh builds such a corpus.
# Prints one line a picture (right, wrong <stray pixels>, refused: <why>)
# and the counts.
set -eu
render=$1
corpus=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
right=0 wrong=0 refused=0
for picture in $(find "$corpus" -type f \( -name '*.emf' -o -name '*.wmf' -o -name '*.bmp' -o -name '*.ico' \) | sort); do
  [ -f "$picture.ref.png" ] || continue
  verdict=$("$render" "$picture" "$out/shown.png" "$picture.ref.png" 2>/dev/null || true)
  case $verdict in
    right) right=$((right + 1)) ;;
    refused*) refused=$((refused + 1)) ;;
    *) wrong=$((wrong + 1)) ;;
  esac
  echo "${picture#"$corpus"/}: $verdict"
done
echo "right $right, wrong $wrong, refused $refused"
