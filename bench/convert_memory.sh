#!/usr/bin/env bash
# Whole runs of kelvarion-convert on a synthetic 4097 x 4097 picture at
# 2048 x 2048 divisions, one per format (all seven): peak resident memory and wall time
# (GNU time) beside the bytes the terrain's own data needs.
#
#   bench/convert_memory.sh [bmp|jpg|png|gif]    (default bmp)
#
# Uses the Release build in build-release/ (or $KELVARION_RELEASE_BUILD),
# configuring and building kelvarion-convert there if it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

picture_type=${1:-bmp}
build=${KELVARION_RELEASE_BUILD:-build-release}
converter=$build/cli/kelvarion-convert
if [ ! -x "$converter" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target kelvarion-convert -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

side=4097
divisions=2048
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

picture=$work/picture.$picture_type
case $picture_type in
  bmp) convert -size ${side}x${side} radial-gradient:white-black -type TrueColor "BMP3:$picture" ;;
  *) convert -size ${side}x${side} radial-gradient:white-black -type TrueColor "$picture" ;;
esac

picture_bytes=$(stat -c %s "$picture")
pixels=$(( side * side ))
points=$(( (divisions + 1) * (divisions + 1) ))
faces=$(( 2 * divisions * divisions ))
buffer_bytes=$(( pixels * 4 ))
map_bytes=$(( pixels * 8 ))
point_bytes=$(( points * 12 ))
face_bytes=$(( faces * 12 ))
model_bytes=$(( picture_bytes + buffer_bytes + map_bytes + point_bytes + face_bytes ))

mib() { awk -v b="$1" 'BEGIN { printf "%9.1f MiB", b / 1048576 }'; }

echo "kelvarion-convert, ${side} x ${side} $picture_type picture, ${divisions} x ${divisions} divisions"
echo "bytes the data needs:"
printf '  %-28s %s\n' "picture file (read whole)" "$(mib "$picture_bytes")"
printf '  %-28s %s\n' "decoded pixels (${side}^2 x 4)" "$(mib "$buffer_bytes")"
printf '  %-28s %s\n' "brightness map (${side}^2 x 8)" "$(mib "$map_bytes")"
printf '  %-28s %s\n' "points ($points x 12)" "$(mib "$point_bytes")"
printf '  %-28s %s\n' "faces ($faces x 12)" "$(mib "$face_bytes")"
printf '  %-28s %s\n' "total" "$(mib "$model_bytes")"
echo
printf '%-11s %14s %14s %12s %8s\n' format "file written" "peak RSS" "peak/model" "wall s"
for format in an8 videoscape wavefront stl 3mf glb ply; do
  output=$work/terrain-$format
  /usr/bin/time -v -o "$work/time.txt" \
    "$converter" "$picture" "$output" --format "$format" --divisions "$divisions" >"$work/name.txt"
  written=$(cat "$work/name.txt")
  peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
                     for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time.txt")
  peak_bytes=$(( peak_kib * 1024 ))
  printf '%-11s %s %s %12s %8s\n' "$format" "$(mib "$(stat -c %s "$written")")" \
    "$(mib "$peak_bytes")" "$(awk -v p="$peak_bytes" -v m="$model_bytes" 'BEGIN { printf "%.2f", p / m }')" \
    "$wall"
  rm -f "$written"
done
