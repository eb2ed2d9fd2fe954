# fizzsim builds a level in the map editor from a script, as an author would with the mouse,
# and saves it; the saved level loads and saves again unchanged, row for row.
# -DFIZZSIM=... -DDATA=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${FIZZSIM} ${DATA}/spout_only.physm --mode mapedit --frames 100
                  --input ${DATA}/scripts/build_machine.txt --save ${OUT}/machine.physm
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
file(READ ${OUT}/machine.physm saved)
string(REPLACE "$&!" "\n" rows "${saved}")
foreach(expect
    "\n1:-1:300:500:20:[^\n]*:solid:400:"           # the floor, 400 x 20
    "\n2:-1:720:440:20:[^\n]*:conveyor:100:"        # the conveyor, 100 x 20
    "\n3:-1:400:300:10:[^\n]*:button:40:"           # the button, 40 x 10
    "\n6:-1:600:300:11:[^\n]*:logicbox:61:[^\n]*:\\*and:"
    "\n7:-1:300:400:10:[^\n]*:logicbox:30:[^\n]*:\\*goal:"
    "\n8:9:800:200:10:100:800:200:0:60:0:hydraulic:"  # carries the nail, reaches 60 down
    "\n9:-1:900:300:[^\n]*:nail:[^\n]*:,4,,5,:"         # holds both blocks
    "\n0:0:1:##WIRE##0,0,420,300,3,##WIRE##0,1,610,300,6,"        # button -> and
    "\n1:0:1:##WIRE##1,0,650,300,5006,##WIRE##1,1,800,200,8,")  # and's output -> piston
  if(NOT rows MATCHES "${expect}")
    message(FATAL_ERROR "the saved level lacks ${expect}:\n${rows}")
  endif()
endforeach()
execute_process(COMMAND ${FIZZSIM} ${OUT}/machine.physm --mode mapedit --frames 0 --save ${OUT}/again.physm
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim could not load what it saved (${rc}): ${err}")
endif()
file(READ ${OUT}/again.physm again)
if(NOT again STREQUAL saved)
  message(FATAL_ERROR "the level changed on a load and a save:\n${saved}\n${again}")
endif()
execute_process(COMMAND ${FIZZSIM} ${OUT}/machine.physm --mode mapedit --frames 30
                  --input ${DATA}/scripts/play_machine.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim could not play the level (${rc}): ${err}")
endif()
if(NOT out MATCHES "\"entities\":1,[^\n]*\"mode\":\"game\"")
  message(FATAL_ERROR "the player's block was not placed and finalized:\n${out}")
endif()
