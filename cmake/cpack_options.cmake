# Read by CPack once per generator (CPACK_PROJECT_CONFIG_FILE): what each package holds.
if(CPACK_GENERATOR STREQUAL "TGZ")
  # The portable game folder alone: "Fizzmarsh/" at the top of the archive, nothing else.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL portable)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_ARCHIVE_FILE_NAME "fizzmarsh-${CPACK_PACKAGE_VERSION}-portable")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # The system install under /usr, everything but the portable folder.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL OFF)
endif()
