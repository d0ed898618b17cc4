# The sources of the emulated PC, the magazine and the program's entry, one
# list for the native build (program.cmake) and the browser's (web.cmake).
# Each folder is its .cpp files; the layers are in program.cmake.
function(glimmox_folder_sources out)
  set(all)
  foreach(folder ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND all ${sources})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

glimmox_folder_sources(PC_SOURCES pc)
# The magazine's subsystems, bottom up.
glimmox_folder_sources(MAGAZINE_SOURCES assets display session menus music ending viewers sections shell)
glimmox_folder_sources(EXPORT_SOURCES export)
glimmox_folder_sources(APP_SOURCES app)
set(APP_MAIN ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
# What the browser edition has instead of --export and PNG files.
set(APP_WEB_ABSENT ${CMAKE_SOURCE_DIR}/src/app/web_absent.cpp)
list(REMOVE_ITEM APP_SOURCES ${APP_MAIN} ${APP_WEB_ABSENT})
