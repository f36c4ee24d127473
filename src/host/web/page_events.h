// page_events: the browser's key, mouse and full-screen events, fed to the
// page's input rules (page_input.h), whose answers go to the browser's
// full-screen calls. In full screen the pointer is hidden.
#pragma once

void ListenForPageInput();
