# Makes ${VARNELO_PAYLOAD_DIR}/payload.zip (target payload_archive): the product's files,
# six top-level deflated entries with code-page-936 names. Without VARNELO_PRODUCT_DIR the
# product is the sample under resources/sample, built with the same cross compiler.
# The packed files are also written to ${VARNELO_PAYLOAD_DIR}/files, under their names in
# the archive, so that tests can compare what an install unpacks.
include(ExternalProject)

set(VARNELO_PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payload CACHE INTERNAL "where the payload archive is made")
file(MAKE_DIRECTORY ${VARNELO_PAYLOAD_DIR}/files)

# The packer runs on the build machine, so it is a project of its own for the host compiler.
set(_packer_dir ${CMAKE_BINARY_DIR}/tools/payload_packer)
set(VARNELO_PACK_ZIP ${_packer_dir}/varnelo_pack_zip CACHE INTERNAL "the host tool that makes ZIP archives")
ExternalProject_Add(payload_packer
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/payload_packer
  BINARY_DIR ${_packer_dir}
  CMAKE_ARGS -DVARNELO_ZLIB_DIR=${VARNELO_ZLIB_DIR} -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${VARNELO_PACK_ZIP})

set(_product_name "Varnelo收款播报")

if(VARNELO_PRODUCT_DIR)
  file(GLOB _product_files CONFIGURE_DEPENDS LIST_DIRECTORIES true "${VARNELO_PRODUCT_DIR}/*")
  set(_entries "")
  set(_depends "")
  foreach(_file IN LISTS _product_files)
    get_filename_component(_name "${_file}" NAME)
    if(IS_DIRECTORY "${_file}")
      message(FATAL_ERROR "VARNELO_PRODUCT_DIR: the payload holds top-level files only, not the folder ${_name}")
    endif()
    list(APPEND _entries "${_name}=${_file}")
    list(APPEND _depends "${_file}")
  endforeach()
  foreach(_needed "${_product_name}.exe" "Uninstall.exe" "sql.db")
    if(NOT EXISTS "${VARNELO_PRODUCT_DIR}/${_needed}")
      message(FATAL_ERROR "VARNELO_PRODUCT_DIR has no ${_needed}")
    endif()
  endforeach()
  set(_pack_options "")
else()
  set(_sample ${CMAKE_CURRENT_SOURCE_DIR}/sample)
  add_executable(payload_sample_product WIN32 ${_sample}/product_main.cpp ${_sample}/product.rc)
  add_executable(payload_sample_uninstaller WIN32 ${_sample}/uninstaller_main.cpp)
  foreach(_t payload_sample_product payload_sample_uninstaller)
    varnelo_target(${_t})
    target_link_options(${_t} PRIVATE -s)
    set_target_properties(${_t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VARNELO_PAYLOAD_DIR}/bin)
  endforeach()
  target_include_directories(payload_sample_product PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

  # voice.dat is generated, sized so that the archive comes to the 7,260,490 bytes of the
  # real product's archive; one fixed time stamp keeps the archive the same from build to build.
  set(_entries
    "sql.db=${_sample}/sql.db"
    "config.ini=${_sample}/config.ini"
    "使用说明.txt=${_sample}/usage.txt"
    "voice.dat=@fill"
    "Uninstall.exe=$<TARGET_FILE:payload_sample_uninstaller>"
    "${_product_name}.exe=$<TARGET_FILE:payload_sample_product>")
  set(_depends payload_sample_product payload_sample_uninstaller ${_sample}/sql.db ${_sample}/config.ini
      ${_sample}/usage.txt)
  set(_pack_options --size 7260490 --date "2024-05-20 09:30:00")
endif()

add_custom_command(OUTPUT ${VARNELO_PAYLOAD_DIR}/payload.zip
  COMMAND ${VARNELO_PACK_ZIP} --out ${VARNELO_PAYLOAD_DIR}/payload.zip --copy-to ${VARNELO_PAYLOAD_DIR}/files
          ${_pack_options} ${_entries}
  DEPENDS ${VARNELO_PACK_ZIP} payload_packer ${_depends}
  COMMENT "Packing the payload archive"
  VERBATIM)
add_custom_target(payload_archive DEPENDS ${VARNELO_PAYLOAD_DIR}/payload.zip)
