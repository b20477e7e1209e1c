# Fixtures: stand-ins for the product's executable, with and without a version resource.
add_executable(finish_product_versioned ${CMAKE_CURRENT_SOURCE_DIR}/finish/fixtures/product.c
  ${CMAKE_CURRENT_SOURCE_DIR}/finish/fixtures/product_version.rc)
add_executable(finish_product_plain ${CMAKE_CURRENT_SOURCE_DIR}/finish/fixtures/product.c)

varnelo_add_gtest(finish_tests RESOURCES SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/finish/finish_support.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/finish/finish_steps_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/finish/shell_commands_test.cpp)
add_dependencies(finish_tests finish_product_versioned finish_product_plain)
