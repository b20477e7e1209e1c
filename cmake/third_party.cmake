# zlib and minizip's unzip part from Debian's zlib source package (fetched by
# scripts/setup.sh into third_party/zlib), and GoogleTest from /usr/src/googletest, each
# built once per build folder with the cross compiler.

set(VARNELO_ZLIB_DIR "${PROJECT_SOURCE_DIR}/third_party/zlib" CACHE PATH "zlib source tree")
if(NOT EXISTS "${VARNELO_ZLIB_DIR}/contrib/minizip/unzip.c")
  message(FATAL_ERROR "zlib sources missing in ${VARNELO_ZLIB_DIR}: run scripts/setup.sh")
endif()

set(_z "${VARNELO_ZLIB_DIR}")
add_library(zlib_static STATIC
  ${_z}/adler32.c ${_z}/crc32.c ${_z}/deflate.c ${_z}/inffast.c ${_z}/inflate.c
  ${_z}/inftrees.c ${_z}/trees.c ${_z}/zutil.c ${_z}/compress.c ${_z}/uncompr.c)
target_include_directories(zlib_static SYSTEM PUBLIC ${_z})
target_compile_options(zlib_static PRIVATE -w)

add_library(minizip_unzip STATIC
  ${_z}/contrib/minizip/unzip.c ${_z}/contrib/minizip/ioapi.c ${_z}/contrib/minizip/iowin32.c)
target_include_directories(minizip_unzip SYSTEM PUBLIC ${_z}/contrib/minizip)
target_compile_definitions(minizip_unzip PUBLIC NOUNCRYPT)
target_link_libraries(minizip_unzip PUBLIC zlib_static)
target_compile_options(minizip_unzip PRIVATE -w)

if(VARNELO_BUILD_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(t gtest gtest_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
endif()
