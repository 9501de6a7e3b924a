# The web build: emscripten's compiler for wasm, the libraries from scripts/web-deps' prefix
# (THARVOS_WEB_DEPS), and node to run what it builds (tests, the headless game).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/web/toolchain.cmake -DTHARVOS_WEB_DEPS=<prefix> ...
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT THARVOS_WEB_DEPS)
  message(FATAL_ERROR "THARVOS_WEB_DEPS is not set: scripts/build web sets it to the prefix of scripts/web-deps")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${THARVOS_WEB_DEPS})

# nlohmann-json reports errors by throwing, and so does the game: exceptions everywhere, as
# wasm's own (-fwasm-exceptions), which the libraries of scripts/web-deps use too. emscripten's
# other kind, made of JavaScript, sends every call that may unwind out to a JavaScript wrapper
# and back: a third of a second of the page's start.
# The compatibility header fills what clang 14's C++ library lacks (cmake/web/include); its
# coroutines are std::experimental's, which clang 14 names deprecated.
set(CMAKE_CXX_FLAGS_INIT
    "-fwasm-exceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/include -include ${CMAKE_CURRENT_LIST_DIR}/include/tharvos_web_compat.hpp -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")

# emscripten's tools load acorn from Debian's node modules folder; fetch stays off so that node
# reads the wasm file from disk as the generated loader expects.
set(THARVOS_NODE_PATH /usr/share/nodejs)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env NODE_PATH=${THARVOS_NODE_PATH} node --no-experimental-fetch
    CACHE STRING "runs a wasm program of this build" FORCE)

# The layers are linked whole (src/CMakeLists.txt); emscripten's linker takes the GNU switches.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
