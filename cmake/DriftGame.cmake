# The game's subsystem folders (top level, one per subsystem) build into one library,
# drift_game: the subsystems call each other both ways (settings and constants, for one).
# A folder lists its sources with drift_game_sources() and its tests with drift_tests(...
# DEPS drift_game); folders without a CMakeLists.txt are skipped.

set(DRIFT_GAME_FOLDERS
  foundation content vehicle input race ui screens_race screens_garage
  multiplayer sdk_bridge services devtools framework)

set_property(GLOBAL PROPERTY DRIFT_GAME_SOURCES "")

function(drift_game_sources)
  foreach(src IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY DRIFT_GAME_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
  endforeach()
endfunction()

foreach(folder IN LISTS DRIFT_GAME_FOLDERS)
  if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
    add_subdirectory("${PROJECT_SOURCE_DIR}/${folder}" "${PROJECT_BINARY_DIR}/${folder}")
  endif()
endforeach()

get_property(game_sources GLOBAL PROPERTY DRIFT_GAME_SOURCES)
if(game_sources)
  drift_library(drift_game SOURCES ${game_sources}
    DEPS engine_core engine_data engine_text engine_codec engine_net engine_physics
         engine_render engine_audio engine_input engine_bridge engine_ui)
endif()
