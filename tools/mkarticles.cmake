# The article file: every content/articles/*.txt, checked and converted to
# code page 437 with DOS line ends, written beside the program.
add_executable(mkarticles
  ${CMAKE_SOURCE_DIR}/tools/mkarticles/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkarticles/article_source.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkarticles/article_file.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkarticles/cp437_text.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/cp437.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/file_io.cpp)
target_include_directories(mkarticles PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(mkarticles PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB ARTICLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/articles/*.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/GLIMMOX1.DAT
  COMMAND mkarticles -o ${CMAKE_BINARY_DIR}/GLIMMOX1.DAT ${ARTICLE_SOURCES}
  DEPENDS mkarticles ${ARTICLE_SOURCES}
  COMMENT "Building the article file GLIMMOX1.DAT"
  VERBATIM)
add_custom_target(articles DEPENDS ${CMAKE_BINARY_DIR}/GLIMMOX1.DAT)
add_dependencies(content_all articles)
