# fizzsim --boot with a script, from outside: the screens it shows, the settings it writes
# and the window it asks for; and scripts that must be refused with exit 2.
# -DFIZZSIM=... -DSCRIPTS=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${FIZZSIM} --boot --width 1280 --height 800 --frames 200 --every 1 --trace ui
                  --input ${SCRIPTS}/settings_fullscreen.txt
                OUTPUT_VARIABLE trace ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
foreach(expect
    "\"shown\":\\[[^]]*\"settings\""
    "\"writes\":\\[\\[\"Settings\",\"fullscreen\",\"0\"\\]\\]"
    "\"writes\":\\[\\[\"Settings\",\"fullscreen\",\"1\"\\]\\]"
    "\"writes\":\\[\\[\"Settings\",\"mvolume\",\"0\"\\]\\]"
    "\"mode\":\"mapedit\"[^\n]*\"shown\":\\[[^]]*\"menubar\""
    "\"summary\"|\"mode\":\"mapedit\"}")
  if(NOT trace MATCHES "${expect}")
    message(FATAL_ERROR "the trace lacks ${expect}")
  endif()
endforeach()
file(READ ${OUT}/config/fizzmarsh/settings.ini stored)
if(NOT stored MATCHES "fullscreen=1" OR NOT stored MATCHES "mvolume=0")
  message(FATAL_ERROR "the settings file holds: ${stored}")
endif()
foreach(bad bad_key:1 not_shown:1)
  string(REPLACE ":" ";" parts ${bad})
  list(GET parts 0 name)
  list(GET parts 1 line)
  execute_process(COMMAND ${FIZZSIM} --boot --frames 20 --input ${SCRIPTS}/${name}.txt
                  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "^fizzsim: [^\n]*${name}.txt:${line}: ")
    message(FATAL_ERROR "${name}: exit ${rc}, ${err}")
  endif()
endforeach()
