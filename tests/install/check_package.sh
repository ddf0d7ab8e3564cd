#!/usr/bin/env bash
# Makes the Debian package as a user does, `cpack -G DEB`, into a temporary
# folder, and checks that it carries what `cmake --install --prefix /usr`
# installs, nothing more nor less: the programs, the desktop's files, the
# manual pages of each language and the catalogues, as they were built.
#
# Usage: check_package.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$1 version=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if ! report=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$root/package" 2>&1); then
  echo "FAIL: cpack -G DEB: $report" >&2
  exit 1
fi
package=$root/package/kelvarion_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { echo "FAIL: cpack wrote no $(basename "$package"): $report" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >/dev/null
if ! diff -u <(cd "$root/dest" && find . ! -type d | sort) \
  <(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sort); then
  fail "the package's files are not those installed (- installed, + packaged)"
fi

# The pages and catalogues unchanged by the packaging, which strips the programs.
dpkg-deb -x "$package" "$root/unpacked"
while read -r file; do
  cmp -s "$root/dest/$file" "$root/unpacked/$file" || fail "the package's $file is not the one built"
done < <(cd "$root/dest" && find usr/share/man usr/share/locale -type f | sort)
for file in usr/share/man/man1/kelvarion-convert.1 usr/share/man/fr/man1/kelvarion-convert.1 \
  usr/share/locale/en/LC_MESSAGES/kelvarion.mo; do
  [ -f "$root/unpacked/$file" ] || fail "the package has no /$file"
done

[ "$failed" -eq 0 ] && echo "the Debian package: the installed files, pages and catalogues as built"
exit "$failed"
