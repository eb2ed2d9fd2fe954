# fizzsim --boot with a script, from outside: the ui trace names the hint a resting pointer
# shows, half a second of the game's ticks after the move (15 ms frames: 495 ms after the
# move none, 510 ms after it the hint), gone at the next move; then the hints of a palette
# item and of a File menu entry in the map editor.
# -DFIZZSIM=... -DSCRIPTS=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${FIZZSIM} --boot --width 1280 --height 800 --frames 340 --every 1 --trace ui
                  --input ${SCRIPTS}/hints.txt
                OUTPUT_VARIABLE trace ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
# The move reaches the game before frame 160; a trace line is written after its frame.
foreach(expect
    "\"frame\":161,[^\n]*\"hint\":\"\"}"
    "\"frame\":194,[^\n]*\"hint\":\"\"}"
    "\"frame\":195,[^\n]*\"hint\":\"Campaign: [^\"]+\"}"
    "\"frame\":220,[^\n]*\"hint\":\"Campaign: [^\"]+\"}"
    "\"frame\":221,[^\n]*\"hint\":\"\"}"
    "\"mode\":\"mapedit\"[^\n]*\"hint\":\"Conveyor: carries dots along its top; right-click to offer it to players\"}"
    "\"hint\":\"Save Map: [^\"]+\"}")
  if(NOT trace MATCHES "${expect}")
    message(FATAL_ERROR "the trace lacks ${expect}")
  endif()
endforeach()
