# The host layer: the emulated adapter, keyboard, clock, files and sound
# device, with no presenter (no SDL, no terminal library).
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/*.cpp)
add_library(glimmox_host STATIC ${HOST_SOURCES} ${GLIMMOX_FONT_SOURCE})
target_include_directories(glimmox_host PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(glimmox_host PUBLIC PNG::PNG ZLIB::ZLIB PkgConfig::XMP)
# SDL2 for its audio only: the sound device plays from SDL's audio thread.
target_link_libraries(glimmox_host PRIVATE PkgConfig::SDL2)

# The magazine itself: reaches the host only through host/host.h.
file(GLOB SYSTEM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/shell/*.cpp
  ${CMAKE_SOURCE_DIR}/src/display/*.cpp
  ${CMAKE_SOURCE_DIR}/src/menus/*.cpp
  ${CMAKE_SOURCE_DIR}/src/viewers/*.cpp
  ${CMAKE_SOURCE_DIR}/src/music/*.cpp
  ${CMAKE_SOURCE_DIR}/src/assets/*.cpp)
list(REMOVE_ITEM SYSTEM_SOURCES ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
add_library(glimmox_system STATIC ${SYSTEM_SOURCES} ${GLIMMOX_SCREEN_SOURCES})
target_include_directories(glimmox_system PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(glimmox_system PUBLIC glimmox_host)

# The presenters: a window on SDL2 and a terminal.
file(GLOB PRESENTER_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/host/window/*.cpp
  ${CMAKE_SOURCE_DIR}/src/host/terminal/*.cpp)
# An object library: each presenter registers itself from a static
# initialiser, which a static archive would drop.
if(PRESENTER_SOURCES)
  add_library(glimmox_presenters OBJECT ${PRESENTER_SOURCES})
  target_link_libraries(glimmox_presenters PUBLIC glimmox_host PkgConfig::SDL2)
endif()
# The tests use the presenters' parts directly, and the window's tests read
# the picture back from the X server (Xlib, which SDL2's headers bring).
function(glimmox_presenters_in_tests)
  if(TARGET glimmox_tests AND TARGET glimmox_presenters)
    find_package(X11 REQUIRED)
    target_link_libraries(glimmox_tests PRIVATE glimmox_presenters X11::X11)
  endif()
endfunction()
cmake_language(DEFER CALL glimmox_presenters_in_tests)

# The linked program, then the program file proper: the same bytes with
# the gallery's screens appended, the last byte of screen 11 last.
add_executable(glimmox_bare ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(glimmox_bare PRIVATE glimmox_system)
if(TARGET glimmox_presenters)
  target_link_libraries(glimmox_bare PRIVATE glimmox_presenters)
endif()
set_target_properties(glimmox_bare PROPERTIES OUTPUT_NAME glimmox.bare)

add_executable(mkgallery ${CMAKE_SOURCE_DIR}/tools/mkgallery.cpp ${CMAKE_SOURCE_DIR}/src/assets/gallery_sizes.cpp)
target_link_libraries(mkgallery PRIVATE picture_tools)
set_target_properties(mkgallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
file(GLOB GALLERY_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/gallery/*.pic)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glimmox
  COMMAND mkgallery $<TARGET_FILE:glimmox_bare> ${CMAKE_BINARY_DIR}/glimmox ${CMAKE_SOURCE_DIR}/content/gallery
  DEPENDS glimmox_bare mkgallery ${GALLERY_PICTURES}
  COMMENT "Appending the gallery to the program file")
add_custom_target(program ALL DEPENDS ${CMAKE_BINARY_DIR}/glimmox)

# Installed as one folder (the program finds its files beside itself) with
# a link on the path. Installed as a plain file: nothing strips the store.
include(GNUInstallDirs)
install(PROGRAMS ${CMAKE_BINARY_DIR}/glimmox DESTINATION ${CMAKE_INSTALL_LIBDIR}/glimmox)
install(FILES ${CMAKE_BINARY_DIR}/GLIMMOX1.DAT ${CMAKE_BINARY_DIR}/GLIMMOX1.S3M
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/glimmox OPTIONAL)
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
  file(CREATE_LINK ../${CMAKE_INSTALL_LIBDIR}/glimmox/glimmox \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/glimmox SYMBOLIC)")
