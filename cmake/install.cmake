# cmake --install: the program on the PATH in games/ (as Debian keeps
# games), its data in share/games/glimmox, the icons drawn from the menu's
# gem, and the manual, desktop entry and metadata of cmake/package.cmake.
# The installed program never relies on its own file's tail (a strip would
# cut it off): it reads the gallery from GLIMMOX1.GAL beside the data.
install(FILES ${CMAKE_BINARY_DIR}/GLIMMOX1.DAT ${CMAKE_BINARY_DIR}/GLIMMOX1.S3M ${CMAKE_BINARY_DIR}/GLIMMOX1.GAL
  DESTINATION ${GLIMMOX_INSTALL_DATA_DIR})
if(GLIMMOX_GALLERY_STORE STREQUAL FILE)
  install(TARGETS glimmox_bare RUNTIME DESTINATION ${GLIMMOX_GAMES_DIR})
else()
  install(PROGRAMS $<TARGET_FILE:glimmox_installed> DESTINATION ${GLIMMOX_GAMES_DIR} RENAME glimmox)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/icon_region.cmake)
set(GLIMMOX_ICONS)
foreach(size 48 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}/io.github.glimmox.Glimmox.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND mkicon ${CMAKE_SOURCE_DIR}/content/screens/menu.pic ${GLIMMOX_ICON_REGION} ${size} ${icon}
    DEPENDS mkicon ${CMAKE_SOURCE_DIR}/content/screens/menu.pic
    COMMENT "Drawing the ${size} x ${size} icon")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND GLIMMOX_ICONS ${icon})
endforeach()
add_custom_target(icons ALL DEPENDS ${GLIMMOX_ICONS})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
