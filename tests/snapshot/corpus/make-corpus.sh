#!/bin/sh
# Manual tool, not run by the tests: builds a corpus of pictures made by
# independent producers, each with the producer's own rendering as
# <picture>.ref.png, for compare.sh. Needs inkscape, libreoffice-draw,
# gnuplot-nox, icoutils, imagemagick, netpbm and python3-pil (none of them
# is needed to build or test the program), each only for the kind of
# source that it makes pictures of.
#
# Usage: make-corpus.sh <sources> <corpus>
# <sources> holds drawings: *.svg (exported by Inkscape to EMF and WMF,
# referenced by Inkscape's rendering of its own export), *.fodg (exported
# by LibreOffice to EMF and WMF, referenced by LibreOffice's PNG of the
# drawing), *.gp (gnuplot scripts in UTF-8 without a terminal, plotted by
# the emf terminal with its text in Windows-1252, referenced by the
# pngcairo terminal's plot of the same size) and *.png (written as bitmaps
# and icons of many kinds by ImageMagick, netpbm, Pillow and icotool,
# referenced by ImageMagick's rendering of each file; an icon's by that of
# its best image). A kind of source that is absent is skipped.
set -eu
src=$(cd "$1" && pwd)
mkdir -p "$2/svg" "$2/lo" "$2/gnuplot" "$2/bmp" "$2/ico"
out=$(cd "$2" && pwd)
convert=/usr/bin/convert
python=/usr/bin/python3  # the system's, which python3-pil serves

for f in "$src"/*.svg; do
  [ -e "$f" ] || continue
  b=$out/svg/$(basename "${f%.svg}")
  inkscape --export-type=emf --export-filename="$b.emf" "$f" >/dev/null 2>&1
  inkscape --export-type=wmf --export-filename="$b.wmf" "$f" >/dev/null 2>&1
  for m in "$b.emf" "$b.wmf"; do
    inkscape --export-type=png --export-dpi=96 --export-area-page --export-filename="$m.ref.png" "$m" >/dev/null 2>&1
  done
done

(cd "$out/lo" && for f in "$src"/*.fodg; do
  [ -e "$f" ] || continue
  soffice --headless --convert-to emf "$f" >/dev/null 2>&1
  soffice --headless --convert-to wmf "$f" >/dev/null 2>&1
  soffice --headless --convert-to png "$f" >/dev/null 2>&1
  b=$(basename "${f%.fodg}")
  cp "$b.png" "$b.emf.ref.png"
  mv "$b.png" "$b.wmf.ref.png"
done)

# gnuplot's emf terminal states a frame a little smaller than its plot
# (320 x 200 pixels come out as 319 x 199 at 96 pixels an inch), so the
# reference is plotted at the size that the frame gives.
plot_gnuplot() {  # <script> <terminal and size> <output>
  { echo 'set encoding cp1252'
    echo "set terminal $2 font 'DejaVu Sans,12'"
    echo "set output '$3'"
    iconv -f UTF-8 -t CP1252 "$1"
  } | gnuplot >/dev/null 2>&1
}
for f in "$src"/*.gp; do
  [ -e "$f" ] || continue
  b=$out/gnuplot/$(basename "${f%.gp}")
  plot_gnuplot "$f" "emf color size 320,200" "$b.emf"
  size=$("$python" -c "
import struct, sys
d = open(sys.argv[1], 'rb').read()
l, t, r, b = struct.unpack_from('<4i', d, 24)
print('%d,%d' % (((r - l) * 96 + 1270) // 2540, ((b - t) * 96 + 1270) // 2540))
" "$b.emf")
  plot_gnuplot "$f" "pngcairo size $size" "$b.emf.ref.png"
done

for f in "$src"/*.png; do
  [ -e "$f" ] || continue
  n=$(basename "${f%.png}")
  b=$out/bmp/$n
  flat=$out/bmp/$n.flat.ppm
  $convert "$f" -background white -alpha remove -alpha off "$flat"
  $convert "$flat" -define bmp:format=bmp3 "$b-im3.bmp"
  $convert "$flat" -define bmp:format=bmp2 "$b-im2.bmp"
  $convert "$flat" -define bmp:format=bmp4 "$b-im4.bmp"
  $convert "$f" -define bmp:format=bmp4 "$b-im4-alpha.bmp"
  $convert "$flat" -colors 200 -type Palette -define bmp:format=bmp3 "$b-im-pal8.bmp"
  $convert "$flat" -colors 16 -type Palette -define bmp:format=bmp3 "$b-im-pal4.bmp"
  $convert "$flat" -monochrome -define bmp:format=bmp3 "$b-im-mono.bmp"
  $convert "$flat" -colors 200 -type Palette -compress RLE -define bmp:format=bmp3 "$b-im-rle8.bmp"
  $convert "$flat" -define bmp:subtype=RGB565 "$b-im-565.bmp"
  ppmtobmp -windows "$flat" >"$b-pbm24.bmp" 2>/dev/null
  ppmtobmp -os2 "$flat" >"$b-pbm-os2.bmp" 2>/dev/null
  pnmquant 200 "$flat" 2>/dev/null | ppmtobmp -windows -bpp 8 >"$b-pbm8.bmp" 2>/dev/null
  "$python" -c "
from PIL import Image
import sys
im = Image.open(sys.argv[1])
im.convert('RGB').save(sys.argv[2] + '-pil-rgb.bmp')
im.convert('L').save(sys.argv[2] + '-pil-l.bmp')
im.convert('RGBA').save(sys.argv[2] + '-pil-rgba.bmp')
im.convert('RGBA').save(sys.argv[3] + '-pil.ico', sizes=[(16, 16), (32, 32), (48, 48)])
" "$f" "$b" "$out/ico/$n"
  rm -f "$flat"
  i=$out/ico/$n
  $convert "$f" -channel A -threshold 50% +channel "$i.t.png"
  icotool -c -b 32 -o "$i-it32.ico" "$f"
  icotool -c -b 24 -o "$i-it24.ico" "$i.t.png"
  icotool -c -b 8 -o "$i-it8.ico" "$i.t.png"
  icotool -c -r "$f" -o "$i-itpng.ico"
  $convert "$f" -resize 16x16 "$i.16.png"
  icotool -c -b 8 "$i.16.png" -b 32 "$f" -o "$i-itmulti.ico"
  $convert "$f" "$i-im.ico"
  rm -f "$i.t.png" "$i.16.png"
done
for f in "$out"/bmp/*.bmp; do [ -e "$f" ] || continue; $convert "$f" "$f.ref.png"; done
# An icon's reference is ImageMagick's rendering of its best image: the
# largest, then the one with the most bits a pixel.
for f in "$out"/ico/*.ico; do
  [ -e "$f" ] || continue
  best=$("$python" - "$f" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
best = None
for i in range(struct.unpack_from('<H', d, 4)[0]):
    size, off = struct.unpack_from('<II', d, 6 + 16 * i + 8)
    img = d[off:off + size]
    if img[:8] == b'\x89PNG\r\n\x1a\n':
        w, h = struct.unpack_from('>II', img, 16); bits = 32
    else:
        w, h2 = struct.unpack_from('<ii', img, 4); h = abs(h2) // 2; bits = struct.unpack_from('<H', img, 14)[0]
    if best is None or (w * h, bits) > best[0]:
        best = ((w * h, bits), i)
print(best[1])
PY
)
  $convert "${f}[$best]" "$f.ref.png"
done
