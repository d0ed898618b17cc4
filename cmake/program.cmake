# The layers, bottom up; each library sees only the ones below it.
#   glimmox_pc        the emulated PC (no platform library)
#   glimmox_magazine  the magazine's subsystems, over the PC
#   glimmox_app       the command line and the reports
#   glimmox_NAME      the platforms: window (Xlib), terminal, ALSA audio, beside each other
include(${CMAKE_SOURCE_DIR}/cmake/sources.cmake)
add_library(glimmox_pc STATIC ${PC_SOURCES} ${GLIMMOX_FONT_SOURCE})
target_include_directories(glimmox_pc PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(glimmox_pc PUBLIC PNG::PNG ZLIB::ZLIB PkgConfig::XMP)
# Where an install keeps the data: the configured place, and the same
# place relative to the program, so that a moved prefix still works.
include(GNUInstallDirs)
set(GLIMMOX_GAMES_DIR games)
set(GLIMMOX_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/glimmox)
file(RELATIVE_PATH GLIMMOX_RELATIVE_DATA_DIR ${CMAKE_INSTALL_PREFIX}/${GLIMMOX_GAMES_DIR}
  ${CMAKE_INSTALL_PREFIX}/${GLIMMOX_INSTALL_DATA_DIR})
target_compile_definitions(glimmox_pc PRIVATE GLIMMOX_VERSION="${PROJECT_VERSION}"
  GLIMMOX_DATA_DIR="${CMAKE_INSTALL_PREFIX}/${GLIMMOX_INSTALL_DATA_DIR}"
  GLIMMOX_RELATIVE_DATA_DIR="${GLIMMOX_RELATIVE_DATA_DIR}")

add_library(glimmox_magazine STATIC ${MAGAZINE_SOURCES} ${GLIMMOX_SCREEN_SOURCES})
target_link_libraries(glimmox_magazine PUBLIC glimmox_pc)

# --export: the issue as files (PNG, BIN and ANS with SAUCE, text, page,
# Ogg Vorbis, MANIFEST). The issue's date is kept with the content.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
file(STRINGS ${CMAKE_SOURCE_DIR}/content/issue.txt GLIMMOX_ISSUE_DATE REGEX "^date [0-9]+$")
string(REGEX REPLACE "^date " "" GLIMMOX_ISSUE_DATE "${GLIMMOX_ISSUE_DATE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/issue.txt)
add_library(glimmox_export STATIC ${EXPORT_SOURCES})
target_link_libraries(glimmox_export PUBLIC glimmox_magazine glimmox_pc PRIVATE PkgConfig::VORBISENC PkgConfig::NETTLE
  PkgConfig::LIBDEFLATE)
target_compile_definitions(glimmox_export PRIVATE GLIMMOX_ISSUE_DATE="${GLIMMOX_ISSUE_DATE}")

add_library(glimmox_app STATIC ${APP_SOURCES})
target_link_libraries(glimmox_app PUBLIC glimmox_export glimmox_pc nlohmann_json::nlohmann_json)
target_compile_definitions(glimmox_app PRIVATE GLIMMOX_VERSION="${PROJECT_VERSION}")

# The platforms, beside each other over the PC: each is the library of its
# folder, src/platform/NAME, with the libraries it needs; the program's entry
# lists their presenters (src/app/main.cpp).
set(GLIMMOX_PLATFORMS)
function(glimmox_platform name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${name}/*.cpp)
  add_library(glimmox_${name} STATIC ${sources})
  target_link_libraries(glimmox_${name} PUBLIC glimmox_pc ${ARGN})
  set(GLIMMOX_PLATFORMS ${GLIMMOX_PLATFORMS} glimmox_${name} PARENT_SCOPE)
endfunction()
# Xlib, with shared-memory images (Xext) and the display's refresh (RandR).
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xext OR NOT TARGET X11::Xrandr)
  message(FATAL_ERROR "the window needs libxext-dev and libxrandr-dev (scripts/bootstrap installs them)")
endif()
# The window's display is opened on a thread of its own, given up on when it
# does not answer; the sound card's own thread writes the mix to ALSA's
# default device.
find_package(Threads REQUIRED)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

glimmox_platform(terminal)
glimmox_platform(window X11::X11 X11::Xext X11::Xrandr Threads::Threads)
glimmox_platform(alsa_audio PkgConfig::ALSA Threads::Threads)

# The program, and where the gallery's screens are kept: appended to the
# program file (a build tree), or as GLIMMOX1.GAL beside the other data
# files (the install and the package: stripping cannot cut them off).
set(GLIMMOX_GALLERY_STORE APPENDED CACHE STRING "APPENDED to the program file, or FILE (GLIMMOX1.GAL)")
set_property(CACHE GLIMMOX_GALLERY_STORE PROPERTY STRINGS APPENDED FILE)
add_executable(glimmox_bare ${APP_MAIN})
target_link_libraries(glimmox_bare PRIVATE glimmox_app glimmox_magazine ${GLIMMOX_PLATFORMS})

add_executable(mkgallery ${CMAKE_SOURCE_DIR}/tools/mkgallery.cpp ${CMAKE_SOURCE_DIR}/src/assets/gallery_sizes.cpp)
target_link_libraries(mkgallery PRIVATE picture_tools)
set_target_properties(mkgallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
file(GLOB GALLERY_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/gallery/*.pic)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/GLIMMOX1.GAL
  COMMAND mkgallery /dev/null ${CMAKE_BINARY_DIR}/GLIMMOX1.GAL ${CMAKE_SOURCE_DIR}/content/gallery
  DEPENDS mkgallery ${GALLERY_PICTURES}
  COMMENT "Building the gallery store")
if(GLIMMOX_GALLERY_STORE STREQUAL FILE)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/pc/gallery_store.cpp PROPERTIES
    COMPILE_DEFINITIONS GLIMMOX_GALLERY_FILE="GLIMMOX1.GAL")
  set_target_properties(glimmox_bare PROPERTIES OUTPUT_NAME glimmox)
  add_custom_target(program ALL DEPENDS glimmox_bare ${CMAKE_BINARY_DIR}/GLIMMOX1.GAL)
else()
  # What cmake --install puts on the PATH: the same program reading the
  # gallery from GLIMMOX1.GAL, so that stripping it loses nothing. Its own
  # copy of the store choice comes before the library's.
  add_library(glimmox_gallery_file OBJECT ${CMAKE_SOURCE_DIR}/src/pc/gallery_store.cpp)
  target_include_directories(glimmox_gallery_file PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(glimmox_gallery_file PRIVATE GLIMMOX_GALLERY_FILE="GLIMMOX1.GAL")
  add_executable(glimmox_installed ${APP_MAIN} $<TARGET_OBJECTS:glimmox_gallery_file>)
  target_link_libraries(glimmox_installed PRIVATE glimmox_app glimmox_magazine ${GLIMMOX_PLATFORMS})
  set_target_properties(glimmox_installed PROPERTIES OUTPUT_NAME glimmox.installed)
  set_target_properties(glimmox_bare PROPERTIES OUTPUT_NAME glimmox.bare)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glimmox
    COMMAND mkgallery $<TARGET_FILE:glimmox_bare> ${CMAKE_BINARY_DIR}/glimmox ${CMAKE_SOURCE_DIR}/content/gallery
    DEPENDS glimmox_bare mkgallery ${GALLERY_PICTURES}
    COMMENT "Appending the gallery to the program file")
  add_custom_target(program ALL DEPENDS ${CMAKE_BINARY_DIR}/glimmox glimmox_installed ${CMAKE_BINARY_DIR}/GLIMMOX1.GAL)
endif()
