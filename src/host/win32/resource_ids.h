/* The identifiers the screen-saver contract fixes, shared by the resource
   script and the code so that they cannot drift apart. Plain #defines: the
   resource compiler reads this file too. */
#pragma once
#define VORLUNE_DESCRIPTION_STRING 1 /* the name the display settings list */
#define VORLUNE_SETTINGS_DIALOG 2003 /* the settings dialog */
#define VORLUNE_DONATE_BUTTON 1001   /* its one button */
#define VORLUNE_ICON 1               /* the program's icon, the one Explorer shows */
