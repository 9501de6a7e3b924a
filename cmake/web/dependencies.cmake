# The web build's libraries, built for wasm by scripts/web-deps into THARVOS_WEB_DEPS, under the
# same target names as the desktop's packages. Each archive is linked by its full path: a bare
# -lSDL2 would make emscripten reach for a port of its own instead.
set(web_lib ${THARVOS_WEB_DEPS}/lib)
set(web_include ${THARVOS_WEB_DEPS}/include)

function(web_library target)
  cmake_parse_arguments(arg "" "" "ARCHIVES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(archive ${arg_ARCHIVES})
    if(NOT EXISTS ${web_lib}/${archive})
      message(FATAL_ERROR "${web_lib}/${archive} is missing: run scripts/web-deps")
    endif()
    list(APPEND paths ${web_lib}/${archive})
  endforeach()
  target_link_libraries(${target} INTERFACE ${paths})
  target_include_directories(${target} SYSTEM INTERFACE ${web_include})
  target_compile_definitions(${target} INTERFACE ${arg_DEFINES})
endfunction()

web_library(SQLite::SQLite3 ARCHIVES libsqlite3.a)
web_library(fmt::fmt ARCHIVES libfmt.a)
web_library(nlohmann_json::nlohmann_json)
web_library(glm::glm)
# The time zones are read from the system's zone files (USE_OS_TZDB), as on Debian.
web_library(date::date-tz ARCHIVES libdate-tz.a DEFINES USE_OS_TZDB=1 HAS_REMOTE_API=0)
web_library(Threads::Threads)
# GoogleTest is found through the package files it installs in the prefix.
web_library(PkgConfig::FRIBIDI ARCHIVES libfribidi.a)
target_include_directories(PkgConfig::FRIBIDI SYSTEM INTERFACE ${web_include}/fribidi)
set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
# The window, input, touch and sound device (SDL2), texts (SDL2_ttf on FreeType) and sound
# (SDL2_mixer), in the order the linker resolves them. Our own SDL2 calls two runtime helpers
# that emscripten leaves out unless asked (named in a file: their "$" does not survive the
# build tool and the shell); the renderer draws on WebGL2 alone (OpenGL ES 3.0).
web_library(PkgConfig::SDL2 ARCHIVES libSDL2_ttf.a libSDL2_mixer.a libfreetype.a libSDL2.a)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${web_include}/SDL2)
target_link_options(PkgConfig::SDL2 INTERFACE
                    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl_runtime_helpers.txt
                    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
