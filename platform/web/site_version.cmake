# The service worker of a built site: cmake -DSITE=dir -DTEMPLATE=sw.js -P site_version.cmake
# Its cache is named by a hash of every file of the site, so each build that
# changes any of them brings a new worker and a new cache.
file(GLOB files RELATIVE ${SITE} ${SITE}/*.html ${SITE}/*.js ${SITE}/*.css ${SITE}/*.wasm ${SITE}/*.data
     ${SITE}/*.webmanifest ${SITE}/icons/*.png)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(sums "")
set(icons "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND sums "${f} ${sum}\n")
  if(f MATCHES "^icons/")
    list(APPEND icons "'${f}'")
  endif()
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
list(JOIN icons ", " SITE_ICONS)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
