# The test harness itself, where several test runs share one machine: each run's xvfb_start
# gets a display that its own Xvfb serves.
add_test(NAME harness_xvfb_displays COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/harness/xvfb_displays.sh)
set_tests_properties(harness_xvfb_displays PROPERTIES TIMEOUT 120 LABELS harness)
