# The setup window and the run-time beneath it, in this process; the run-time's own errors
# and the import tables, through small fixture programs.
add_executable(window_runtime_error_fixture ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/runtime_error_fixture.cpp)
varnelo_target(window_runtime_error_fixture)
target_link_libraries(window_runtime_error_fixture PRIVATE varnelo_platform)

add_executable(window_start_fixture ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/start_fixture.cpp)
varnelo_target(window_start_fixture)
target_link_libraries(window_start_fixture PRIVATE varnelo_setup)

add_executable(window_imports_version ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/imports_version.cpp)
varnelo_target(window_imports_version)
target_link_libraries(window_imports_version PRIVATE version)

add_executable(window_dll_search_fixture ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/dll_search_fixture.cpp)
varnelo_target(window_dll_search_fixture)
target_link_libraries(window_dll_search_fixture PRIVATE varnelo_platform)

add_library(window_planted_dll SHARED ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/planted_dll.c)
set_target_properties(window_planted_dll PROPERTIES PREFIX "")
add_executable(window_unsafe_loader ${CMAKE_CURRENT_SOURCE_DIR}/window/fixtures/unsafe_loader.cpp)

varnelo_add_gtest(window_tests RESOURCES SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/window/property_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/navigation_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/runtime_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/browse_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/runtime_error_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/import_table_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/dll_planting_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/folder_browser_driver.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/recording_window.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/window/pixels.cpp)
add_dependencies(window_tests window_runtime_error_fixture window_start_fixture window_imports_version
                 window_planted_dll window_unsafe_loader window_dll_search_fixture VarneloSetup)

# The x86_64 program end to end on the test display.
add_test(NAME window_smoke COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/smoke.sh $<TARGET_FILE_DIR:VarneloSetup>)
set_tests_properties(window_smoke PROPERTIES TIMEOUT 180)
