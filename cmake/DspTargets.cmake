# Helpers shared by every layer's CMakeLists.txt.

# Our own code builds with warnings on; DSP_WERROR (on in CI) makes them errors.
function(dsp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(DSP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Every header of a layer compiles on its own: one source per header that includes only it, in an
# object library outside the default build. The target header_check builds them all.
function(dsp_header_check library)
  file(GLOB _headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_sources)
  foreach(_header IN LISTS _headers)
    string(MAKE_C_IDENTIFIER ${_header} _stem)
    set(_source ${CMAKE_BINARY_DIR}/header_check/${_stem}.cpp)
    file(CONFIGURE OUTPUT ${_source} CONTENT "#include \"${_header}\"\n")
    list(APPEND _sources ${_source})
  endforeach()
  if(NOT _sources)
    return()
  endif()
  add_library(${library}_headers OBJECT EXCLUDE_FROM_ALL ${_sources})
  target_link_libraries(${library}_headers PRIVATE ${library})
  set_target_properties(${library}_headers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  dsp_warnings(${library}_headers)
  if(NOT TARGET header_check)
    add_custom_target(header_check)
  endif()
  add_dependencies(header_check ${library}_headers)
endfunction()

# A file whose name ends in Posix/Linux (PosixTest/LinuxTest for tests) is one platform's
# implementation and builds everywhere but Windows; one ending in Win32 (Win32Test) builds only
# there. Removes the other platforms' files from the list in the variable named list_var.
function(dsp_platform_sources list_var)
  set(_sources ${${list_var}})
  if(WIN32)
    list(FILTER _sources EXCLUDE REGEX "(Posix|Linux)(Test)?\\.cpp$")
  else()
    list(FILTER _sources EXCLUDE REGEX "Win32(Test)?\\.cpp$")
  endif()
  set(${list_var} ${_sources} PARENT_SCOPE)
endfunction()

# A layer's include root: a folder in the build tree holding a link to the layer's folder and
# nothing else. Where no link can be made (Windows without the right), the plain source
# root, and the check is left to the other platforms.
function(dsp_own_include_root name out_var)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_root ${CMAKE_BINARY_DIR}/include_roots/${name})
  file(MAKE_DIRECTORY ${_root})
  if(NOT EXISTS ${_root}/${_folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_folder} RESULT _result SYMBOLIC)
    if(NOT _result EQUAL 0)
      message(STATUS "${name}: no link for its own include root (${_result}); its includes go unchecked")
      set(_root ${PROJECT_SOURCE_DIR}/src)
    endif()
  endif()
  set(${out_var} ${_root} PARENT_SCOPE)
endfunction()

# dsp_layer_library(<name> [DEPS <targets>...] [EXCLUDE <files>...]): a static library of every
# .cpp in the folder (of this platform) but the excluded ones. A layer sees its own headers and
# those of the layers it links, and nothing above: its include root holds only its own folder and
# comes to its users with the library, so an include of an upper layer's header does not compile.
function(dsp_layer_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  dsp_platform_sources(_sources)
  foreach(_excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  add_library(${name} STATIC ${_sources})
  dsp_own_include_root(${name} _root)
  target_include_directories(${name} PUBLIC ${_root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  dsp_warnings(${name})
  dsp_header_check(${name})
endfunction()

# dsp_test_suite(<name> [DEPS <targets>...] [QT] [EXCLUDE <files>...]): one GoogleTest binary of
# every .cpp in the folder (of this platform) but the excluded ones. QT suites get a main that sets
# the offscreen platform and a private runtime folder.
function(dsp_test_suite name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  dsp_platform_sources(_sources)
  foreach(_excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  if(ARG_QT)
    list(APPEND _sources ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
  endif()
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  endif()
  dsp_warnings(${name})
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) each start is slow: the suite runs as one test.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
  endif()
endfunction()

# dsp_test_support(<target> <files>...): adds the named files of tests/support to a test suite,
# each with its platform implementations (Name.cpp, NamePosix.cpp, NameWin32.cpp) where they exist.
function(dsp_test_support target)
  set(_sources)
  foreach(_name IN LISTS ARGN)
    foreach(_suffix "" Posix Linux Win32)
      if(EXISTS ${PROJECT_SOURCE_DIR}/tests/support/${_name}${_suffix}.cpp)
        list(APPEND _sources ${PROJECT_SOURCE_DIR}/tests/support/${_name}${_suffix}.cpp)
      endif()
    endforeach()
  endforeach()
  dsp_platform_sources(_sources)
  target_sources(${target} PRIVATE ${_sources})
endfunction()
