# fizzsim plays an author's loop in the map editor (tests/data/scripts/author_loop.txt): the
# menu bar stays through Mode > Game and Mode > Map Edit, Edit returns to the map editor,
# Escape closes Level Properties, and the menu button goes to the main menu.
# -DFIZZSIM=... -DSCRIPTS=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${FIZZSIM} --boot --frames 340 --input ${SCRIPTS}/author_loop.txt --trace ui --every 5
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
# frame | mode | a screen that must show | one that must not
foreach(expect
    "205|mapedit|menubar|edit"
    "215|game|menubar|finalize"         # Mode > Game: the bar stays
    "255|game|edit|mainmenu"
    "265|mapedit|menubar|edit"          # Mode > Map Edit
    "275|game|menubar|taskmenu"
    "305|mapedit|menubar|edit"          # Edit returns to the map editor
    "315|mapedit|frameLevel|edit"       # File > Level Properties
    "325|mapedit|menubar|frameLevel"    # Escape closed it
    "335|menu|mainmenu|taskmenu")       # the menu button: the main menu, not the campaign
  string(REPLACE "|" ";" parts "${expect}")
  list(GET parts 0 frame)
  list(GET parts 1 mode)
  list(GET parts 2 shown)
  list(GET parts 3 hidden)
  string(REGEX MATCH "\\{\"frame\":${frame},[^\n]*" line "${out}")
  if(NOT line MATCHES "\"mode\":\"${mode}\"")
    message(FATAL_ERROR "frame ${frame}: not in ${mode}: ${line}")
  endif()
  string(REGEX MATCH "\"shown\":\\[[^]]*\\]" list "${line}")
  if(NOT list MATCHES "\"${shown}\"" OR list MATCHES "\"${hidden}\"")
    message(FATAL_ERROR "frame ${frame}: ${shown} should show and ${hidden} not: ${list}")
  endif()
endforeach()
