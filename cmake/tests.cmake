find_package(GTest REQUIRED)
include(GoogleTest)

# Three binaries: the core (no platform library: it must build and run
# without X or ALSA), the terminal's and the window's.
set(TEST_DEFINITIONS
  GLIMMOX_BUILD_DIR="${CMAKE_BINARY_DIR}"
  GLIMMOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  GLIMMOX_PSF_FONT="${GLIMMOX_PSF_FONT}")
file(GLOB ALL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
file(GLOB TERMINAL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/terminal_*_test.cpp)
file(GLOB WINDOW_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/window_*_test.cpp)
# The test in a real xterm needs an X server: it goes with the window's.
list(REMOVE_ITEM TERMINAL_TESTS ${CMAKE_SOURCE_DIR}/tests/terminal_xterm_test.cpp)
list(APPEND WINDOW_TESTS ${CMAKE_SOURCE_DIR}/tests/terminal_xterm_test.cpp)
set(CORE_TESTS ${ALL_TESTS})
list(REMOVE_ITEM CORE_TESTS ${TERMINAL_TESTS} ${WINDOW_TESTS})
set(SUPPORT ${CMAKE_SOURCE_DIR}/tests/support/run_glimmox.cpp ${CMAKE_SOURCE_DIR}/tests/support/wav_file.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/shell.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/tiny_modules.cpp)
set(PRESENTER_SUPPORT ${CMAKE_SOURCE_DIR}/tests/support/presenter_support.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/alsa_sink.cpp)

function(glimmox_test_binary name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_compile_definitions(${name} PRIVATE ${TEST_DEFINITIONS})
  target_link_libraries(${name} PRIVATE GTest::gtest_main nlohmann_json::nlohmann_json)
  # End-to-end tests run the real program and the built content.
  add_dependencies(${name} program content_all)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

glimmox_test_binary(glimmox_tests ${CORE_TESTS} ${SUPPORT} ${CMAKE_SOURCE_DIR}/tools/font/psf.cpp)
target_link_libraries(glimmox_tests PRIVATE glimmox_app glimmox_magazine picture_tools)

glimmox_test_binary(glimmox_terminal_tests ${TERMINAL_TESTS} ${SUPPORT} ${PRESENTER_SUPPORT})
target_link_libraries(glimmox_terminal_tests PRIVATE glimmox_terminal glimmox_magazine)

find_package(X11 REQUIRED)
glimmox_test_binary(glimmox_window_tests ${WINDOW_TESTS} ${SUPPORT} ${PRESENTER_SUPPORT}
  ${CMAKE_SOURCE_DIR}/tests/support/x_support.cpp)
target_link_libraries(glimmox_window_tests PRIVATE glimmox_window X11::X11)
include(${CMAKE_SOURCE_DIR}/cmake/web_tests.cmake)

# The shell scripts, as shellcheck sees them at warning level.
file(GLOB SHELL_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/* ${CMAKE_SOURCE_DIR}/bench/*.sh
  ${CMAKE_SOURCE_DIR}/bench/run-all ${CMAKE_SOURCE_DIR}/.ci/run ${CMAKE_SOURCE_DIR}/tests/web/*.sh
  ${CMAKE_SOURCE_DIR}/tests/support/need_tool ${CMAKE_SOURCE_DIR}/tools/*.sh)
add_test(NAME shellcheck COMMAND ${CMAKE_SOURCE_DIR}/tests/support/need_tool shellcheck shellcheck -S warning
  ${SHELL_SCRIPTS})
set_tests_properties(shellcheck PROPERTIES SKIP_RETURN_CODE 77)
