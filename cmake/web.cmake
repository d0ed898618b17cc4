# The browser edition: the emulated PC, the magazine and the app compiled to
# WebAssembly with the web platform, into a static site folder:
#   index.html, glimmox.js, glimmox.wasm and the data files (the article
#   file, the module and the gallery store) under the names the program
#   opens. The page fetches the data behind the code and starts the magazine
#   without it: a lookup of a file still on its way waits for it.
# The content tools run on the build machine, so their outputs (generated
# sources, data files) come from a native build: GLIMMOX_NATIVE_DIR.
set(GLIMMOX_NATIVE_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH "Native build that made the generated sources and data")
set(GLIMMOX_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build-web/deps/prefix CACHE PATH "libxmp built for WebAssembly")
set(GLIMMOX_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the site goes")

set(NATIVE_GEN ${GLIMMOX_NATIVE_DIR}/generated)
foreach(needed ${NATIVE_GEN}/default_font.cpp ${GLIMMOX_NATIVE_DIR}/GLIMMOX1.DAT ${GLIMMOX_NATIVE_DIR}/GLIMMOX1.S3M
    ${GLIMMOX_NATIVE_DIR}/tools/mkgallery ${GLIMMOX_WEB_PREFIX}/lib/libxmp.a)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "web build: ${needed} is missing; build natively first (cmake -S . -B build && "
      "cmake --build build) and run scripts/web-deps, or use scripts/bootstrap web")
  endif()
endforeach()
file(GLOB WEB_GENERATED_SOURCES CONFIGURE_DEPENDS ${NATIVE_GEN}/screens/*.cpp)

# No PNG files in a browser: app/web_absent.cpp answers for png_file.cpp.
include(${CMAKE_SOURCE_DIR}/cmake/sources.cmake)
glimmox_folder_sources(WEB_PLATFORM_SOURCES platform/web)
set(WEB_SOURCES ${PC_SOURCES} ${MAGAZINE_SOURCES} ${APP_SOURCES} ${APP_MAIN} ${APP_WEB_ABSENT} ${WEB_PLATFORM_SOURCES}
  ${NATIVE_GEN}/default_font.cpp ${WEB_GENERATED_SOURCES})
list(REMOVE_ITEM WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/pc/png_file.cpp)

# nlohmann's headers without the rest of /usr/include, which is not the
# target's.
set(WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${WEB_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
set(WEB_JS_LIBRARIES ${WEB_DIR}/web_library.js ${WEB_DIR}/web_audio.js ${WEB_DIR}/web_files.js)
set(WEB_PRE_JS ${CMAKE_SOURCE_DIR}/web/page.js)
set(WEB_EXTERN_PRE_JS ${WEB_DIR}/web_node.js)

# The data, in the site under the names the program opens, in the order the
# page fetches them. The gallery store is what mkgallery appends to a
# program file, here appended to nothing.
set(WEB_DATA_NAMES GLIMMOX1.S3M GLIMMOX1.DAT GLIMMOX1.GAL)
list(TRANSFORM WEB_DATA_NAMES PREPEND ${GLIMMOX_SITE_DIR}/ OUTPUT_VARIABLE WEB_DATA_FILES)
file(GLOB GALLERY_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/gallery/*.pic)
add_custom_command(OUTPUT ${WEB_DATA_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMOX_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${GLIMMOX_NATIVE_DIR}/GLIMMOX1.DAT ${GLIMMOX_NATIVE_DIR}/GLIMMOX1.S3M ${GLIMMOX_SITE_DIR}
  COMMAND ${GLIMMOX_NATIVE_DIR}/tools/mkgallery /dev/null ${GLIMMOX_SITE_DIR}/GLIMMOX1.GAL ${CMAKE_SOURCE_DIR}/content/gallery
  DEPENDS ${GLIMMOX_NATIVE_DIR}/GLIMMOX1.DAT ${GLIMMOX_NATIVE_DIR}/GLIMMOX1.S3M ${GALLERY_PICTURES}
  COMMENT "Gathering the site's data")

add_executable(glimmox ${WEB_SOURCES})
target_include_directories(glimmox PRIVATE ${CMAKE_SOURCE_DIR}/src ${GLIMMOX_WEB_PREFIX}/include ${WEB_JSON_INCLUDE})
target_compile_definitions(glimmox PRIVATE GLIMMOX_VERSION="${PROJECT_VERSION}" GLIMMOX_GALLERY_FILE="GLIMMOX1.GAL")
# xmp.h includes <emscripten.h> inside its extern "C" block: included first,
# its guard keeps it out of there.
target_compile_options(glimmox PRIVATE -O2 -include emscripten.h)
set_target_properties(glimmox PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GLIMMOX_SITE_DIR}
  LINK_DEPENDS "${WEB_JS_LIBRARIES};${WEB_PRE_JS};${WEB_EXTERN_PRE_JS}")

# Asyncify lets the magazine's waits return to the browser; the mixer, the
# loaders and the string and formatting code never wait and stay as they are.
set(WEB_ASYNCIFY_REMOVE "xmp_*,libxmp_*,hio_*,*_load,*_test,operator new*,*printf*,std::__2::basic_string*")
set(WEB_LINK_OPTIONS
  -O2
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[glimmox_web_wait,glimmox_web_await_file,glimmox_web_halt]"
  "-sASYNCIFY_REMOVE=[${WEB_ASYNCIFY_REMOVE}]"
  -sENVIRONMENT=web,node
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16MB
  -sFILESYSTEM=0
  # binaryen folds every function with one caller into it: main grew to 22 KB
  # with code the first frame never runs, and the browser compiles a
  # function whole on its first call, on the page's thread.
  "-sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=200"
  "SHELL:--pre-js ${WEB_PRE_JS}")
foreach(library ${WEB_JS_LIBRARIES})
  list(APPEND WEB_LINK_OPTIONS "SHELL:--js-library ${library}")
endforeach()
foreach(script ${WEB_EXTERN_PRE_JS})
  list(APPEND WEB_LINK_OPTIONS "SHELL:--extern-pre-js ${script}")
endforeach()
target_link_options(glimmox PRIVATE ${WEB_LINK_OPTIONS})
target_link_libraries(glimmox PRIVATE ${GLIMMOX_WEB_PREFIX}/lib/libxmp.a)

# The single data package of earlier builds would be served and counted.
file(REMOVE ${GLIMMOX_SITE_DIR}/glimmox.data)

# Installable: the manifest and its icons, drawn from the menu's gem as the
# desktop's are.
include(${CMAKE_SOURCE_DIR}/cmake/icon_region.cmake)
set(WEB_ICONS)
foreach(size 192 512)
  set(icon ${GLIMMOX_SITE_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMOX_SITE_DIR}
    COMMAND ${GLIMMOX_NATIVE_DIR}/tools/mkicon ${CMAKE_SOURCE_DIR}/content/screens/menu.pic ${GLIMMOX_ICON_REGION}
      ${size} ${icon}
    DEPENDS ${GLIMMOX_NATIVE_DIR}/tools/mkicon ${CMAKE_SOURCE_DIR}/content/screens/menu.pic
    COMMENT "Drawing the site's ${size} x ${size} icon")
  list(APPEND WEB_ICONS ${icon})
endforeach()
add_custom_command(OUTPUT ${GLIMMOX_SITE_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${GLIMMOX_SITE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)

# Last, once every other file is in place: index.html with the files' sizes
# for its loading bar, and the service worker with the list of files and a
# cache named by their content.
list(JOIN WEB_DATA_NAMES , WEB_DATA_LIST)
add_custom_command(OUTPUT ${GLIMMOX_SITE_DIR}/index.html ${GLIMMOX_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${GLIMMOX_SITE_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}/web
    -DDATA_NAMES=${WEB_DATA_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS glimmox ${WEB_DATA_FILES} ${WEB_ICONS} ${GLIMMOX_SITE_DIR}/manifest.webmanifest
    ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Writing the site's page and service worker")
add_custom_target(site ALL DEPENDS ${GLIMMOX_SITE_DIR}/index.html ${GLIMMOX_SITE_DIR}/sw.js)
