# End-to-end cases: the x86_64 setup program in a real window under Xvfb, driven with the
# mouse and keyboard (xdotool), each case in a Wine prefix of its own. Screenshots go to
# <build>/screenshots.

# Fixtures: e2e_look reads the screen's windows; e2e_advpack stands in for advpack.dll in a
# prefix whose user has no administrator rights.
add_executable(e2e_look ${CMAKE_CURRENT_SOURCE_DIR}/e2e/look.cpp)
varnelo_target(e2e_look)
target_link_options(e2e_look PRIVATE -mconsole -s)
target_link_libraries(e2e_look PRIVATE user32 gdi32 shell32)

# e2e_start_copy starts a running copy of the product, one that may refuse to be ended.
add_executable(e2e_start_copy ${CMAKE_CURRENT_SOURCE_DIR}/e2e/start_copy.cpp)
varnelo_target(e2e_start_copy)
target_link_options(e2e_start_copy PRIVATE -mconsole -s)
target_link_libraries(e2e_start_copy PRIVATE advapi32)

add_library(e2e_advpack SHARED ${CMAKE_CURRENT_SOURCE_DIR}/e2e/advpack_no_admin.cpp)
varnelo_target(e2e_advpack)
set_target_properties(e2e_advpack PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(_e2e_env "VARNELO_E2E_SRC=${PROJECT_SOURCE_DIR}" "VARNELO_E2E_BIN=${CMAKE_BINARY_DIR}")

add_test(NAME e2e_template COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/template.sh)
set_tests_properties(e2e_template PROPERTIES FIXTURES_SETUP e2e_prefix ENVIRONMENT "${_e2e_env}"
                     TIMEOUT 300 RUN_SERIAL TRUE LABELS e2e)

foreach(_case quick_install options_install second_run agreement_unchecked running_copy_ok double_clicks
              running_copy_cancel no_admin keys_on_hidden_pages stale_set_aside running_copies_ok
              running_copy_refuses setup_named_as_product finish_step_refused unpack_killed small_drive_full)
  add_test(NAME e2e_${_case} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${_case}.sh)
  set_tests_properties(e2e_${_case} PROPERTIES FIXTURES_REQUIRED e2e_prefix ENVIRONMENT "${_e2e_env}"
                       TIMEOUT 240 RUN_SERIAL TRUE LABELS e2e)
endforeach()
