# The web build's programs that run under node (the tests and the headless game): they read and
# write the machine's own files, as on the desktop, see node's environment and exit with their
# own status.
foreach(program tharvos tharvos_tests tharvos_alloc_tests platform_alone_tests)
  target_link_options(${program} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_environment.js")
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node_environment.js)
endforeach()
