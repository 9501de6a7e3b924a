# The bot plays one stage headless on a fresh data folder with a fixed seed; the stage must be
# complete before the frames run out (exit 0). On failure the log's last lines say how it ended.
# LAUNCHER, where set, is the command line that runs the game's program (node, for the web build).
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${launcher} ${THARVOS} --autoplay --headless --quiet --seed ${SEED} --map ${MAP} --stage ${STAGE}
                        --frames ${FRAMES} --assets ${ASSETS} --data-dir ${DATA_DIR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(STRINGS ${DATA_DIR}/tharvos.log log)
  list(FILTER log INCLUDE REGEX "^Autoplay")
  message(FATAL_ERROR "autoplay of map ${MAP} stage ${STAGE} exited with ${rc}: ${log}")
endif()
