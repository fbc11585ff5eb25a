# The program's settings file tavri.cfg, read and written field by field:
# one 56-byte little-endian record. Sourced by lib.sh.
# shellcheck shell=bash disable=SC2034,SC2154  # shares variables with lib.sh and the tests
#
#   e2e_cfg_new FILE [FIELD=VALUE...] a record as a run with the form's window
#                                     size would leave it: spectrum at 8000 Hz,
#                                     bandwidths 4000, cursors 50 and 100; then
#                                     the integer fields given set to VALUE
#   e2e_cfg_set FILE FIELD VALUE      one integer field
#   e2e_cfg_get FILE FIELD            prints one field
#   e2e_cfg_expect FILE FIELD=VALUE...
#                                     fails the test, naming every field that
#                                     differs, unless the file is exactly one
#                                     record holding these values; a VALUE of
#                                     LOW..HIGH accepts a range

readonly e2e_cfg_size=56

# Field: offset and od type (d = signed, u = unsigned, f = real; then bytes).
declare -A e2e_cfg_field=(
  [Mode]="0 d2" [MarkX]="2 u2" [SpaceX]="4 u2" [AvgCount]="6 u2"
  [WaveRate]="8 u2" [SonaRate]="10 u2" [SonaBW]="12 u2" [SpecRate]="14 u2"
  [SpecBW]="16 u2" [SpecGainPos]="18 u2" [WaveGainPos]="20 u2"
  [HzPerBin]="24 f8" [BandwidthPos]="32 d4"
  [WinTop]="36 u2" [WinLeft]="38 u2" [WinHeight]="40 u2" [WinWidth]="42 u2"
  [SonaFlow]="44 u1" [TrackMode]="46 d2" [SpeedPos]="48 u2"
  [SampleSpeedOn]="50 u1" [NyquistOn]="51 u1" [TriggerOn]="52 u1"
)

e2e_cfg_get() {
  local file="$1" spec="${e2e_cfg_field[$2]:?unknown settings field $2}"
  local offset="${spec% *}" type="${spec#* }"
  od -An -j "$offset" -N "${type:1}" -t "$type" --endian=little "$file" | tr -d ' '
}

e2e_cfg_set() {
  local file="$1" spec="${e2e_cfg_field[$2]:?unknown settings field $2}" value="$3"
  local offset="${spec% *}" type="${spec#* }"
  [ "${type:0:1}" != f ] || e2e_fail "e2e_cfg_set writes integer fields only ($2)"
  local bytes="${type:1}" escaped="" i
  for ((i = 0; i < bytes; i++)); do
    escaped+="$(printf '\\x%02x' $(((value >> (8 * i)) & 255)))"
  done
  # shellcheck disable=SC2059  # the format is the escaped bytes themselves
  printf "$escaped" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

e2e_cfg_new() {
  local file="$1"
  shift
  head -c "$e2e_cfg_size" /dev/zero >"$file"
  local pair
  for pair in Mode=1000 MarkX=50 SpaceX=100 AvgCount=1 \
    WaveRate=8000 SonaRate=8000 SonaBW=4000 SpecRate=8000 SpecBW=4000 \
    SpecGainPos=1 WaveGainPos=1 BandwidthPos=4000 \
    WinTop=138 WinLeft=281 WinHeight=207 WinWidth=520 \
    SonaFlow=0 TrackMode=0 SpeedPos=100 SampleSpeedOn=1 NyquistOn=0 TriggerOn=0 "$@"; do
    e2e_cfg_set "$file" "${pair%%=*}" "${pair#*=}"
  done
}

e2e_cfg_expect() {
  local file="$1"
  shift
  [ -f "$file" ] || e2e_fail "no settings file $file"
  local size
  size="$(stat -c %s "$file")"
  [ "$size" -eq "$e2e_cfg_size" ] || e2e_fail "settings file holds $size bytes, not $e2e_cfg_size"
  local pair field want got wrong=""
  for pair in "$@"; do
    field="${pair%%=*}"
    want="${pair#*=}"
    got="$(e2e_cfg_get "$file" "$field")"
    if [[ "$want" == *..* ]]; then
      if ! [[ "$got" =~ ^-?[0-9]+$ ]] || [ "$got" -lt "${want%%..*}" ] || [ "$got" -gt "${want##*..}" ]; then
        wrong+=" $field=$got (want $want)"
      fi
    elif [ "$got" != "$want" ]; then
      wrong+=" $field=$got (want $want)"
    fi
  done
  [ -z "$wrong" ] || e2e_fail "settings file:$wrong"
  e2e_log "settings file: $*"
}
