// settings_dialog: the desktop program's settings: a dialog titled
// "Settings" with the one button "Donate", which opens the donation page in
// the browser (no shell involved) and closes. Escape or the close box close
// it and open nothing. Returns the exit code.
#pragma once

int RunSettingsDialog();
