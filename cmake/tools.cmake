# Build-time programs. Each tool keeps its own tools/<name>.cmake, which
# builds the tool, runs it on its sources in content/ and hangs its output
# on content_all.
add_custom_target(content_all ALL)
file(GLOB TOOL_CMAKE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cmake)
foreach(f ${TOOL_CMAKE_FILES})
  include(${f})
endforeach()
