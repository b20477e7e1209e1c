# A delay-load import library for gdiplus.dll, made from the export names of mingw's own
# import library, so that gdiplus.dll is loaded at run time from the system folder and
# never named in the executable's import table.
find_program(VARNELO_NM NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-nm REQUIRED)
find_file(VARNELO_GDIPLUS_IMPLIB libgdiplus.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH REQUIRED)

set(_def "${CMAKE_BINARY_DIR}/gdiplus.def")
set(_lib "${CMAKE_BINARY_DIR}/libgdiplus_delay.a")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_prefix "__imp__")
  set(_kill_at -k)
else()
  set(_prefix "__imp_")
  set(_kill_at "")
endif()
add_custom_command(OUTPUT ${_lib}
  COMMAND ${CMAKE_COMMAND} -DNM=${VARNELO_NM} -DIMPLIB=${VARNELO_GDIPLUS_IMPLIB} -DPREFIX=${_prefix} -DOUT=${_def}
          -P ${PROJECT_SOURCE_DIR}/cmake/write_def.cmake
  COMMAND ${VARNELO_DLLTOOL} ${_kill_at} --input-def ${_def} --dllname gdiplus.dll --output-delaylib ${_lib}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/write_def.cmake
  VERBATIM)
add_custom_target(gdiplus_delay_lib DEPENDS ${_lib})
add_library(gdiplus_delay STATIC IMPORTED GLOBAL)
set_target_properties(gdiplus_delay PROPERTIES IMPORTED_LOCATION ${_lib})
add_dependencies(gdiplus_delay gdiplus_delay_lib)
