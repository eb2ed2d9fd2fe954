# fizzsim boots the game, plays the first campaign level with the mouse, sees the tally and
# the summary and goes back to the task menu; the record it writes survives a restart and
# shows as three stars.
# -DFIZZSIM=... -DDATA=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${FIZZSIM} --boot --record --frames 600 --input ${DATA}/scripts/campaign_level.txt
                  --trace ui --every 10
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
foreach(screen taskmenu tally summary)
  if(NOT out MATCHES "\"shown\":\\[[^]]*\"${screen}\"")
    message(FATAL_ERROR "the ${screen} screen was never shown:\n${out}")
  endif()
endforeach()
string(STRIP "${out}" stripped)
string(REGEX REPLACE ".*\n" "" summary "${stripped}")
string(JSON completed GET "${summary}" completed)
string(JSON mode GET "${summary}" mode)
if(NOT completed OR NOT mode STREQUAL "challenges")
  message(FATAL_ERROR "the level was not completed, or Menu did not lead to the task menu: ${summary}")
endif()
set(record "${OUT}/user/saves/task1$_$simplepuzzle01.sav")
if(NOT EXISTS "${record}")
  message(FATAL_ERROR "no record was written")
endif()
file(READ "${record}" text)
file(READ "${record}" hex HEX)
if(NOT text MATCHES "^[0-9]+,1,100,1,1,1" OR NOT hex MATCHES "0d0a$")
  message(FATAL_ERROR "unexpected record: ${text} (${hex})")
endif()
execute_process(COMMAND ${FIZZSIM} --boot --frames 210 --input ${DATA}/scripts/campaign_menu.txt
                  --trace controls --every 210
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"caption\":\"Stars: 3\"")
  message(FATAL_ERROR "after a restart the task menu does not count the level's three stars (${rc}): ${err}")
endif()
