# fizzsim plays a new author's first machine with the mouse in the map editor: a push-button
# wired to an inactive conveyor. Before the press the saved level has the conveyor off; after
# it, the level File > Save Map writes has the push-button on, the wire's ends tied to the
# push-button and the conveyor, and the conveyor switched on (inactive and on: it runs).
# -DFIZZSIM=... -DSCRIPTS=... -DOUT=...
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
set(ENV{FIZZMARSH_USER_DIR} ${OUT}/user)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(script ${SCRIPTS}/wire_button_conveyor.txt)

# Rows as the map file holds them: index:attachedto:...:kind:w:x:y:param:count:on:options:inactive:
set(pushbutton "\n3:-1:[^\n]*:logicbox:30:[^:]*:[^:]*:[^:]*:[^:]*:")
set(conveyor "\n4:-1:[^\n]*:conveyor:160:[^:]*:[^:]*:[^:]*:[^:]*:")
set(tied "\n1:[0-9]+:1:##WIRE##1,0,[^,]*,[^,]*,3,##WIRE##1,1,[^,]*,[^,]*,4,")

function(rows_of file out)
  file(READ ${file} text)
  string(REPLACE "$&!" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(expect rows pattern why)
  if(NOT rows MATCHES "${pattern}")
    message(FATAL_ERROR "${why}: no row matches ${pattern} in\n${rows}")
  endif()
endfunction()

# Just before the press: built, tied, and still.
execute_process(COMMAND ${FIZZSIM} --boot --width 1280 --height 800 --frames 314 --input ${script}
                  --save ${OUT}/before.physm
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
rows_of(${OUT}/before.physm before)
expect("${before}" "${pushbutton}False:\\*pushbutton\\*togg:False:" "the push-button, a toggle, is off")
expect("${before}" "${conveyor}False::True:" "the conveyor is inactive and off")
expect("${before}" "${tied}" "the wire ties the push-button to the conveyor")

# The press, and the author's own save.
file(REMOVE_RECURSE ${OUT}/config ${OUT}/user)
execute_process(COMMAND ${FIZZSIM} --boot --width 1280 --height 800 --frames 360 --input ${script}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fizzsim exited with ${rc}: ${err}")
endif()
set(saved ${OUT}/user/levels/mymap.physm)
if(NOT EXISTS ${saved})
  message(FATAL_ERROR "File > Save Map wrote no ${saved}")
endif()
rows_of(${saved} after)
expect("${after}" "${pushbutton}True:\\*pushbutton\\*togg:False:" "the pressed push-button is on")
expect("${after}" "${conveyor}True::True:" "the conveyor is switched on: it runs")
expect("${after}" "${tied}" "the wire ties the push-button to the conveyor")
