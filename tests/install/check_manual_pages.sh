#!/usr/bin/env bash
# Makes the manual pages of each language from a program whose --help has
# that language's layout, and reads them back through man: the synopsis has
# every form, each option is an item, the notes follow, and the help was
# asked for in the page's language alone, whatever the builder's locale.
#
# Usage: check_manual_pages.sh SOURCE_FOLDER
set -euo pipefail
source=$1

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The help in French unless LANGUAGE asks for English; it tells the
# environment it was run in.
cat >"$root/program" <<'PROGRAM'
#!/bin/sh
if [ "$LANGUAGE" = en ]; then
  printf '%s\n' "Usage: kelvarion-convert PICTURE OUTPUT [options]" \
    "   or: kelvarion-convert PICTURE... --output-dir FOLDER [options]" "" \
    "Turns a picture into a terrain." "" "Options:" \
    "  --format FORMAT    an8 or stl; without this option, the format comes" \
    "                     from OUTPUT's extension" \
    "  -h, --help         shows this help" \
    "  --version          shows the version" "" \
    "Exit status: 0 success, 2 command line refused."
else
  printf '%s\n' "Utilisation : kelvarion-convert IMAGE SORTIE [options]" \
    "         ou : kelvarion-convert IMAGE... --output-dir REP [options]" "" \
    "Transforme une image en terrain." "" "Options :" \
    "  --format FORMAT    an8 ou stl ; sans cette option, le format vient de" \
    "                     l'extension de SORTIE" \
    "  -h, --help         affiche cette aide" \
    "  --version          affiche la version" "" \
    "Code de sortie : 0 réussite, 2 ligne de commande refusée."
fi
echo "LANGUAGE=$LANGUAGE LC_ALL=$LC_ALL"
PROGRAM
chmod +x "$root/program"

# language | page source | second form | option item | notes heading | a note
cases=(
  "en|manual.en.roff.in|kelvarion-convert PICTURE... --output-dir FOLDER [options]|--format FORMAT|NOTES|Exit status: 0 success"
  "fr|manual.roff.in|kelvarion-convert IMAGE... --output-dir REP [options]|--format FORMAT|REMARQUES|Code de sortie : 0 réussite"
)
for row in "${cases[@]}"; do
  IFS='|' read -r language page form item notes note <<<"$row"
  [ "$language" = fr ] && asked= || asked=$language
  # A builder's shell in yet another language.
  LANGUAGE=de LC_ALL=C LC_MESSAGES=C LANG=C \
    "$source/tools/make-manual-pages" "$source/data/$page" "$root/$language" 1.0 2026-01-01 "$language" \
    kelvarion="$root/program" kelvarion-convert="$root/program" ||
    { fail "make-manual-pages $language failed"; continue; }
  file=$root/$language/kelvarion-convert.1
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || true
  [ -z "$warnings" ] || fail "the $language page warns: $warnings"
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$file" 2>/dev/null)
  # A section's lines, unindented: man sets the headings at the margin.
  section() { awk -v name="$1" '/^[^ ]/ { on = ($0 == name); next } on && NF { sub(/^ +/, ""); print }' <<<"$shown"; }
  synopsis=$(section SYNOPSIS)
  [ "$(wc -l <<<"$synopsis")" -eq 2 ] && grep -qxF -- "$form" <<<"$synopsis" ||
    fail "the $language synopsis is not both forms: $synopsis"
  options=$(section OPTIONS)
  grep -qxF -- "$item" <<<"$options" && grep -qxF -- "-h, --help" <<<"$options" &&
    grep -qxF -- "--version" <<<"$options" || fail "the $language options are not three items: $options"
  grep -qF -- "$note" <<<"$(section "$notes")" || fail "the $language page has not the notes under $notes"
  grep -qF -- "LANGUAGE=$asked LC_ALL=C.UTF-8" <<<"$shown" ||
    fail "the $language help was not asked for with LANGUAGE=$asked LC_ALL=C.UTF-8 alone"
done

[ "$failed" -eq 0 ] && echo "manual pages: every language's help laid out alike"
exit "$failed"
