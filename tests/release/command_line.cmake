# Every program's command line from outside: "--version" prints "NAME VERSION", "--help"
# exits 0 with its usage, an unknown option is exactly one line on stderr and exit 2; and
# "fizzmarsh LEVEL" starts on that level (the copy of the level the game keeps when its
# window closes is that level, not the menu's).
# -DFIZZMARSH= -DFIZZSIM= -DFIZZSERVER= -DUPDATE= -DVERSION= -DLEVEL= -DOUT=
set(problems "")

# name|program
set(programs "fizzmarsh|${FIZZMARSH}" "fizzsim|${FIZZSIM}" "fizzserver|${FIZZSERVER}" "update|${UPDATE}")
foreach(entry ${programs})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 program)

  execute_process(COMMAND ${program} --version OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${name} ${VERSION}\n")
    string(APPEND problems "${name} --version: exit ${rc}, printed [${out}] [${err}]\n")
  endif()

  execute_process(COMMAND ${program} --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: ${name}" OR NOT out MATCHES "--version")
    string(APPEND problems "${name} --help: exit ${rc}, printed [${out}] [${err}]\n")
  endif()

  foreach(bad --no-such-option -z)
    execute_process(COMMAND ${program} ${bad} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    string(REGEX MATCHALL "\n" lines "${err}")
    list(LENGTH lines count)
    if(NOT rc EQUAL 2 OR NOT count EQUAL 1 OR NOT out STREQUAL "" OR err STREQUAL "\n")
      string(APPEND problems "${name} ${bad}: exit ${rc}, ${count} lines on stderr [${err}], stdout [${out}]\n")
    endif()
  endforeach()
endforeach()

# The game with a level file: a window on the dummy driver, closed after 30 frames.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{FIZZMARSH_EXIT_AFTER_FRAMES} 30)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
execute_process(COMMAND ${FIZZMARSH} ${LEVEL} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
file(READ ${LEVEL} level)
string(REGEX MATCH "\\$&!name#[^$]+" title "${level}")
set(kept "")
if(EXISTS ${OUT}/user/lastmap.tmp)
  file(READ ${OUT}/user/lastmap.tmp kept)
endif()
string(FIND "${kept}" "${title}" at)
if(NOT rc EQUAL 0 OR title STREQUAL "" OR at LESS 0)
  string(APPEND problems "fizzmarsh ${LEVEL}: exit ${rc} [${err}]; the kept level lacks [${title}]\n")
endif()

# Two levels at once is a bad line too, before any window.
execute_process(COMMAND ${FIZZMARSH} ${LEVEL} ${LEVEL} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "^fizzmarsh: [^\n]*\n$")
  string(APPEND problems "fizzmarsh LEVEL LEVEL: exit ${rc} [${err}]\n")
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
