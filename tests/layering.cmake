# Arrows point down only: the engine includes neither the frameworks nor the game, and the
# frameworks include nothing of the game (the hooks they call are the game's only way in).
# An inline name from a game header would still link, so the includes themselves are checked.
#   cmake -DSOURCE_DIR=<src> -P layering.cmake
set(forbidden_engine "game|platform|app")
set(forbidden_platform "game|app")
set(broken "")
foreach(layer engine platform)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.hpp" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${forbidden_${layer}})/")
    foreach(line ${includes})
      file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
      string(STRIP "${line}" line)
      string(APPEND broken "src/${relative}: ${line} reaches above the ${layer} layer\n")
    endforeach()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "${broken}")
endif()
