find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
list(APPEND TEST_SOURCES ${CMAKE_SOURCE_DIR}/tools/font/psf.cpp)
add_executable(glimmox_tests ${TEST_SOURCES})
target_include_directories(glimmox_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(glimmox_tests PRIVATE glimmox_system glimmox_host picture_tools GTest::gtest_main PkgConfig::XMP)
target_compile_definitions(glimmox_tests PRIVATE
  GLIMMOX_BUILD_DIR="${CMAKE_BINARY_DIR}"
  GLIMMOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  GLIMMOX_PSF_FONT="${GLIMMOX_PSF_FONT}")
# End-to-end tests run the real program and the built content.
foreach(t program content_all)
  if(TARGET ${t})
    add_dependencies(glimmox_tests ${t})
  endif()
endforeach()
gtest_discover_tests(glimmox_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
