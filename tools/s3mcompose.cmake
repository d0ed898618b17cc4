# The issue's music: s3mcompose synthesises the instruments and packs the
# patterns of content/music/glimmox1.song into GLIMMOX1.S3M, written beside
# the program.
add_executable(s3mcompose
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/cell_text.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/song_parser.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/synth_keys.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/synth.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/tone_synth.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/drum_synth.cpp
  ${CMAKE_SOURCE_DIR}/tools/s3mcompose/s3m_writer.cpp
  ${CMAKE_SOURCE_DIR}/src/pc/file_io.cpp)
target_include_directories(s3mcompose PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(s3mcompose PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(GLIMMOX_SONG ${CMAKE_SOURCE_DIR}/content/music/glimmox1.song)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/GLIMMOX1.S3M
  COMMAND s3mcompose ${GLIMMOX_SONG} -o ${CMAKE_BINARY_DIR}/GLIMMOX1.S3M
  DEPENDS s3mcompose ${GLIMMOX_SONG}
  COMMENT "Composing the music module GLIMMOX1.S3M"
  VERBATIM)
add_custom_target(module DEPENDS ${CMAKE_BINARY_DIR}/GLIMMOX1.S3M)
add_dependencies(content_all module)
