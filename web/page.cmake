# The game's page, which scripts/web serves: tharvos.html, .js, .wasm and .data at the top of
# the build folder, built from app/page_main.cpp on the web host, with our own shell page
# (web/shell.html: the loading page, then the canvas over the whole page), the saved progress
# in the browser's storage (web/saves.js), and the assets and the UI's font in tharvos.data.
set(THARVOS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
    "the page's UI font: Latin, Cyrillic and the Arabic presentation forms")
add_executable(tharvos_page ${PROJECT_SOURCE_DIR}/src/app/page_main.cpp ${PROJECT_SOURCE_DIR}/src/app/page_hooks.cpp)
# The app's library for the QA driver's state document (window.tharvosState()) and its bot.
target_link_libraries(tharvos_page PRIVATE app)
set_target_properties(tharvos_page PROPERTIES OUTPUT_NAME tharvos SUFFIX .html
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(tharvos_page PRIVATE
  -lidbfs.js -sENVIRONMENT=web
  # Our shell page is small already, and the minifier is not a Debian package.
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/shell.html"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/saves.js"
  # The WebGL2 context made once the first scene is loaded (web/gl_context.js), and no WebGL
  # extension turned on unasked: the renderer uses WebGL2's own calls alone, and turning on
  # every one the browser offers is a tenth of a second of the start on a software GL.
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/gl_context.js"
  -sGL_PREINITIALIZED_CONTEXT=1 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${THARVOS_WEB_FONT}@/fonts/ui.ttf")
# The package is made when the page links: a changed asset links it again.
file(GLOB_RECURSE page_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET tharvos_page APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/shell.html ${CMAKE_CURRENT_LIST_DIR}/saves.js
             ${CMAKE_CURRENT_LIST_DIR}/gl_context.js ${page_assets} ${THARVOS_WEB_FONT})
