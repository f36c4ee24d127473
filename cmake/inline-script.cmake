# Puts the script SCRIPT into the page PAGE where it says @VORLUNE_SCRIPT@,
# writing OUT. A script that closes its own <script> element would end it
# early, so that is refused.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
string(TOLOWER "${script}" lowered)
string(FIND "${lowered}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} contains </script and cannot go inline")
endif()
string(REPLACE "@VORLUNE_SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
