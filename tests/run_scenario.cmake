# Runs one driver scenario on a fresh data folder, so no scenario sees another's store.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${THARVOS} --headless --quiet --seed 7 --assets ${ASSETS} --data-dir ${DATA_DIR}
                        --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: driver exited with ${rc}")
endif()
