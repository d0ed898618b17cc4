# The picture tools and the pictures they make: every content/screens/*.pic
# is crunched into a C++ constant; content/reader/frame.pic becomes the raw
# reader frame image.
add_library(picture_tools STATIC
  ${CMAKE_SOURCE_DIR}/tools/pictures/picture.cpp
  ${CMAKE_SOURCE_DIR}/tools/pictures/encoder.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/cp437.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/file_io.cpp)
target_include_directories(picture_tools PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)

add_executable(crunch ${CMAKE_SOURCE_DIR}/tools/crunch.cpp)
target_link_libraries(crunch PRIVATE picture_tools)
add_executable(rawscreen ${CMAKE_SOURCE_DIR}/tools/rawscreen.cpp)
target_link_libraries(rawscreen PRIVATE picture_tools)
set_target_properties(crunch rawscreen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(MAKE_DIRECTORY ${GEN_DIR}/screens)
set(GLIMMOX_SCREEN_SOURCES "")
file(GLOB SCREEN_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/screens/*.pic)
foreach(pic ${SCREEN_PICTURES})
  get_filename_component(stem ${pic} NAME_WE)
  set(out ${GEN_DIR}/screens/${stem}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND crunch ${pic} ${out}
    DEPENDS crunch ${pic}
    COMMENT "Crunching ${stem}")
  list(APPEND GLIMMOX_SCREEN_SOURCES ${out})
endforeach()

file(GLOB READER_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/reader/*.pic)
foreach(pic ${READER_PICTURES})
  get_filename_component(stem ${pic} NAME_WE)
  set(out ${GEN_DIR}/screens/reader_${stem}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND rawscreen ${pic} ${out} --cpp
    DEPENDS rawscreen ${pic}
    COMMENT "Building the reader frame")
  list(APPEND GLIMMOX_SCREEN_SOURCES ${out})
endforeach()

# The artist's preview: a picture source drawn to PNG as the adapter shows it.
# Its drawing also makes the icons the install carries (mkicon).
add_library(picture_preview STATIC
  ${CMAKE_SOURCE_DIR}/tools/pictures/preview.cpp
  ${CMAKE_SOURCE_DIR}/tools/font/psf.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/render.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/png_file.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/vga_tables.cpp)
target_link_libraries(picture_preview PUBLIC picture_tools PNG::PNG ZLIB::ZLIB)
target_compile_definitions(picture_preview PRIVATE PSF_FONT_PATH="${GLIMMOX_PSF_FONT}")
add_executable(picpreview ${CMAKE_SOURCE_DIR}/tools/picpreview.cpp)
target_link_libraries(picpreview PRIVATE picture_preview)
add_executable(mkicon ${CMAKE_SOURCE_DIR}/tools/mkicon.cpp)
target_link_libraries(mkicon PRIVATE picture_preview)
set_target_properties(mkicon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The default font of the emulated adapter, compiled in.
add_executable(fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp ${CMAKE_SOURCE_DIR}/tools/font/psf.cpp)
target_link_libraries(fontgen PRIVATE picture_tools ZLIB::ZLIB)
set_target_properties(picpreview fontgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(GLIMMOX_FONT_SOURCE ${GEN_DIR}/default_font.cpp)
add_custom_command(OUTPUT ${GLIMMOX_FONT_SOURCE}
  COMMAND fontgen ${GLIMMOX_PSF_FONT} ${GLIMMOX_FONT_SOURCE}
  DEPENDS fontgen ${GLIMMOX_PSF_FONT}
  COMMENT "Building the default font from ${GLIMMOX_PSF_FONT}")
