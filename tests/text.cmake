varnelo_add_gtest(text_tests SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/text/text_commands_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/text/path_checks_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/text/lead_bytes_test.cpp)
