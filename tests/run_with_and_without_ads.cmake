# Plays one driver script twice, each on a fresh data folder: with the ad networks as shipped
# and with none reachable (--ads off). Ads aside the game must play the same, so both runs must
# print the same; each run's log must show that its networks did answer (loads, or failures).
foreach(ads on off)
  set(data ${DATA_DIR}/${ads})
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  execute_process(COMMAND ${THARVOS} --headless --quiet --seed 7 --ads ${ads} --assets ${ASSETS} --data-dir ${data}
                          --script ${SCRIPT}
                  RESULT_VARIABLE rc OUTPUT_FILE ${data}/printed.txt)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCRIPT}: driver exited with ${rc} (--ads ${ads})")
  endif()
  file(READ ${data}/printed.txt printed_${ads})
  file(READ ${data}/tharvos.log log_${ads})
endforeach()
if(NOT log_on MATCHES "Interstitial ad loaded\\.")
  message(FATAL_ERROR "${SCRIPT}: with the networks as shipped no interstitial loaded; see ${DATA_DIR}/on/tharvos.log")
endif()
if(NOT log_off MATCHES "Interstitial ad failed to load with error: Network unreachable")
  message(FATAL_ERROR "${SCRIPT}: with --ads off an interstitial still loaded; see ${DATA_DIR}/off/tharvos.log")
endif()
if(NOT printed_on STREQUAL printed_off)
  message(FATAL_ERROR "${SCRIPT}: the game played differently with --ads off: compare "
                      "${DATA_DIR}/on/printed.txt and ${DATA_DIR}/off/printed.txt")
endif()
