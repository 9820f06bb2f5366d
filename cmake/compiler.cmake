set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# The compiler spends a good part of its time in the C library's allocator: with a quicker one in
# front of it, every compile takes a twentieth less and writes the same bytes.
find_library(SKERWIND_COMPILER_ALLOCATOR NAMES libtcmalloc_minimal.so.4 tcmalloc_minimal)
mark_as_advanced(SKERWIND_COMPILER_ALLOCATOR)
set(compiler_allocator)
if(SKERWIND_COMPILER_ALLOCATOR)
  set(compiler_allocator LD_PRELOAD=${SKERWIND_COMPILER_ALLOCATOR})
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_DEPEND=1 ${compiler_allocator} ccache)

# Seeds must give the same islands everywhere, and NaN and infinity are used as values.
add_compile_options(-ffp-contract=off -fwrapv -fno-math-errno)
add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# std::stable_sort in this standard library calls a function that the same library deprecates.
add_compile_options(-Wno-deprecated-declarations)
add_compile_options(-gline-tables-only "SHELL:-Xclang -fno-pch-timestamp" -pthread)
add_link_options(-fuse-ld=mold -pthread)

set(SKERWIND_SANITIZERS "" CACHE STRING "Sanitizers to build with, as for -fsanitize")
if(SKERWIND_SANITIZERS)
  add_compile_options(-O1 -fno-omit-frame-pointer -fsanitize=${SKERWIND_SANITIZERS}
                      -fno-sanitize-recover=all)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${SKERWIND_SANITIZERS})
else()
  add_compile_options(-O2)
endif()

# Sets `variable` to every source file below `folder`.
function(skerwind_sources variable folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
