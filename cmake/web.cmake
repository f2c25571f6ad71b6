# The browser build (included by the top CMakeLists.txt when configured with emcmake; scripts/web.sh
# does that with the libraries it built from Debian's sources in build-web/deps). It makes, in the
# build folder:
#   ringfall.html  the page (src/platform/web/ringfall.html)
#   ringfall.js, ringfall.wasm  the game
#   ringfall.data  the preloaded files: /assets, /icons (the atlas) and /fonts (the font cut down to
#                  the characters the game's texts use, instead of fontconfig)

set(web_src ${CMAKE_SOURCE_DIR}/src/platform/web)
file(GLOB web_srcs CONFIGURE_DEPENDS ${web_src}/*.cpp)
target_sources(rf_platform PRIVATE ${web_srcs})

# ---- the font: WenQuanYi Micro Hei (as the desktop build finds it) cut to the game's characters ----
# Debian's python3 holds fontTools (python3-fonttools); another python3 on the PATH may not.
find_program(RINGFALL_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT RINGFALL_FONT_PYTHON)
  find_program(RINGFALL_FONT_PYTHON NAMES python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endif()
if(NOT RINGFALL_CJK_FONT)
  execute_process(COMMAND fc-match -f "%{file}" "WenQuanYi Micro Hei" OUTPUT_VARIABLE found_font
    RESULT_VARIABLE fc_result ERROR_QUIET)
  if(NOT fc_result EQUAL 0 OR NOT found_font MATCHES "[Ww][Qq][Yy]|[Mm]icro")
    message(FATAL_ERROR "no 'WenQuanYi Micro Hei' font found (fc-match): install fonts-wqy-microhei")
  endif()
  set(RINGFALL_CJK_FONT ${found_font} CACHE FILEPATH "The CJK font the browser build cuts its glyphs from")
endif()

set(web_data ${CMAKE_BINARY_DIR}/web_data)  # what ringfall.data holds, as the page sees it
file(GLOB_RECURSE text_tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/text/*.txt
  ${CMAKE_SOURCE_DIR}/assets/tables/*.json)
file(GLOB_RECURSE code_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp)
add_custom_command(
  OUTPUT ${web_data}/fonts/cjk_subset.ttf
  COMMAND ${RINGFALL_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/font_subset.py --font ${RINGFALL_CJK_FONT}
    --assets ${CMAKE_SOURCE_DIR}/assets --sources ${CMAKE_SOURCE_DIR}/src --out ${web_data}/fonts/cjk_subset.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/font_subset.py ${text_tables} ${code_texts}
  COMMENT "Cutting the CJK font to the game's characters"
  VERBATIM)
target_compile_definitions(rf_sdl PRIVATE RINGFALL_BUNDLED_FONT="/fonts/cjk_subset.ttf")

# ---- the preloaded files ----
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(icon_stamp "")
if(TARGET rf_icon_atlas)
  set(icon_stamp ${RINGFALL_ICON_DIR}/atlas.stamp)
endif()
add_custom_command(
  OUTPUT ${web_data}/stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets -DICONS=${RINGFALL_ICON_DIR} -DOUT=${web_data}
    -P ${CMAKE_SOURCE_DIR}/tools/web/stage_data.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/stage_data.cmake ${asset_files} ${icon_stamp}
    ${web_data}/fonts/cjk_subset.ttf
  COMMENT "Gathering the page's preloaded files"
  VERBATIM)
add_custom_target(rf_web_data DEPENDS ${web_data}/stamp)
if(TARGET rf_icon_atlas)
  add_dependencies(rf_web_data rf_icon_atlas)
endif()

# ---- the game and its page ----
function(ringfall_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web_data}/stamp;${web_src}/web_page.js")
  add_dependencies(${target} rf_web_data)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sTOTAL_STACK=8388608
    -sFORCE_FILESYSTEM=1
    -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    # What SDL2's browser audio and timers call in emscripten's library (its own port links them too).
    # (a file: the shell would take the names' '$' for its own)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_src}/library_funcs.json
    "SHELL:--pre-js ${web_src}/web_page.js"
    "SHELL:--preload-file ${web_data}/files@/")
endfunction()
ringfall_web_program(ringfall)
add_custom_command(TARGET ringfall POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_src}/ringfall.html ${CMAKE_BINARY_DIR}/ringfall.html
  VERBATIM)

# The survival peak scene drawn frame by frame (bench/peak_frame.cpp), as the desktop build has it.
add_executable(ringfall_peak_frame ${CMAKE_SOURCE_DIR}/bench/peak_frame.cpp ${CMAKE_SOURCE_DIR}/bench/peak_scene.cpp)
target_link_libraries(ringfall_peak_frame PRIVATE rf_app)
set_target_properties(ringfall_peak_frame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
ringfall_web_program(ringfall_peak_frame)
add_custom_command(TARGET ringfall_peak_frame POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/bench/peak_frame.html
    ${CMAKE_BINARY_DIR}/ringfall_peak_frame.html
  VERBATIM)
