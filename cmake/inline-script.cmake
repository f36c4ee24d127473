# Puts the script SCRIPT into the page PAGE where it says @VORLUNE_SCRIPT@,
# and the text of MODULE (the module, gzipped, in base64) where it says
# @VORLUNE_MODULE@, and of FAVICON (the icon's PNG in base64) where it says
# @VORLUNE_FAVICON@, writing OUT. A script that closes its own <script>
# element would end it early, so that is refused; base64 has no '<'.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
string(TOLOWER "${script}" lowered)
string(FIND "${lowered}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} contains </script and cannot go inline")
endif()
string(REPLACE "@VORLUNE_SCRIPT@" "${script}" page "${page}")
file(READ ${MODULE} module)
string(REPLACE "@VORLUNE_MODULE@" "${module}" page "${page}")
file(READ ${FAVICON} favicon)
string(REPLACE "@VORLUNE_FAVICON@" "${favicon}" page "${page}")
file(WRITE ${OUT} "${page}")
