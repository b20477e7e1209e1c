varnelo_add_gtest(registry_tests SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/registry/registry_commands_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/registry/number_commands_test.cpp)
