# The page's own files beside what emscripten writes: the scripts, the manifest and the icons of
# web/ copied into the site folder, then the service worker (web/sw.js) written there with the list
# of every file the folder holds and a version made from their contents, so each build's worker
# keeps a cache of its own. Run by cmake -P after the page is linked:
#   cmake -DWEB_DIR=<source>/web -DSITE_DIR=<site> -P site_files.cmake
if(NOT WEB_DIR OR NOT SITE_DIR)
  message(FATAL_ERROR "site_files.cmake needs WEB_DIR and SITE_DIR")
endif()

# index.html is the page's shell and sw.js the worker's template: both are written otherwise; the
# loader goes into index.html and the VGA look into the game's code.
file(GLOB page_files RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
foreach(f ${page_files})
  if(NOT f MATCHES "^(index\\.html|sw\\.js|loader\\.js|vga_look\\.js)$" AND NOT IS_DIRECTORY ${WEB_DIR}/${f})
    configure_file(${WEB_DIR}/${f} ${SITE_DIR}/${f} COPYONLY)
  endif()
endforeach()

file(GLOB site_files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(SORT site_files)
set(listed "")
set(hashes "")
foreach(f ${site_files})
  if(f STREQUAL "sw.js" OR IS_DIRECTORY ${SITE_DIR}/${f})
    continue()
  endif()
  file(SHA256 ${SITE_DIR}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SHIFTFIGHT_SITE_VERSION)
set(SHIFTFIGHT_SITE_FILES "${listed}")
configure_file(${WEB_DIR}/sw.js ${SITE_DIR}/sw.js @ONLY)
