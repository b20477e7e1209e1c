# Makes ${VARNELO_PAYLOAD_DIR}/payload.zip (target payload_archive).
set(VARNELO_PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payload)
file(MAKE_DIRECTORY ${VARNELO_PAYLOAD_DIR}/files)
add_custom_command(OUTPUT ${VARNELO_PAYLOAD_DIR}/payload.zip
  COMMAND ${CMAKE_COMMAND} -E echo placeholder > ${VARNELO_PAYLOAD_DIR}/files/placeholder.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${VARNELO_PAYLOAD_DIR}/files ${CMAKE_COMMAND} -E tar cf ../payload.zip --format=zip placeholder.txt
  VERBATIM)
add_custom_target(payload_archive DEPENDS ${VARNELO_PAYLOAD_DIR}/payload.zip)
