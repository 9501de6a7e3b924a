# Plays one driver script twice, each on a fresh data folder: with the ad networks as shipped
# and with none reachable (--ads off). Ads aside the game must play the same, so both runs must
# print the same; each run's log must show that its networks did answer (loads, or failures).
# A whole state document is compared without what is ads by nature: the journal, the networks'
# settings, and the log lines the partner network's events and --ads off write.
# LAUNCHER, where set, is the command line that runs the game's program (node, for the web build).
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
set(ad_log_line "^(Interstitial|RewardedVideo) ad |^Rewarded video ad did close\\.$|^No ad network can be reached")

# The printed text with every whole state document stripped of its ads.
function(without_ads printed out)
  # Lines become list items; a semicolon inside a line must not split it.
  string(REPLACE ";" "<semicolon>" printed "${printed}")
  string(REPLACE "\n" ";" lines "${printed}")
  set(kept "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^{\"ad_networks\":")
      string(JSON line REMOVE "${line}" ad_networks)
      string(JSON line REMOVE "${line}" ads)
      string(JSON count LENGTH "${line}" log)
      math(EXPR index "${count} - 1")
      while(index GREATER_EQUAL 0)
        string(JSON entry GET "${line}" log ${index})
        string(REPLACE "<semicolon>" ";" entry "${entry}")
        if(entry MATCHES "${ad_log_line}")
          string(JSON line REMOVE "${line}" log ${index})
        endif()
        math(EXPR index "${index} - 1")
      endwhile()
    endif()
    string(APPEND kept "${line}\n")
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

foreach(ads on off)
  set(data ${DATA_DIR}/${ads})
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  execute_process(COMMAND ${launcher} ${THARVOS} --headless --quiet --seed 7 --ads ${ads} --assets ${ASSETS} --data-dir ${data}
                          --script ${SCRIPT}
                  RESULT_VARIABLE rc OUTPUT_FILE ${data}/printed.txt)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCRIPT}: driver exited with ${rc} (--ads ${ads})")
  endif()
  file(READ ${data}/printed.txt printed)
  without_ads("${printed}" printed_${ads})
  file(WRITE ${data}/compared.txt "${printed_${ads}}")
  file(READ ${data}/tharvos.log log_${ads})
endforeach()
if(NOT log_on MATCHES "Interstitial ad loaded\\.")
  message(FATAL_ERROR "${SCRIPT}: with the networks as shipped no interstitial loaded; see ${DATA_DIR}/on/tharvos.log")
endif()
if(NOT log_on MATCHES "ad logged impression\\.")
  message(FATAL_ERROR "${SCRIPT}: with the networks as shipped no ad was shown; see ${DATA_DIR}/on/tharvos.log")
endif()
if(NOT log_off MATCHES "Interstitial ad failed to load with error: Network unreachable")
  message(FATAL_ERROR "${SCRIPT}: with --ads off an interstitial still loaded; see ${DATA_DIR}/off/tharvos.log")
endif()
if(NOT printed_on STREQUAL printed_off)
  message(FATAL_ERROR "${SCRIPT}: the game played differently with --ads off: compare "
                      "${DATA_DIR}/on/compared.txt and ${DATA_DIR}/off/compared.txt")
endif()
