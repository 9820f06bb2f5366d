find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)

# What all of our code may use.
add_library(common INTERFACE)
target_include_directories(common INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(common INTERFACE fmt::fmt)
target_compile_definitions(common INTERFACE
    GLM_FORCE_LEFT_HANDED GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)

# What stays behind the engine.
pkg_check_modules(ENGINE REQUIRED IMPORTED_TARGET
    sdl2 glesv2 egl bullet openal freetype2 harfbuzz yaml-cpp libpng theoradec theoraenc ogg)
add_library(engine_libraries INTERFACE)
target_link_libraries(engine_libraries INTERFACE PkgConfig::ENGINE)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
target_link_libraries(precompiled PRIVATE common)
target_precompile_headers(precompiled PRIVATE ${CMAKE_SOURCE_DIR}/src/precompiled_core.h)

# The game, the lab and the tests add the engine's heavier headers that most of their files include.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled_game.cpp CONTENT "")
add_library(precompiled_game OBJECT ${CMAKE_BINARY_DIR}/precompiled_game.cpp)
target_link_libraries(precompiled_game PRIVATE common)
target_precompile_headers(precompiled_game PRIVATE ${CMAKE_SOURCE_DIR}/src/precompiled_game.h)
