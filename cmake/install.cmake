# Installing and packaging the game, in its two layouts.
#
# The system install (cmake --install build --prefix P; the .deb with P = /usr), updated by
# the package manager:
#   P/bin/fizzmarsh, fizzsim, fizzserver
#   P/share/fizzmarsh/         gfx/, levels/, the fonts, version.txt (read-only; the programs
#                              find it as ../share/fizzmarsh from their own folder)
#   P/lib/fizzmarsh/update/update
#                              the updater, which refuses a folder under /usr or one it
#                              cannot write. The game starts "update/update" from its asset
#                              folder and the updater starts "fizzmarsh" from the folder above
#                              its own, so each finds the other through a link:
#                              share/fizzmarsh/update/update -> lib/fizzmarsh/update/update
#                              and lib/fizzmarsh/fizzmarsh -> bin/fizzmarsh. The folder has
#                              no version.txt, so even a writable prefix is never updated.
#   P/share/applications/, icons/hicolor/, metainfo/, mime/packages/, man/man1, man/man6
#
# The portable game folder (component "portable", not part of the plain install; the TGZ
# archive): "Fizzmarsh/" holding exactly what an update archive carries under
# "Fizzmarsh_/game/": fizzmarsh, gfx/, levels/, the fonts, version.txt, update/update and
# update/update.pub. It updates itself.

set(FIZZ_APP_ID net.fizzmarsh.Fizzmarsh)
set(FIZZ_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(FIZZ_PACKAGING_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# ---- what both layouts carry: the asset folder as the build lays it out ----
set(FIZZ_FONT_FILES)
foreach(font Quicksand-Light.ttf DejaVuSans.ttf)
  list(APPEND FIZZ_FONT_FILES ${FIZZ_ASSET_DIR}/${font})
endforeach()

function(fizz_install_assets destination)
  install(DIRECTORY ${FIZZ_ASSET_DIR}/gfx ${FIZZ_ASSET_DIR}/levels DESTINATION ${destination} ${ARGN}
    PATTERN ".assetgen-stamp" EXCLUDE
    PATTERN ".gitkeep" EXCLUDE)
  install(FILES ${FIZZ_ASSET_DIR}/version.txt DESTINATION ${destination} ${ARGN})
  install(FILES ${FIZZ_FONT_FILES} DESTINATION ${destination} OPTIONAL ${ARGN})
endfunction()

# ---- the system install ----
install(TARGETS fizzmarsh fizzsim fizzserver RUNTIME DESTINATION bin)
fizz_install_assets(share/fizzmarsh)
install(TARGETS update RUNTIME DESTINATION lib/fizzmarsh/update)

set(FIZZ_LINKS ${CMAKE_CURRENT_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${FIZZ_LINKS}/share-update ${FIZZ_LINKS}/lib)
file(CREATE_LINK ../../../lib/fizzmarsh/update/update ${FIZZ_LINKS}/share-update/update SYMBOLIC)
file(CREATE_LINK ../../bin/fizzmarsh ${FIZZ_LINKS}/lib/fizzmarsh SYMBOLIC)
install(FILES ${FIZZ_LINKS}/share-update/update DESTINATION share/fizzmarsh/update)
install(FILES ${FIZZ_LINKS}/lib/fizzmarsh DESTINATION lib/fizzmarsh)

# Desktop integration.
configure_file(${FIZZ_PACKAGING}/${FIZZ_APP_ID}.metainfo.xml.in ${FIZZ_PACKAGING_OUT}/${FIZZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${FIZZ_PACKAGING}/${FIZZ_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${FIZZ_PACKAGING_OUT}/${FIZZ_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${FIZZ_PACKAGING}/${FIZZ_APP_ID}.mime.xml DESTINATION share/mime/packages RENAME ${FIZZ_APP_ID}.xml)

# The icon at every hicolor size and as SVG, drawn by the asset generator.
if(TARGET assetgen)
  set(FIZZ_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(FIZZ_ICON_STAMP ${FIZZ_ICON_DIR}/.assetgen-stamp)
  add_custom_command(OUTPUT ${FIZZ_ICON_STAMP}
    COMMAND assetgen --icons ${FIZZ_ICON_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${FIZZ_ICON_STAMP}
    DEPENDS assetgen
    COMMENT "Drawing the application icon")
  add_custom_target(fizzicons ALL DEPENDS ${FIZZ_ICON_STAMP})
  install(DIRECTORY ${FIZZ_ICON_DIR}/hicolor DESTINATION share/icons PATTERN ".assetgen-stamp" EXCLUDE)
else()
  message(STATUS "No asset generator: the install carries no application icon")
endif()

# One short page for each program, compressed as the system's pages are (-n: no name or time
# in the file, so the same page always gives the same bytes).
find_program(FIZZ_GZIP gzip REQUIRED)
foreach(page fizzmarsh.6 fizzsim.1 fizzserver.1 fizzmarsh-update.1)
  configure_file(${FIZZ_PACKAGING}/man/${page}.in ${FIZZ_PACKAGING_OUT}/man/${page} @ONLY)
  execute_process(COMMAND ${FIZZ_GZIP} -9nkf ${FIZZ_PACKAGING_OUT}/man/${page} COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${FIZZ_PACKAGING_OUT}/man/${page}.gz DESTINATION share/man/man${section})
endforeach()

# ---- the portable game folder ----
set(FIZZ_PORTABLE COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS fizzmarsh RUNTIME DESTINATION Fizzmarsh ${FIZZ_PORTABLE})
fizz_install_assets(Fizzmarsh ${FIZZ_PORTABLE})
install(TARGETS update RUNTIME DESTINATION Fizzmarsh/update ${FIZZ_PORTABLE})
install(FILES ${FIZZ_ASSET_DIR}/update/update.pub DESTINATION Fizzmarsh/update OPTIONAL ${FIZZ_PORTABLE})

# ---- CPack: the .deb (the system install under /usr) and the portable TGZ ----
set(CPACK_PACKAGE_NAME fizzmarsh)
set(CPACK_PACKAGE_VENDOR "Fizzmarsh")
set(CPACK_PACKAGE_VERSION ${FIZZ_GAME_VERSION})
set(CPACK_PACKAGE_CONTACT "Fizzmarsh developers <games@fizzmarsh.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzles with streams of coloured dots")
set(CPACK_PACKAGE_DESCRIPTION
  "Streams of coloured dots pour from spouts and bounce over blocks, fans, magnets, pistons
and arms; buttons and logic boxes joined by wires switch the machines. A campaign of thirty
levels, a map editor, a catalogue of player levels and the level server that holds it.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://levels.fizzmarsh.net/")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Players get the programs without their debugging sections.
set(CPACK_STRIP_FILES ON)
# The per-generator choices (which install, under which prefix) are made when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_options.cmake)
include(CPack)

# ---- tests of the release: the command lines, the validators, the packages, the soak ----
if(FIZZ_TESTS)
  set(FIZZ_RELEASE_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/release)
  set(FIZZ_QUIET_ENV "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;FIZZMARSH_SERVER=http://127.0.0.1:9/")
  add_test(NAME release_command_lines
    COMMAND ${CMAKE_COMMAND} -DFIZZMARSH=$<TARGET_FILE:fizzmarsh> -DFIZZSIM=$<TARGET_FILE:fizzsim>
      -DFIZZSERVER=$<TARGET_FILE:fizzserver> -DUPDATE=$<TARGET_FILE:update> -DVERSION=${FIZZ_GAME_VERSION}
      -DLEVEL=${CMAKE_CURRENT_SOURCE_DIR}/tests/data/button_goal.physm
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/release-command-lines
      -P ${FIZZ_RELEASE_TESTS}/command_line.cmake)
  set_tests_properties(release_command_lines PROPERTIES TIMEOUT 120 ENVIRONMENT "${FIZZ_QUIET_ENV}")

  add_test(NAME release_desktop_file_validates
    COMMAND bash ${FIZZ_RELEASE_TESTS}/validate.sh desktop-file-validate ${FIZZ_PACKAGING}/${FIZZ_APP_ID}.desktop)
  add_test(NAME release_metainfo_validates
    COMMAND bash ${FIZZ_RELEASE_TESTS}/validate.sh appstreamcli validate --no-net
      ${FIZZ_PACKAGING_OUT}/${FIZZ_APP_ID}.metainfo.xml)
  set_tests_properties(release_desktop_file_validates release_metainfo_validates PROPERTIES SKIP_RETURN_CODE 77)

  # The system install, the .deb unpacked with dpkg -x and the portable archive, each
  # started from where it landed. Sanitizer builds are not what anyone packages.
  if(NOT SANITIZE)
    add_test(NAME release_install_and_packages
      COMMAND bash ${FIZZ_RELEASE_TESTS}/packages.sh ${CMAKE_CURRENT_BINARY_DIR} ${FIZZ_GAME_VERSION}
        ${CMAKE_CURRENT_BINARY_DIR}/release-packages)
    set_tests_properties(release_install_and_packages PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE
      SKIP_RETURN_CODE 77 ENVIRONMENT "${FIZZ_QUIET_ENV}")
  endif()

  # Every shipped level for 2000 frames under the sanitizers, nothing reported. The soak runs
  # one level per processor itself, so it has the machine to itself.
  if(SANITIZE)
    add_test(NAME soak_every_shipped_level
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/soak.sh 2000 $<TARGET_FILE:fizzsim>)
    set_tests_properties(soak_every_shipped_level PROPERTIES TIMEOUT 3000 RUN_SERIAL TRUE
      ENVIRONMENT "${FIZZ_QUIET_ENV}")
  endif()
endif()
