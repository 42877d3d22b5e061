# Warnings for every target of the project; the CI build turns them into errors.
add_compile_options(-Wall -Wextra)
if(PANEL_WERROR)
  add_compile_options(-Werror)
endif()

# Helper used by tests/*/CMakeLists.txt: one GoogleTest executable per folder.
function(panel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
