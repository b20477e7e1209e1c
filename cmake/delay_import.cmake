# Delay-load import libraries, made from the export names of mingw's own import libraries.
# A DLL imported this way is loaded on first use, from the system folder (the program
# restricts DLL loading to it first), and is not named in the executable's import table:
# gdiplus.dll is no KnownDLL, and shell32.dll is only needed once the window is painted.
find_program(VARNELO_NM NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-nm REQUIRED)
find_program(VARNELO_OBJCOPY NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objcopy REQUIRED)

# varnelo_delay_import(<name> [DLLIMPORT]): an imported target <name>_delay for <name>.dll.
# DLLIMPORT: the headers declare the DLL's functions dllimport, so the code calls them through
# their __imp_ slots and never by name.
function(varnelo_delay_import name)
  cmake_parse_arguments(A "DLLIMPORT" "" "" ${ARGN})
  find_file(_implib_${name} lib${name}.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH REQUIRED)
  set(def "${CMAKE_BINARY_DIR}/${name}.def")
  set(lib "${CMAKE_BINARY_DIR}/lib${name}_delay.a")
  set(keep_stubs "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix "__imp__")
    set(kill_at -k)
    if(A_DLLIMPORT)
      # The 32-bit linker drops an import library's jump stub that no code calls by name, but
      # a delay-load slot starts out pointing into its stub: a function called only through
      # its __imp_ slot would jump to 0. Stubs in a section the linker does not take for code
      # are kept; they still land in .text. (The 64-bit linker keeps them.) Guarded by the
      # i686 step's quick install (i686.e2e_quick_install), whose shell32 calls crash without.
      set(keep_stubs COMMAND ${VARNELO_OBJCOPY} --rename-section .text=.text$delay,alloc,load,readonly,data,contents
                     ${lib})
    endif()
  else()
    set(prefix "__imp_")
    set(kill_at "")
  endif()
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -DNM=${VARNELO_NM} -DIMPLIB=${_implib_${name}} -DPREFIX=${prefix} -DDLL=${name}.dll
            -DOUT=${def} -P ${PROJECT_SOURCE_DIR}/cmake/write_def.cmake
    COMMAND ${VARNELO_DLLTOOL} ${kill_at} --input-def ${def} --dllname ${name}.dll --output-delaylib ${lib}
    ${keep_stubs}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/write_def.cmake
    VERBATIM)
  add_custom_target(${name}_delay_lib DEPENDS ${lib})
  add_library(${name}_delay STATIC IMPORTED GLOBAL)
  set_target_properties(${name}_delay PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(${name}_delay ${name}_delay_lib)
endfunction()

# GDI+'s flat functions are plain declarations, called by name; shell32's are dllimport.
varnelo_delay_import(gdiplus)
varnelo_delay_import(shell32 DLLIMPORT)
