# The i686 build's own run, in the i686 environment (scripts/i686_env.sh: 32-bit Wine under
# user-mode emulation): the test programs whose code depends on the word size or the calling
# convention, and the quick install of the real program end to end. In the x86_64 build a
# single case, labelled i686 too, runs them all and fails when any of them fails.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  get_filename_component(_build_root ${CMAKE_BINARY_DIR} DIRECTORY)
  add_test(NAME i686 COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test_i686.sh)
  set_tests_properties(i686 PROPERTIES LABELS i686 TIMEOUT 2400 RUN_SERIAL TRUE
                       ENVIRONMENT "VARNELO_BUILD_DIR=${_build_root}")
  return()
endif()

# Its programs run through 64-bit Wine in that environment, which hands them to 32-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/i686/wine64)

# The i686 build makes only these test programs, and only as the target i686_tests.
set(VARNELO_I686_GTESTS process_tests registry_tests version_tests payload_archive_unit_tests
    window_dll_command_tests)
add_custom_target(i686_tests)

# The first case: a 32-bit program starts and finds itself under WOW64. Every other case
# needs it, so an environment that cannot start fails the run.
add_executable(i686_wow64_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wow64_probe.cpp)
varnelo_target(i686_wow64_probe)
target_link_options(i686_wow64_probe PRIVATE -mconsole)
add_dependencies(i686_tests i686_wow64_probe)
add_test(NAME i686.environment COMMAND i686_wow64_probe)
set_tests_properties(i686.environment PROPERTIES FIXTURES_SETUP i686_env LABELS i686 TIMEOUT 120)

# Called by varnelo_add_gtest for each test program of the i686 build. Each program is one
# case that runs all its tests in one process: an emulated process takes seconds to start.
function(varnelo_i686_gtest name)
  if(NOT name IN_LIST VARNELO_I686_GTESTS)
    return()
  endif()
  add_dependencies(i686_tests ${name})
  add_test(NAME i686.${name} COMMAND ${name})
  set_tests_properties(i686.${name} PROPERTIES TIMEOUT 600 LABELS i686 FIXTURES_REQUIRED i686_env)
endfunction()

# The DLL commands' own errors: missing library, missing function.
add_executable(window_runtime_error_fixture ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/runtime_error_fixture.cpp)
varnelo_target(window_runtime_error_fixture)
target_link_libraries(window_runtime_error_fixture PRIVATE varnelo_platform)
varnelo_add_gtest(window_dll_command_tests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window/runtime_error_test.cpp)
add_dependencies(window_dll_command_tests window_runtime_error_fixture)

# The quick install end to end, with the end-to-end cases' screen reader built for i686.
add_executable(e2e_look ${CMAKE_CURRENT_SOURCE_DIR}/e2e/look.cpp)
varnelo_target(e2e_look)
target_link_options(e2e_look PRIVATE -mconsole -s)
target_link_libraries(e2e_look PRIVATE user32 gdi32 shell32)
add_dependencies(i686_tests e2e_look VarneloSetup)

set(_e2e_env "VARNELO_E2E_SRC=${PROJECT_SOURCE_DIR}" "VARNELO_E2E_BIN=${CMAKE_BINARY_DIR}")
add_test(NAME i686.e2e_template COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/template.sh)
set_tests_properties(i686.e2e_template PROPERTIES FIXTURES_SETUP i686_e2e_prefix FIXTURES_REQUIRED i686_env
                     ENVIRONMENT "${_e2e_env}" TIMEOUT 300 RUN_SERIAL TRUE LABELS i686)
add_test(NAME i686.e2e_quick_install COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/i686_quick_install.sh)
set_tests_properties(i686.e2e_quick_install PROPERTIES FIXTURES_REQUIRED "i686_env;i686_e2e_prefix"
                     ENVIRONMENT "${_e2e_env}" TIMEOUT 300 RUN_SERIAL TRUE LABELS i686)
