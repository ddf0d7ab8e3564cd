#!/usr/bin/env bash
# kelvarion-convert simplifying a 2049 x 2049 plasma picture (PNG, from
# bench/simplify_bench) at one cell per pixel to 1 % and 0.5 % of the height,
# beside the same converter writing the dense grid: triangles, wall time and
# peak resident memory (GNU time), the memory against the dense model's bytes
# and the figures of the field's greedy-insertion mesher on this machine
# (17,089 triangles in 0.42 s, and 48,497 in 0.47 s, 28 MB).
#
# Uses the Release build in build-release/ (or $KELVARION_RELEASE_BUILD),
# configuring and building what is missing there.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${KELVARION_RELEASE_BUILD:-build-release}
if [ ! -x "$build/cli/kelvarion-convert" ] || [ ! -x "$build/bench/simplify_bench" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVARION_BENCH=ON >/dev/null
  cmake --build "$build" --target kelvarion-convert simplify_bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
converter=$build/cli/kelvarion-convert

side=2049
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/simplify_bench" "$work/plasma.ppm"
convert "$work/plasma.ppm" -colorspace gray -depth 8 "$work/plasma.png"
echo

picture_bytes=$(stat -c %s "$work/plasma.png")
divisions=$(( side - 1 ))
model_bytes=$(( picture_bytes + side * side * (4 + 8) + (divisions + 1) ** 2 * 12 + 2 * divisions ** 2 * 12 ))
mib() { awk -v b="$1" 'BEGIN { printf "%7.1f MiB", b / 1048576 }'; }
echo "dense model's bytes (file, pixels, map, points, faces): $(mib "$model_bytes")"

# run NAME ARGS...: prints triangles, wall time, peak and peak / the dense model.
run() {
  local name=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$converter" "$work/plasma.png" "$work/out.stl" \
    --divisions full "$@" >/dev/null
  read -r wall peak_kib <"$work/time.txt"
  local triangles
  triangles=$(od -An -tu4 -j80 -N4 "$work/out.stl" | tr -d ' ')
  printf '%-10s %10s triangles (solid) %6.2f s %s %6.2f x the dense model\n' "$name" "$triangles" \
    "$wall" "$(mib $(( peak_kib * 1024 )))" \
    "$(awk -v p=$(( peak_kib * 1024 )) -v m="$model_bytes" 'BEGIN { print p / m }')"
}
echo "kelvarion-convert $side x $side PNG, --divisions full, STL (the top's triangles plus the walls'):"
run dense
run "1 %" --simplify 0.01
run "0.5 %" --simplify 0.005
