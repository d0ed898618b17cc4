# The host layer: the emulated adapter, keyboard, clock, files and sound
# device, with no presenter (no SDL, no terminal library).
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/*.cpp)
add_library(glimmox_host STATIC ${HOST_SOURCES} ${GLIMMOX_FONT_SOURCE})
target_include_directories(glimmox_host PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(glimmox_host PUBLIC PNG::PNG ZLIB::ZLIB PkgConfig::XMP)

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

add_executable(glimmox ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(glimmox PRIVATE glimmox_system)
if(TARGET glimmox_presenters)
  target_link_libraries(glimmox PRIVATE glimmox_presenters)
endif()
