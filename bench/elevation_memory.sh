#!/usr/bin/env bash
# kelvarion-convert on an 8193 x 8193 Float32 GeoTIFF at 2048 x 2048
# divisions: peak resident memory (GNU time) beside the bytes its data needs,
# and that of a crop of it beside the whole's, then the reading against
# gdal_translate (bench/elevation_bench).
#
# Uses the Release build in build-release/ (or $KELVARION_RELEASE_BUILD),
# configuring and building what is missing there.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${KELVARION_RELEASE_BUILD:-build-release}
if [ ! -x "$build/cli/kelvarion-convert" ] || [ ! -x "$build/bench/elevation_bench" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVARION_BENCH=ON >/dev/null
  cmake --build "$build" --target kelvarion-convert elevation_bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

side=8193
divisions=2048
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
model=$work/model.tif
"$build/bench/elevation_bench" --make "$model"

file_bytes=$(stat -c %s "$model")
level_bytes=$(( side * side * 8 ))
point_bytes=$(( (divisions + 1) * (divisions + 1) * 12 ))
face_bytes=$(( 2 * divisions * divisions * 12 ))
data_bytes=$(( file_bytes + level_bytes + point_bytes + face_bytes ))
mib() { awk -v b="$1" 'BEGIN { printf "%9.1f MiB", b / 1048576 }'; }

echo "kelvarion-convert, ${side} x ${side} Float32 GeoTIFF, ${divisions} x ${divisions} divisions, Wavefront"
printf '  %-26s %s\n' "model file" "$(mib "$file_bytes")" "levels (${side}^2 x 8)" "$(mib "$level_bytes")" \
  "points" "$(mib "$point_bytes")" "faces" "$(mib "$face_bytes")" "total" "$(mib "$data_bytes")"
/usr/bin/time -v -o "$work/time.txt" "$build/cli/kelvarion-convert" "$model" "$work/terrain.obj" \
  --divisions "$divisions" >/dev/null
peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
awk -v p="$peak_kib" -v d="$data_bytes" \
  'BEGIN { printf "  peak RSS %.1f MiB = %.2f x the data (at most 1.3)\n", p / 1024, p * 1024 / d }'

# A crop reads its window alone: its peak is the crop's, not the model's.
crop=1024
/usr/bin/time -v -o "$work/crop-time.txt" "$build/cli/kelvarion-convert" "$model" "$work/crop.obj" \
  --crop "3000,3000,$crop,$crop" --divisions 256 >/dev/null
crop_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/crop-time.txt")
awk -v c="$crop_kib" -v p="$peak_kib" -v n="$crop" -v l="$level_bytes" \
  'BEGIN { printf "  a %d x %d crop: peak RSS %.1f MiB = %.3f x the whole model'"'"'s (its levels %.4f x)\n",
           n, n, c / 1024, c / p, n * n * 8 / l }'
echo
"$build/bench/elevation_bench" "$model"
