# Every library the game uses comes from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
# X11: whether a window manager runs, for fullscreen without one (optional elsewhere).
find_package(X11)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# stb ships as headers (and a small static library) in libstb-dev.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)

add_library(ostrel_bullet INTERFACE)
target_include_directories(ostrel_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(ostrel_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(ostrel_stb INTERFACE)
target_include_directories(ostrel_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
# libstb-dev also carries the compiled implementations (one object per header).
find_library(STB_LIBRARY NAMES libstb.a stb REQUIRED)
target_link_libraries(ostrel_stb INTERFACE ${STB_LIBRARY})

if(TARGET SDL2::SDL2)
  set(OSTREL_SDL2 SDL2::SDL2)
else()
  add_library(ostrel_sdl2 INTERFACE)
  target_include_directories(ostrel_sdl2 SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(ostrel_sdl2 INTERFACE ${SDL2_LIBRARIES})
  set(OSTREL_SDL2 ostrel_sdl2)
endif()
