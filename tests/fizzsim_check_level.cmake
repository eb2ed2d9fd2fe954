# File > Check Level through fizzsim's script: the dialog "checklevel" with its progress
# line and Cancel over the map editor, and Cancel closes it at once, the map editor live.
# The search runs on a thread of its own at its own pace, so only what does not wait for
# it is checked here (the unit tests wait for the results).
# -DFIZZSIM=... -DDATA=... -DSCRIPTS=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

execute_process(COMMAND ${FIZZSIM} ${DATA}/one_block.physm --mode mapedit --frames 40 --every 10
                  --input ${SCRIPTS}/check_level_cancel.txt --trace ui --trace controls
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(GET lines 2 during)  # frame 20
list(GET lines 4 after)   # frame 40
string(JSON shown GET "${during}" ui shown)
if(NOT shown MATCHES "\"checklevel\"")
  message(FATAL_ERROR "Check Level showed no dialog: ${shown}")
endif()
if(NOT during MATCHES "\"name\":\"cmdCheckCancel\"" OR NOT during MATCHES "\"caption\":\"[0-9]+ of 600 tries, [0-9]+ completed\"")
  message(FATAL_ERROR "the dialog lacks its progress or Cancel: ${during}")
endif()
string(JSON shown GET "${after}" ui shown)
string(JSON mode GET "${after}" ui mode)
if(shown MATCHES "\"checklevel\"" OR NOT mode STREQUAL "mapedit")
  message(FATAL_ERROR "Cancel did not close the dialog back to the map editor: ${mode} ${shown}")
endif()
