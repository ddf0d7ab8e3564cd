#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as `cmake --install` does for
# a user, and checks it as a Debian desktop would read it: every file where
# the desktop looks for it and nothing else, the desktop entry and the
# metadata through Debian's own validators, the manual pages of each language
# through man, the catalogue, and the installed programs run from elsewhere.
#
# Usage: check_install.sh BUILD_FOLDER SOURCE_FOLDER VERSION
set -euo pipefail
build=$1 source=$2 version=$3
id=org.example.kelvarion.Kelvarion
prefix=/usr/local
sizes=(16 32 48 64 128 256)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$root/dest$prefix

expected=(
  bin/kelvarion bin/kelvarion-convert
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/kelvarion.1 share/man/man1/kelvarion-convert.1
  share/man/fr/man1/kelvarion.1 share/man/fr/man1/kelvarion-convert.1
  share/doc/kelvarion/README.md share/doc/kelvarion/LICENSE
  share/locale/en/LC_MESSAGES/kelvarion.mo
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) \
  <(cd "$root/dest" && find . ! -type d | sed "s|^\./${prefix#/}/||" | sort); then
  fail "the installed files are not the expected ones (- expected, + installed)"
fi
for program in kelvarion kelvarion-convert; do
  [ -x "$installed/bin/$program" ] || fail "bin/$program is not executable"
done

# A PNG's width and height stand big-endian at bytes 16 to 23.
for size in "${sizes[@]}"; do
  png=$installed/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || continue
  read -r -a header < <(od -An -tu1 -j16 -N8 "$png")
  width=$(( (header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3] ))
  height=$(( (header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7] ))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
    fail "the ${size}x${size} icon is ${width}x${height}"
done

# The validators' notes count as faults: a warning today is an error in the next release.
desktop=$installed/share/applications/$id.desktop
metainfo=$installed/share/metainfo/$id.metainfo.xml
if [ -f "$desktop" ]; then
  if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
    fail "desktop-file-validate: $report"
  fi
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$icon" = "$id" ] || fail "the desktop entry names the icon «$icon», not $id"
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$installed/bin/${exec_line%% *}" ] || fail "the desktop entry runs «$exec_line», not an installed program"
fi
if [ -f "$metainfo" ]; then
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
fi

# Each page renders without a warning, man's index reads its NAME line, and
# its synopsis is its program's own usage line in the page's language; man
# finds it for a user who asks for that language.
languages=(en fr)
declare -A folder=([en]=man1 [fr]=fr/man1) asked=([en]=en [fr]=) summary=(
  [en kelvarion]="kelvarion - 3D landscape from a picture or an elevation model"
  [en kelvarion-convert]="kelvarion-convert - turns a picture or an elevation model into a 3D model"
  [fr kelvarion]="kelvarion - paysage 3D à partir d'une image ou d'un modèle de terrain"
  [fr kelvarion-convert]="kelvarion-convert - transforme une image ou un modèle de terrain en modèle 3D"
)
for language in "${languages[@]}"; do
  for program in kelvarion kelvarion-convert; do
    page=$installed/share/man/${folder[$language]}/$program.1
    [ -f "$page" ] || continue
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
      fail "man -l ${folder[$language]}/$program.1 failed"
    [ -z "$warnings" ] || fail "man -l ${folder[$language]}/$program.1 warns: $warnings"
    name=$(lexgrog "$page" 2>&1) || fail "lexgrog does not read ${folder[$language]}/$program.1: $name"
    [ "$name" = "$page: \"${summary[$language $program]}\"" ] ||
      fail "lexgrog reads ${folder[$language]}/$program.1 as «$name»"
    # Read to its end: a help longer than a pipe's write would fail once head had gone.
    usage=$(env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE="${asked[$language]}" LC_ALL=C.UTF-8 \
      "$installed/bin/$program" --help | sed -n 1p)
    usage=${usage#*: }
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | grep -qF -- "$usage" ||
      fail "the synopsis of ${folder[$language]}/$program.1 is not «$usage»"
    # man looks for the language's folder on MANPATH, never under -M.
    found=$(MANPATH=$installed/share/man LC_ALL=C.UTF-8 MANWIDTH=200 man -L "$language" "$program" 2>/dev/null |
      grep -cF -- "${summary[$language $program]#* - }") || true
    [ "$found" -ge 1 ] || fail "man -L $language $program does not show the ${folder[$language]} page"
  done
done

# The catalogue installed is the one built, and a catalogue of English.
catalogue=share/locale/en/LC_MESSAGES/kelvarion.mo
if [ -f "$installed/$catalogue" ]; then
  cmp -s "$installed/$catalogue" "$build/$catalogue" || fail "the installed $catalogue is not the built one"
  grep -aqF 'Language: en' "$installed/$catalogue" ||
    fail "the installed $catalogue is not a catalogue of English"
fi

# The installed programs answer with no display and from any folder.
mkdir "$root/elsewhere"
cd "$root/elsewhere"
for program in kelvarion kelvarion-convert; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$installed/bin/$program" --version) ||
    fail "$program --version failed"
  [ "$said" = "$program $version" ] || fail "$program --version says «$said»"
done
"$installed/bin/kelvarion-convert" "$source/samples/hill.jpg" hill.obj --divisions 8 >/dev/null ||
  fail "the installed kelvarion-convert did not convert the sample"
[ -s hill.obj ] || fail "the installed kelvarion-convert wrote no hill.obj"

[ "$failed" -eq 0 ] && echo "install into a DESTDIR: as the desktop expects"
exit "$failed"
