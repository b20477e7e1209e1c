# The version-resource reader and the file version text, against resource-only DLLs that
# each carry one kind of version resource.
set(version_fixture_dir ${CMAKE_CURRENT_SOURCE_DIR}/version/fixtures)

# version_fixture(<name> [<script.rc>] [DEFINES <defs...>]): version_fx_<name>.dll beside
# the test executables; without a script it carries no resource at all.
function(version_fixture name)
  cmake_parse_arguments(F "" "" "DEFINES" ${ARGN})
  set(target version_fx_${name})
  add_library(${target} SHARED ${version_fixture_dir}/stub.c ${F_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(F_DEFINES)
    target_compile_definitions(${target} PRIVATE ${F_DEFINES})
  endif()
  set_property(GLOBAL APPEND PROPERTY version_fixture_targets ${target})
endfunction()

version_fixture(none)
foreach(script us_english no_translation simplified_chinese high_language later_translation other_code_page
               commas empty_version empty_translation long_translation short_translation parts3 parts5
               trailing_dot)
  version_fixture(${script} ${version_fixture_dir}/${script}.rc)
endforeach()
version_fixture(unterminated ${version_fixture_dir}/junk_after_version.rc DEFINES STORED_LENGTH=3)
version_fixture(zero_length ${version_fixture_dir}/junk_after_version.rc DEFINES STORED_LENGTH=0)

varnelo_add_gtest(version_tests SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/version/version_resource_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/version/file_version_text_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/version/own_version.rc)
get_property(version_fixtures GLOBAL PROPERTY version_fixture_targets)
add_dependencies(version_tests ${version_fixtures})
