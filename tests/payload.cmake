# The payload install: the archive unit on small archives, the embedded payload, and the
# install, launch and closing handlers driven through the setup window.

# Small archives for the archive unit, made by the payload packer. Their sources lie in
# payload_fixtures/sources beside them so the tests can compare what comes out.
set(_fx ${CMAKE_BINARY_DIR}/payload_fixtures)
set(_fx_src ${_fx}/sources)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/payload/fixtures/readme.txt ${_fx_src}/readme.txt COPYONLY)
string(REPEAT "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/" 625 _big)  # 40,000 bytes
file(CONFIGURE OUTPUT ${_fx_src}/big.bin CONTENT "${_big}" @ONLY)
# 100,000 bytes that deflate only to about three quarters: half of its deflated data still
# inflates to several pieces. The seed keeps them the same from build to build.
string(RANDOM LENGTH 100000 ALPHABET "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/"
       RANDOM_SEED 18 _noise)
file(CONFIGURE OUTPUT ${_fx_src}/noise.bin CONTENT "${_noise}" @ONLY)

set(_fx_date --date "2021-03-04 05:06:08")
set(_readme ${_fx_src}/readme.txt)
set(_escapes
  escape_parent "../escape.txt"
  escape_nested "sub/../../escape.txt"
  escape_backslash_parent "..%5Cescape.txt"
  escape_rooted "/rooted.txt"
  escape_backslash_rooted "%5Crooted.txt"
  escape_drive "C:escape.txt")
set(_fx_outputs ${_fx}/three_files.zip ${_fx}/folders.zip)
set(_fx_commands
  COMMAND ${VARNELO_PACK_ZIP} --out ${_fx}/three_files.zip ${_fx_date}
          "readme.txt=${_readme}" "乗数/值.bin=${_fx_src}/big.bin" "empty.txt=@empty"
  COMMAND ${VARNELO_PACK_ZIP} --out ${_fx}/folders.zip ${_fx_date}
          "emptydir/=@empty" "sub/=@empty" "sub/inner/file.txt=${_readme}")
# Damaged at their second entry: its data cut in half, or a checksum that does not match.
foreach(_damage cut-data wrong-crc)
  string(REPLACE "-" "_" _archive ${_damage})
  list(APPEND _fx_outputs ${_fx}/${_archive}.zip)
  list(APPEND _fx_commands COMMAND ${VARNELO_PACK_ZIP} --out ${_fx}/${_archive}.zip ${_fx_date} --${_damage} "乗数/值.bin"
       "readme.txt=${_readme}" "乗数/值.bin=${_fx_src}/noise.bin" "empty.txt=@empty")
endforeach()
while(_escapes)
  list(POP_FRONT _escapes _archive _name)
  list(APPEND _fx_outputs ${_fx}/${_archive}.zip)
  list(APPEND _fx_commands COMMAND ${VARNELO_PACK_ZIP} --out ${_fx}/${_archive}.zip ${_fx_date} --escaped-names
       "first.txt=${_readme}" "${_name}=${_readme}" "last.txt=${_readme}")
endwhile()
add_custom_command(OUTPUT ${_fx_outputs} ${_fx_commands}
  DEPENDS ${VARNELO_PACK_ZIP} payload_packer ${_readme} ${_fx_src}/big.bin ${_fx_src}/noise.bin
  COMMENT "Packing the archive unit's test archives"
  VERBATIM)
add_custom_target(payload_fixture_archives DEPENDS ${_fx_outputs})

# The setup window with recorded progress events, and archive listings.
add_library(payload_test_support STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/payload/recording_window.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/payload/archive_listing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/payload/install_driver.cpp)
varnelo_target(payload_test_support)
target_link_libraries(payload_test_support PUBLIC varnelo_test_support)

varnelo_add_gtest(payload_archive_unit_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/payload/archive_unit_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/payload/archive_entry_check_test.cpp
  LIBS payload_test_support)
add_dependencies(payload_archive_unit_tests payload_fixture_archives)
# The flush that only a tracer sees: an unpacking under strace, in the x86_64 run.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_executable(payload_unpack_child ${CMAKE_CURRENT_SOURCE_DIR}/payload/unpack_child.cpp)
  varnelo_target(payload_unpack_child)
  target_link_options(payload_unpack_child PRIVATE -mconsole)
  target_link_libraries(payload_unpack_child PRIVATE varnelo_platform)
  add_dependencies(payload_unpack_child payload_fixture_archives)
  add_test(NAME payload_entry_flush_trace
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/payload/entry_flush_trace.sh
                   $<TARGET_FILE:payload_unpack_child> ${_fx}/three_files.zip)
  set_tests_properties(payload_entry_flush_trace PROPERTIES TIMEOUT 120)
endif()

# Presses the launch button in a process of its own, since the button ends the program.
add_executable(payload_launch_child ${CMAKE_CURRENT_SOURCE_DIR}/payload/launch_child.cpp)
varnelo_target(payload_launch_child)
target_link_libraries(payload_launch_child PRIVATE payload_test_support)

# Dies halfway through writing a file of the install, as a process ended from outside does.
add_executable(payload_dying_install_child ${CMAKE_CURRENT_SOURCE_DIR}/payload/dying_install_child.cpp
               $<TARGET_OBJECTS:varnelo_resources>)
varnelo_target(payload_dying_install_child)
target_link_libraries(payload_dying_install_child PRIVATE payload_test_support)

varnelo_add_gtest(payload_install_tests RESOURCES
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/payload/payload_archive_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/payload/payload_install_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/payload/database_roads_test.cpp
  LIBS payload_test_support)
add_dependencies(payload_install_tests payload_launch_child payload_dying_install_child payload_archive)
if(NOT VARNELO_PRODUCT_DIR)
  target_compile_definitions(payload_install_tests PRIVATE VARNELO_SAMPLE_PAYLOAD=1)
endif()
