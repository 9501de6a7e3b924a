# Runs one driver scenario on a fresh data folder, so no scenario sees another's store.
# LAUNCHER, where set, is the command line that runs the game's program (node, for the web build).
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${launcher} ${THARVOS} --headless --quiet --seed 7 --assets ${ASSETS} --data-dir ${DATA_DIR}
                        --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: driver exited with ${rc}")
endif()
