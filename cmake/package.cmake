# The Linux package (./run --package, or cpack -G DEB in the build folder): ringfall_<version>_amd64.deb
# with the game in /usr/games, its assets and icon atlas in /usr/share/ringfall, a desktop entry and
# an icon. The game finds ../share/ringfall/assets beside its own folder, so an unpacked package
# plays where it lies; saves go to the XDG data folder as for a build from source.

install(TARGETS ringfall RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/ringfall/assets)
if(TARGET rf_icon_atlas)
  install(FILES ${RINGFALL_ICON_DIR}/atlas.png ${RINGFALL_ICON_DIR}/atlas.txt ${RINGFALL_ICON_DIR}/credits.txt
    DESTINATION share/ringfall/icons OPTIONAL)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/tools/package/ringfall.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/tools/package/ringfall.svg DESTINATION share/icons/hicolor/scalable/apps)
find_program(RINGFALL_RSVG rsvg-convert)
if(RINGFALL_RSVG)
  set(icon_png ${CMAKE_BINARY_DIR}/package/ringfall.png)
  add_custom_command(OUTPUT ${icon_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND ${RINGFALL_RSVG} -w 256 -h 256 ${CMAKE_SOURCE_DIR}/tools/package/ringfall.svg -o ${icon_png}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/package/ringfall.svg VERBATIM)
  add_custom_target(rf_package_icon ALL DEPENDS ${icon_png})
  install(FILES ${icon_png} DESTINATION share/icons/hicolor/256x256/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D action game: a survival run against rings of monsters, and wave battles")
set(CPACK_PACKAGE_CONTACT "ringfall developers <ringfall@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found through fontconfig at run time, so no shared library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
