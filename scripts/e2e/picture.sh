# Screenshots of a window and the measures the end-to-end tests take from
# them. Sourced by lib.sh.
# shellcheck shell=bash disable=SC2034,SC2154  # shares variables with lib.sh and the tests
#
#   e2e_shot ID NAME        screenshot of window ID into the artifact folder
#                           as NAME.png; its pixels go to $e2e_pixels, one
#                           "x y r g b" line a pixel, and its size to
#                           $e2e_shot_width and $e2e_shot_height
#
# The measures read $e2e_pixels. Coordinates are client pixels of the main
# window, y growing downwards. The display area is everything above the
# cursor bar and the toolbar (27 + 28 px at the bottom); its top part is the
# cursor strip (1, 10 or 27 px high, depending on the mode).

e2e_pixels=""
e2e_shot_width=0
e2e_shot_height=0

# Height of the two bars under the display area.
readonly e2e_bars_height=55

e2e_shot() {
  local id="$1" name="$2"
  local png="$e2e_artifacts/$name.png"
  import -window "$id" "png:$png" || return 1
  read -r e2e_shot_width e2e_shot_height < <(convert "$png" -format '%w %h\n' info:)
  e2e_pixels="$e2e_work/$name.pixels"
  convert "$png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w="$e2e_shot_width" '{ i = NR - 1; print i % w, int(i / w), $1, $2, $3 }' >"$e2e_pixels"
}

e2e_display_bottom() {
  echo $((e2e_shot_height - e2e_bars_height))
}

# Columns holding at least one pixel of colour R G B in rows Y0 to Y1 - 1,
# ascending, one line.
e2e_columns_of_colour() {
  awk -v r="$1" -v g="$2" -v b="$3" -v y0="$4" -v y1="$5" '
    $3 == r && $4 == g && $5 == b && $2 >= y0 && $2 < y1 { seen[$1] = 1 }
    END {
      line = ""
      for (x = 0; x < 4096; x++) if (x in seen) line = line (line == "" ? "" : " ") x
      print line
    }' "$e2e_pixels"
}

# Number of trace pixels (pure blue) in rows 0 to Y1 - 1.
e2e_blue_count() {
  awk -v y1="$1" '$3 == 0 && $4 == 0 && $5 == 255 && $2 < y1 { n++ } END { print n + 0 }' "$e2e_pixels"
}

# The spectrum's highest point above row Y1: "TOP MEAN_X MIN_X MAX_X", from
# the blue pixels of the topmost row that holds any. A steep peak clipped at
# the top edge shows there as its two flanks, on either side of the peak's
# column.
e2e_spectrum_peak() {
  awk -v y1="$1" '
    $3 == 0 && $4 == 0 && $5 == 255 && $2 < y1 {
      if (top == "" || $2 < top) { top = $2; n = 0; sum = 0; lo = $1; hi = $1 }
      if ($2 == top) { n++; sum += $1; if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 }
    }
    END { if (n == 0) print "none"; else printf "%d %.1f %d %d\n", top, sum / n, lo, hi }' "$e2e_pixels"
}

# Waits up to 15 s, taking screenshot NAME of window ID again and again,
# for the spectrum to peak at column X: the mean x of e2e_spectrum_peak
# within X - 2 to X + 2 and, where LOWEST and HIGHEST are given, its lowest x
# at least LOWEST and its highest x at most HIGHEST. X "any" takes any peak.
# The last measure stays in $e2e_peak ("none" without a trace), for the
# message or the log.
#   e2e_wait_peak ID NAME X [LOWEST HIGHEST]
e2e_peak=""
e2e_wait_peak() {
  e2e_poll 15 e2e_peak_at "$@"
}
e2e_peak_at() {
  local id="$1" name="$2" column="$3"
  e2e_shot "$id" "$name" || return 1
  e2e_peak="$(e2e_spectrum_peak "$(e2e_display_bottom)")"
  [ "$e2e_peak" != none ] || return 1
  [ "$column" != any ] || return 0
  local mean lo hi
  read -r _ mean lo hi <<<"$e2e_peak"
  awk -v m="$mean" -v c="$column" 'BEGIN { exit !(m >= c - 2 && m <= c + 2) }' || return 1
  [ $# -lt 5 ] || { [ "$lo" -ge "$4" ] && [ "$hi" -le "$5" ]; }
}

# The waveform trace above row Y1: "COLUMNS CYCLES SPAN". COLUMNS counts the
# columns holding blue pixels; each column's mean blue row gives the trace's
# height there, and CYCLES counts its upward crossings of the trace's mean
# height (with 3 px of hysteresis), SPAN is the distance between its lowest
# and highest column means.
e2e_waveform_shape() {
  awk -v y1="$1" '
    $3 == 0 && $4 == 0 && $5 == 255 && $2 < y1 { n[$1]++; s[$1] += $2 }
    END {
      cols = 0; total = 0; lo = ""; hi = ""
      for (x = 0; x < 4096; x++) if (x in n) {
        m[x] = s[x] / n[x]; cols++; total += m[x]
        if (lo == "" || m[x] < lo) lo = m[x]
        if (hi == "" || m[x] > hi) hi = m[x]
      }
      if (cols == 0) { print "0 0 0"; exit }
      mean = total / cols; state = 0; cycles = 0
      for (x = 0; x < 4096; x++) if (x in m) {
        # Screen rows grow downwards: above the mean is a smaller row.
        if (m[x] > mean + 3) state = -1
        else if (m[x] < mean - 3) { if (state == -1) cycles++; state = 1 }
      }
      printf "%d %d %.0f\n", cols, cycles, hi - lo
    }' "$e2e_pixels"
}

# The sonagraph between rows Y0 and Y1 - 1: "ROWS LINE_COLUMN LINE_SHARE
# CLEAN_SHARE". A row counts as written when at least 90 % of the columns 3
# to 509 are not white. For each column, its dark share is the share of the
# written rows whose grey there lies below 245 (a silent bin is 253, a weak
# one 252). LINE_COLUMN is the column of largest dark share within LO to HI,
# LINE_SHARE that share; CLEAN_SHARE is the share of the columns 3 to 509
# outside LO - 8 to HI + 8 whose dark share stays below 10 %.
e2e_sonagraph_line() {
  awk -v y0="$1" -v y1="$2" -v lo="$3" -v hi="$4" '
    $2 >= y0 && $2 < y1 && $1 >= 3 && $1 <= 509 {
      if (!($3 == 255 && $4 == 255 && $5 == 255)) nonwhite[$2]++
      if ($3 < 245) dark[$2, $1] = 1
    }
    END {
      rows = 0
      for (y = y0; y < y1; y++) if (nonwhite[y] >= 0.9 * 507) { written[y] = 1; rows++ }
      if (rows == 0) { print "0 -1 0 0"; exit }
      for (x = 3; x <= 509; x++) {
        d = 0
        for (y in written) if ((y, x) in dark) d++
        share[x] = d / rows
      }
      best = lo
      for (x = lo; x <= hi; x++) if (share[x] > share[best]) best = x
      clean = 0; outside = 0
      for (x = 3; x <= 509; x++) if (x < lo - 8 || x > hi + 8) { outside++; if (share[x] < 0.1) clean++ }
      printf "%d %d %.2f %.2f\n", rows, best, share[best], clean / outside
    }' "$e2e_pixels"
}
