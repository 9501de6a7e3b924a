# The libraries the game builds on, each with the oldest version the code needs, checked at
# configure time with a message that says what is missing. The main build and the fuzz build
# (tests/fuzz) both include this file; the web build has its own in web/.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web/dependencies.cmake)
  return()
endif()

find_package(SQLite3 REQUIRED)
if(SQLite3_VERSION VERSION_LESS 3.37)
  # The store's table is STRICT, which older versions cannot open.
  message(FATAL_ERROR "SQLite ${SQLite3_VERSION} found, but the store needs 3.37 or newer (STRICT tables)")
endif()

find_package(fmt 9 QUIET)
if(NOT fmt_FOUND)
  if(fmt_CONSIDERED_VERSIONS)
    list(REMOVE_DUPLICATES fmt_CONSIDERED_VERSIONS)
    list(JOIN fmt_CONSIDERED_VERSIONS ", " found)
    message(FATAL_ERROR "fmt ${found} found, but the game needs fmt 9 or newer")
  endif()
  message(FATAL_ERROR "fmt 9 or newer is needed and was not found (Debian: libfmt-dev)")
endif()

find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(Bullet REQUIRED)
find_package(Threads REQUIRED)
# Dates of the daily rewards (round-trip text) and the device's time zone (Debian:
# libhowardhinnant-date-dev).
find_package(date REQUIRED)
# The desktop form of local notifications (Debian: libnotify-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
# Arabic-script text: letter joining and visual order for the left-to-right text renderer
# (Debian: libfribidi-dev).
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# The desktop host: the window, input and sound device (SDL2), texts (SDL2_ttf), sound
# (SDL2_mixer), OpenGL through libepoxy and screenshots as PNG (Debian: libsdl2-dev,
# libsdl2-ttf-dev, libsdl2-mixer-dev, libepoxy-dev, libpng-dev).
# Each is its own target: the window module links SDL2_ttf, the sound module SDL2_mixer.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
