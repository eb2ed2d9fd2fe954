# fizzsim from outside: a run past its pass time shows the "nomedal" banner, whose Retry and
# Edit go back to play-edit; a run that completes after it is still graded, without the time
# medal; a campaign level opens with its "levelcard" (its title a caption), gone
# after three seconds or at a click, and the first-meeting hints show once, each written to
# the settings store.
# -DFIZZSIM=... -DDATA=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(run_fizzsim var)
  execute_process(COMMAND ${FIZZSIM} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fizzsim ${ARGN} exited with ${rc}: ${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_lines trace)
  foreach(expect ${ARGN})
    if(NOT trace MATCHES "${expect}")
      message(FATAL_ERROR "the trace lacks ${expect}")
    endif()
  endforeach()
endfunction()

# The banner: not before the pass time (3 s: the 125th frame of the run), then Retry, then
# Edit. The level's dots land on a wide floor, so none is lost for good.
run_fizzsim(trace ${DATA}/short_pass.physm --mode game --frames 330 --every 1 --trace ui
            --input ${DATA}/scripts/no_medal.txt)
expect_lines("${trace}"
  "\"frame\":125,\"ui\":{\"mode\":\"game\",[^\n]*\"nomedal\""
  "\"frame\":151,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcomplete\":false"
  "\"frame\":288,\"ui\":{\"mode\":\"game\",[^\n]*\"nomedal\""
  "\"frame\":321,\"ui\":{\"mode\":\"gameedit\",")
foreach(frame 0 124 151 164 284)
  if(NOT trace MATCHES "\"frame\":${frame},")
    message(FATAL_ERROR "no trace line for frame ${frame}")
  elseif(trace MATCHES "\"frame\":${frame},[^\n]*\"nomedal\"")
    message(FATAL_ERROR "the banner shows at frame ${frame}")
  endif()
endforeach()
run_fizzsim(trace ${DATA}/short_pass.physm --mode game --frames 140 --every 140 --trace controls
            --input ${DATA}/scripts/no_medal.txt)
expect_lines("${trace}" "\"name\":\"lblNoMedal\",[^}]*\"caption\":\"No time medal now: the pass time was 3 s\"")

# A run past its pass time goes on under the banner and still completes, graded without the
# time medal: Button Goal asked to pass in 1 s.
file(READ ${DATA}/button_goal.physm level)
string(REPLACE "time#10,20,30," "time#0,0,1," level "${level}")
file(WRITE ${OUT}/slow_goal.physm "${level}")
run_fizzsim(trace ${OUT}/slow_goal.physm --mode game --until-complete --trace ui --every 1
            --input ${DATA}/scripts/no_events.txt)
expect_lines("${trace}" "\"nomedal\"" "\"completed\":true,[^\n]*\"medals\":\\[-123,")
if(trace MATCHES "\"levelcomplete\":true[^\n]*\"nomedal\"|\"nomedal\"[^\n]*\"levelcomplete\":true")
  message(FATAL_ERROR "the banner stays over the completed level")
endif()

# The card and the first-meeting hints of a campaign level (the trace line of frame N shows
# the frame that ran after the events of @N).
run_fizzsim(trace --boot --frames 1800 --every 1 --trace ui --input ${DATA}/scripts/level_card.txt)
expect_lines("${trace}"
  "\"frame\":241,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcard\""
  "\"frame\":440,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcard\""
  "\"frame\":441,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"firsthint\"[^\n]*\\[\"Hints\",\"goalbox\",\"1\"\\]"
  "\"frame\":1760,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcard\""
  "\"frame\":1761,\"ui\":{\"mode\":\"gameedit\",")
foreach(frame 441 1761)
  if(trace MATCHES "\"frame\":${frame},[^\n]*\"levelcard\"")
    message(FATAL_ERROR "the card still shows at frame ${frame}")
  endif()
endforeach()
# Each of the level's hints (goal box, wire, stock) is written once, none on the second visit.
foreach(key goalbox wire stock)
  string(REGEX MATCHALL "\\[\"Hints\",\"${key}\",\"1\"\\]" writes "${trace}")
  list(LENGTH writes count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the ${key} hint was written ${count} times")
  endif()
endforeach()
string(REGEX MATCH "\"frame\":1[78][0-9][0-9],[^\n]*\"firsthint\"" again "${trace}")
if(again)
  message(FATAL_ERROR "a first-meeting hint came back on the second visit: ${again}")
endif()
# The card names the level: its title is the caption of one of its controls.
run_fizzsim(trace --boot --frames 250 --every 250 --trace controls --input ${DATA}/scripts/level_card.txt)
expect_lines("${trace}" "\"name\":\"lblCardTitle\",[^}]*\"caption\":\"One block turns the stream\"")
