# Runs fizzsim twice with one seed and fails unless the two outputs are identical.
# -DFIZZSIM=... -DLEVEL=... -DOUT=...
foreach(run a b)
  execute_process(COMMAND ${FIZZSIM} ${LEVEL} --frames 200 --trace all --every 50 --seed 7
                  OUTPUT_FILE ${OUT}.${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fizzsim exited with ${rc}")
  endif()
endforeach()
file(READ ${OUT}.a first)
file(READ ${OUT}.b second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs with one seed differ")
endif()
string(LENGTH "${first}" size)
if(size LESS 1000)
  message(FATAL_ERROR "fizzsim printed too little: ${first}")
endif()
