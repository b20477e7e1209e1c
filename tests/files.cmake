varnelo_add_gtest(files_tests SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/files/file_commands_test.cpp)
