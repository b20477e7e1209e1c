# The checks made when the setup window opens, and the run-time's message box.
set(start_dir ${CMAKE_CURRENT_SOURCE_DIR}/start)

varnelo_add_gtest(start_message_box_tests SOURCES ${start_dir}/message_box_test.cpp)

# Fixtures: a program that only waits (a running copy of the product), stand-in
# advpack.dll files for an account without administrator rights, and a program that
# builds the setup window in its own process and reports what the start checks did.
add_executable(start_sleeper WIN32 ${start_dir}/sleeper.cpp)
varnelo_target(start_sleeper)

foreach(variant answer0 answer2 without)
  add_library(start_advpack_${variant} SHARED ${start_dir}/advpack_fixture.cpp)
  set_target_properties(start_advpack_${variant} PROPERTIES PREFIX "")
  varnelo_target(start_advpack_${variant})
endforeach()
target_compile_definitions(start_advpack_answer0 PRIVATE START_IS_NT_ADMIN_ANSWER=0)
target_compile_definitions(start_advpack_answer2 PRIVATE START_IS_NT_ADMIN_ANSWER=2)

add_executable(start_window_host WIN32 ${start_dir}/window_host.cpp $<TARGET_OBJECTS:varnelo_resources>)
varnelo_target(start_window_host)
target_link_libraries(start_window_host PRIVATE varnelo_test_support)

# These cases run the real setup program, read and write the product's Uninstall key,
# start programs under the product's name and swap advpack.dll in the system folder:
# nothing else may run beside them.
add_executable(start_checks_tests
  ${start_dir}/start_checks_test.cpp
  ${start_dir}/admin_check_test.cpp
  ${start_dir}/setup_process.cpp
  ${start_dir}/start_fixtures.cpp)
varnelo_target(start_checks_tests)
target_link_libraries(start_checks_tests PRIVATE varnelo_test_support gtest_main)
add_dependencies(start_checks_tests VarneloSetup start_sleeper start_window_host
                 start_advpack_answer0 start_advpack_answer2 start_advpack_without)
gtest_discover_tests(start_checks_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
