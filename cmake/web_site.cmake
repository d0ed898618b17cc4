# cmake -DSITE=DIR -DSOURCE=web/ -DDATA_NAMES=a,b -P web_site.cmake
# Writes the site's index.html (the sizes the loading bar counts: the code
# and the data files) and sw.js (every file of the site, and a cache name
# made from their content), from the templates in SOURCE.
string(REPLACE "," ";" DATA_NAMES "${DATA_NAMES}")
set(CODE_NAMES glimmox.js glimmox.wasm)
set(sizes)
foreach(name ${CODE_NAMES} ${DATA_NAMES})
  file(SIZE ${SITE}/${name} size)
  list(APPEND sizes "\"${name}\": ${size}")
endforeach()
list(JOIN sizes ", " sizes)
set(WEB_SIZES_JS "{${sizes}}")
list(TRANSFORM DATA_NAMES REPLACE "(.+)" "'\\1'" OUTPUT_VARIABLE names)
list(JOIN names ", " WEB_DATA_NAMES_JS)
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)

# Every file but the worker itself, in a fixed order; the content id covers
# their names and bytes.
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests)
foreach(name ${files})
  file(SHA256 ${SITE}/${name} digest)
  list(APPEND digests "${name}=${digest}")
endforeach()
string(SHA256 content "${digests}")
string(SUBSTRING ${content} 0 16 WEB_CONTENT_ID)
list(TRANSFORM files REPLACE "(.+)" "'\\1'" OUTPUT_VARIABLE quoted)
list(JOIN quoted ", " WEB_FILES_JS)
configure_file(${SOURCE}/sw.js ${SITE}/sw.js @ONLY)
