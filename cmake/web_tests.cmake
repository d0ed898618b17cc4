# The browser edition's tests, where emscripten is installed: the wasm under
# node against this build's program, and the site in headless Chromium and
# in headless Firefox.
# Each brings build-web/ up to date first (one at a time); without the wasm
# libxmp (scripts/web-deps) or the browser they report themselves skipped.
find_program(GLIMMOX_EMXX em++)
find_program(GLIMMOX_NODE node)
if(GLIMMOX_EMXX AND GLIMMOX_NODE)
  foreach(kind equivalence page firefox)
    add_test(NAME web_${kind} COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run_web_test.sh ${kind} ${CMAKE_BINARY_DIR})
    set_tests_properties(web_${kind} PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK build_web TIMEOUT 900)
  endforeach()
endif()
