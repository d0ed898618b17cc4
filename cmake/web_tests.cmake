# The browser edition's tests: the wasm under node against this build's
# program, and the site in headless Chromium and in headless Firefox.
# Each brings build-web/ up to date first (one at a time). They are always
# listed: the script itself finds emscripten, the wasm libxmp
# (scripts/web-deps), node and the browser, and reports itself skipped
# without one, or failed where the tools are required. A machine that gets
# emscripten after this build was configured still runs them.
foreach(kind equivalence page firefox)
  add_test(NAME web_${kind} COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run_web_test.sh ${kind} ${CMAKE_BINARY_DIR})
  set_tests_properties(web_${kind} PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK build_web TIMEOUT 900)
endforeach()
