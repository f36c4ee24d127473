#!/usr/bin/env bash
# The installed tree holds the program, the XScreenSaver entry, the man page
# and the desktop entry.
#   install_test.sh BUILD-DIR
set -euo pipefail
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
for f in bin/vorlune share/xscreensaver/config/vorlune.xml share/man/man6/vorlune.6.gz share/applications/vorlune.desktop; do
  [ -s "$prefix/$f" ] || { echo "FAIL: $f not installed" >&2; exit 1; }
done
[ -x "$prefix/bin/vorlune" ] || { echo "FAIL: bin/vorlune is not executable" >&2; exit 1; }
grep -q 'arg="--root"' "$prefix/share/xscreensaver/config/vorlune.xml" || { echo "FAIL: the hack entry lacks --root" >&2; exit 1; }
grep -q 'arg-set="--fps"' "$prefix/share/xscreensaver/config/vorlune.xml" || { echo "FAIL: no --fps option" >&2; exit 1; }
"$prefix/bin/vorlune" --help | grep -q -- '--window-id' || { echo "FAIL: the installed program does not run" >&2; exit 1; }
echo "PASS: install"
