#!/usr/bin/env bash
# The installed tree holds the program, the XScreenSaver entry, the man page
# and the desktop entry.
#   install_test.sh BUILD-DIR      installs the build into a fresh prefix
#   install_test.sh --tree PREFIX  checks a tree installed some other way
set -euo pipefail
if [ "$1" = --tree ]; then
  prefix=$2
else
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-install.XXXXXX")
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$1" --prefix "$prefix" >/dev/null
fi
for f in bin/vorlune share/xscreensaver/config/vorlune.xml share/man/man6/vorlune.6.gz share/applications/vorlune.desktop; do
  [ -s "$prefix/$f" ] || { echo "FAIL: $f not installed" >&2; exit 1; }
done
# MATE's and Xfce's daemons run hacks only from /usr/libexec/xscreensaver:
# under another prefix their theme would be listed and draw nothing.
if [ "$1" != --tree ] && [ -e "$prefix/share/applications/screensavers" ]; then
  echo "FAIL: a theme for MATE and Xfce under the prefix $prefix, where their daemons find no hack" >&2
  exit 1
fi
[ -x "$prefix/bin/vorlune" ] || { echo "FAIL: bin/vorlune is not executable" >&2; exit 1; }
grep -q 'arg="--root"' "$prefix/share/xscreensaver/config/vorlune.xml" || { echo "FAIL: the hack entry lacks --root" >&2; exit 1; }
grep -q 'arg-set="--fps"' "$prefix/share/xscreensaver/config/vorlune.xml" || { echo "FAIL: no --fps option" >&2; exit 1; }
version=$("$prefix/bin/vorlune" --version | sed -n 1p)
# grep reads everything (no -q), so that zcat never writes into a closed pipe.
zcat "$prefix/share/man/man6/vorlune.6.gz" | grep "^\.TH VORLUNE 6 .*\"Vorlune ${version#vorlune }\"" >/dev/null ||
  { echo "FAIL: the man page does not carry the program's version ($version)" >&2; exit 1; }
"$prefix/bin/vorlune" --help | grep -q -- '--window-id' || { echo "FAIL: the installed program does not run" >&2; exit 1; }
echo "PASS: install"
