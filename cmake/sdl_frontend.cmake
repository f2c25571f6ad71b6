# Build steps of the SDL frontend (included inside the RINGFALL_SDL block, after rf_sdl exists).
#
# The icon atlas: tools/icons/build_atlas.py fetches the Game Icons npm package into the build
# folder, renders the icons named in assets/icons.txt with rsvg-convert and packs them into
# <build>/icons/atlas.png with its index atlas.txt and the credit line credits.txt. Without npm or
# the network the step still succeeds (its stamp says why) and the game draws shapes instead.

find_program(RINGFALL_PYTHON3 python3)
set(RINGFALL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(RINGFALL_ICON_LIST ${CMAKE_SOURCE_DIR}/assets/icons.txt)
set(RINGFALL_ICON_SCRIPT ${CMAKE_SOURCE_DIR}/tools/icons/build_atlas.py)

if(RINGFALL_PYTHON3 AND EXISTS ${RINGFALL_ICON_LIST})
  add_custom_command(
    OUTPUT ${RINGFALL_ICON_DIR}/atlas.stamp
    BYPRODUCTS ${RINGFALL_ICON_DIR}/atlas.png ${RINGFALL_ICON_DIR}/atlas.txt ${RINGFALL_ICON_DIR}/credits.txt
    COMMAND ${RINGFALL_PYTHON3} ${RINGFALL_ICON_SCRIPT} --list ${RINGFALL_ICON_LIST} --out ${RINGFALL_ICON_DIR}
    DEPENDS ${RINGFALL_ICON_SCRIPT} ${RINGFALL_ICON_LIST}
    COMMENT "Building the icon atlas"
    VERBATIM)
  add_custom_target(rf_icon_atlas ALL DEPENDS ${RINGFALL_ICON_DIR}/atlas.stamp)
  add_dependencies(rf_sdl rf_icon_atlas)
else()
  message(WARNING "python3 or assets/icons.txt missing: the game draws shapes instead of icons")
endif()

# The frontend looks here first, then next to the executable (icons/ or the executable's folder).
# The browser build preloads the atlas into the page's /icons.
if(EMSCRIPTEN)
  target_compile_definitions(rf_sdl PRIVATE RINGFALL_ICON_ATLAS_DIR="/icons")
else()
  target_compile_definitions(rf_sdl PRIVATE RINGFALL_ICON_ATLAS_DIR="${RINGFALL_ICON_DIR}")
endif()
