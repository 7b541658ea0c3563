# cx_include_root(TARGET SCOPE PATH ...): TARGET's include root, a folder of the build tree holding
# links to the PATHs (folders or single headers, by their path from the repository root). Headers are
# included by that path ("shared/model/X.h"), and a library sees only its own root and those of the
# libraries it links, so an include of a module it does not depend on is not found.
function(cx_include_root target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# cx_add_library(NAME DIR [DEPS ...] [EXCLUDE SUBDIR ...]): a static library from every .cpp under
# DIR but those of the excluded subdirectories; no target while there is no source yet. Its include
# root holds DIR.
function(cx_add_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${dir})
  cx_include_root(${name} PUBLIC ${own})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# cx_add_test_suite(NAME DIR [DEPS ...]): one GoogleTest executable from every .cpp under DIR,
# its cases registered with CTest one by one. Tests may include anything of the repository.
function(cx_add_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "CX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# cx_add_benchmark(FILE [DEPS ...]): one Google Benchmark executable per source file.
function(cx_add_benchmark file)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_${stem} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(bench_${stem} PRIVATE CX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
