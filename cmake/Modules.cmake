# ostrel_module(NAME DIR [DEPS ...])
# Builds every .cpp in DIR into the static library ostrel_NAME. Sources are globbed so that a
# new file needs no edit here.
function(ostrel_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(ostrel_${name} STATIC ${sources})
    target_include_directories(ostrel_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(ostrel_${name} PUBLIC ${ARGN})
  else()
    add_library(ostrel_${name} INTERFACE)
    target_include_directories(ostrel_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(ostrel_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# ostrel_test_suite(NAME DIR [DEPS ...])
# One GoogleTest executable per folder of tests/, registered with CTest case by case.
function(ostrel_test_suite name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    OSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" OSTREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(OSTREL_SANITIZE)
    # A crash of the leak checker's own tracer at exit is run once more (see the script).
    set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/run_sanitized_test)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
