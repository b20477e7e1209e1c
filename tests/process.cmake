# Fixtures: a program that only waits, and one that runs the process routines on itself.
add_executable(process_waiter WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/process/fixtures/waiter.cpp)
varnelo_target(process_waiter)

add_executable(process_self WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/process/fixtures/self.cpp)
varnelo_target(process_self)
target_link_libraries(process_self PRIVATE varnelo_setup)

varnelo_add_gtest(process_tests SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/process/process_lookup_test.cpp)
add_dependencies(process_tests process_waiter process_self)
