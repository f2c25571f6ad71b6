# Gathers the browser build's preloaded files into OUT/files (run with cmake -P by cmake/web.cmake):
# SRC (the assets folder) as assets/, the icon atlas of ICONS (when it was built) as icons/ and the
# font cut by font_subset.py (OUT/fonts) as fonts/. Touches OUT/stamp.
file(REMOVE_RECURSE ${OUT}/files)
file(COPY ${SRC}/ DESTINATION ${OUT}/files/assets)
foreach(f atlas.png atlas.txt credits.txt)
  if(EXISTS ${ICONS}/${f})
    file(COPY ${ICONS}/${f} DESTINATION ${OUT}/files/icons)
  endif()
endforeach()
file(COPY ${OUT}/fonts/cjk_subset.ttf DESTINATION ${OUT}/files/fonts)
file(TOUCH ${OUT}/stamp)
