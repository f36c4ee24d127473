// xscreensaver_command: `vorlune --xscreensaver-add` and
// `--xscreensaver-remove`, which put Vorlune into, or take it out of, the
// calling user's XScreenSaver list (~/.xscreensaver), keeping the previous
// file as ~/.xscreensaver.before-vorlune. Returns the exit code: 0 done (or
// nothing to do), 1 the file could not be read, parsed or written.
#pragma once

int RunXScreenSaverEdit(bool add);
