varnelo_add_gtest(window_tests RESOURCES SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/window/property_test.cpp)
