# Warnings for every target of the project; the CI build turns them into errors.
add_compile_options(-Wall -Wextra)
if(PANEL_WERROR)
  add_compile_options(-Werror)
endif()

# One GoogleTest executable per test folder. LABELS "threads" marks tests
# that scripts/test also runs under ThreadSanitizer: the target
# `threads_tests` (tests/CMakeLists.txt) builds exactly those executables.
# TIMEOUT (seconds, default 120) is for the few cases that walk several
# programs end to end on the real clock.
function(panel_add_test name)
  cmake_parse_arguments(ARG "" "LOCK;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  # LOCK names a shared resource (a folder the cases write into): ctest never
  # runs two cases holding the same lock at once.
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  if("threads" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY PANEL_THREADS_TESTS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
