# The libraries of a cross build, from the build machine's Debian packages: fmt (header-only),
# nlohmann-json, CLI11 and Eigen are headers; GoogleTest is built from its source package for the
# target. Each library's own folder is put on the include path, never the whole /usr/include, so no
# header of the build machine's C library is taken for the target's.
set(_stage ${CMAKE_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${_stage})
foreach(_dir fmt nlohmann CLI)
  if(NOT EXISTS /usr/include/${_dir})
    message(FATAL_ERROR "/usr/include/${_dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${_dir} ${_stage}/${_dir} SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${_stage})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_stage})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${_stage})
add_library(Eigen3::Eigen INTERFACE IMPORTED)
target_include_directories(Eigen3::Eigen SYSTEM INTERFACE /usr/include/eigen3)
set(Eigen3_FOUND TRUE)

if(BUILD_TESTING)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # googletest's own lists name its targets GTest::gtest, GTest::gtest_main and GTest::gmock.
endif()
