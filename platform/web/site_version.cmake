# The generated files of a built site:
#   cmake -DSITE=dir -DSOURCE=platform/web "-DFILES=a;b;..." -P site_version.cmake
# page.js gets the sizes of the files it downloads itself; sw.js gets every
# file of the site (FILES) with its SHA-256, and its cache is named by a hash
# of all of them, so each build that changes any file brings a new worker and
# a new cache, and the worker keeps only files of its own build.
set(SITE_SIZES "")
foreach(f delvaron.js delvaron.wasm delvaron.data)
  file(SIZE ${SITE}/${f} size)
  list(APPEND SITE_SIZES "'${f}': ${size}")
endforeach()
list(JOIN SITE_SIZES ", " SITE_SIZES)
configure_file(${SOURCE}/page.js ${SITE}/page.js @ONLY)

list(SORT FILES)
set(sums "")
set(entries "")
foreach(f ${FILES})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site has no ${f}")
  endif()
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND sums "${f} ${sum}\n")
  list(APPEND entries "  ['${f}', '${sum}']")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
list(JOIN entries ",\n" SITE_FILES)
configure_file(${SOURCE}/sw.js ${SITE}/sw.js @ONLY)
