# The game's folders, one library each, their dependencies declared the way platform/ declares
# the services': a folder may include the folders its library links, and no other.
#
# ostrel_game_module(NAME DIRS dir... DEPS lib...)
# Builds every .cpp of the listed folders into the static library ostrel_NAME.
function(ostrel_game_module name)
  cmake_parse_arguments(arg "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${arg_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(ostrel_${name} STATIC ${sources})
    target_include_directories(ostrel_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(ostrel_${name} PUBLIC ${arg_DEPS})
  else()
    add_library(ostrel_${name} INTERFACE)
    target_include_directories(ostrel_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(ostrel_${name} INTERFACE ${arg_DEPS})
  endif()
endfunction()

# The menu's components and the profile keys the game shares: engine services only.
ostrel_game_module(frontend DIRS frontend DEPS ostrel_platform)

# The match: the director (MasterScript), the hitman (Player1Controls), the gunmen
# (EnemyControls) and the panels between waves, as one declared unit. The game's rules
# fix them as one hub that calls itself in every direction: the director counts the hitman's
# kills and freezes his time, the hitman asks the director for the wave and the gunmen for their
# hit parts, a gunman reads the hitman's state and reports its death to the director, and the
# panels read and change the director's and the hitman's state while the hitman opens the shop.
# Split into folder libraries, every pair would link both ways; one unit keeps that cycle in the
# open instead of hiding it in a glob.
ostrel_game_module(match DIRS match player enemy screens DEPS ostrel_frontend ostrel_platform)

# The HUD's components read the match; nothing in the match reads them.
ostrel_game_module(hud DIRS hud DEPS ostrel_match)
