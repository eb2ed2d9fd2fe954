# fizzsim from outside: a run past its pass time shows the "nomedal" banner, whose Retry and
# Edit go back to play-edit; a run that completes after it still writes its record, without
# the time medal; a campaign level opens with its "levelcard" (its title a caption), gone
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

# The banner: not before the pass time, then Retry, then Edit.
run_fizzsim(trace ${DATA}/short_pass.physm --mode game --frames 330 --every 1 --trace ui
            --input ${DATA}/scripts/no_medal.txt)
expect_lines("${trace}"
  "\"frame\":124,\"ui\":{\"mode\":\"game\",[^\n]*\"shown\":\\[[^]\n]*\\],"
  "\"frame\":126,\"ui\":{\"mode\":\"game\",[^\n]*\"shown\":\\[[^]\n]*\"nomedal\""
  "\"frame\":150,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcomplete\":false"
  "\"frame\":319,\"ui\":{\"mode\":\"game\",[^\n]*\"shown\":\\[[^]\n]*\"nomedal\""
  "\"frame\":320,\"ui\":{\"mode\":\"gameedit\",")
foreach(frame 1 124 150 151 200 284)
  if(trace MATCHES "\"frame\":${frame},[^\n]*\"nomedal\"")
    message(FATAL_ERROR "the banner shows at frame ${frame}")
  endif()
endforeach()

# A run past its pass time that completes keeps the banner until then and its record has
# no time medal: Button Goal asked to pass in 1 s.
file(READ ${DATA}/button_goal.physm level)
string(REPLACE "time#10,20,30," "time#0,0,1," level "${level}")
file(WRITE ${OUT}/slow_goal.physm "${level}")
run_fizzsim(trace ${OUT}/slow_goal.physm --mode game --until-complete --record --trace ui --every 1)
expect_lines("${trace}" "\"nomedal\"" "\"completed\":true")
file(GLOB records ${OUT}/user/saves/*.sav)
list(LENGTH records count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one record, found: ${records}")
endif()
file(READ ${records} record)
if(NOT record MATCHES "^[0-9]+,[0-9]+,[0-9]+,-123,")
  message(FATAL_ERROR "the slow run's record has a time medal: ${record}")
endif()

# The card and the first-meeting hints of a campaign level.
run_fizzsim(trace --boot --frames 780 --every 1 --trace ui --input ${DATA}/scripts/level_card.txt)
expect_lines("${trace}"
  "\"frame\":240,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcard\""
  "\"frame\":438,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcard\""
  "\"frame\":760,\"ui\":{\"mode\":\"gameedit\",[^\n]*\"levelcard\""
  "\\[\"Hints\",\"goalbox\",\"1\"\\]"
  "\\[\"Hints\",\"wire\",\"1\"\\]"
  "\"firsthint\"")
foreach(frame 442 761)
  if(trace MATCHES "\"frame\":${frame},[^\n]*\"levelcard\"")
    message(FATAL_ERROR "the card still shows at frame ${frame}")
  endif()
endforeach()
string(REGEX MATCHALL "\\[\"Hints\",\"goalbox\"" writes "${trace}")
list(LENGTH writes count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the goal box hint was written ${count} times")
endif()
string(REGEX MATCH "\"frame\":7[3-9][0-9],[^\n]*\"firsthint\"" again "${trace}")
if(again)
  message(FATAL_ERROR "a first-meeting hint came back on the second visit: ${again}")
endif()
# The card names the level: its title is the caption of one of its controls.
run_fizzsim(trace --boot --frames 250 --every 250 --trace controls --input ${DATA}/scripts/level_card.txt)
expect_lines("${trace}" "\"name\":\"lblCardTitle\",[^}]*\"caption\":\"One block turns the stream\"")
