# Shared build helpers: one library per source folder, one test program per test folder.
# What the build costs and how to keep it within its budget: docs/build-budget.md.

option(VEMAK_UNITY_BUILD "Build each target as a few unity translation units" ON)
set(VEMAK_UNITY_BATCH 16 CACHE STRING "Sources per unity translation unit")
option(VEMAK_PCH "Precompiled headers for the Qt, standard-library and GoogleTest headers" ON)
option(VEMAK_TEST_DEBUG_INFO "Debug information in the test programs and benchmarks" OFF)
# Line tables are what a crash's backtrace and a breakpoint by line need; full debug
# information (types, locals) costs about a fifth more compile time on every unit.
set(VEMAK_DEBUG_INFO "lines" CACHE STRING "Debug information of the libraries and the program: lines or full")
set_property(CACHE VEMAK_DEBUG_INFO PROPERTY STRINGS lines full)

# Every translation unit of ours is compiled with these, so the precompiled headers of one
# target serve the others.
function(vemak_compile_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
  if(VEMAK_DEBUG_INFO STREQUAL "lines" AND CMAKE_BUILD_TYPE MATCHES "RelWithDebInfo|Debug")
    target_compile_options(${target} PRIVATE -g1)
  endif()
  if(VEMAK_UNITY_BUILD)
    # A file read into a unity unit is not the unit's main file, so GCC takes a test
    # fixture in the file's anonymous namespace for one that leaks out of a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${VEMAK_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${VEMAK_UNITY_BATCH})
endfunction()

# Test programs and benchmarks carry no debug information unless asked: the libraries they
# link keep theirs, and leaving it out shortens the test code's compile and link.
function(vemak_no_debug_info target)
  if(NOT VEMAK_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE -g0)
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()

# Test code is compiled to be checked, not to be fast: no optimisation and no debug
# information. At -O0 a test unit compiles in about half the time it takes at -O1, and the
# tests run no slower, since their time goes to the libraries, SQLite and Qt, which keep
# theirs. The tests' precompiled header is built the same way (a header built at another
# level is not used).
#
# Nothing in it names the folder it was built in, so the compiler cache serves it to another
# clone of the sources: file names (GoogleTest's and Qt Test's __FILE__) are taken relative
# to the source root, and Qt Test's two folder macros, which only its test-data finder
# reads, are undone (they follow the definitions on the command line).
function(vemak_test_code target)
  vemak_no_debug_info(${target})
  # An assertion macro under an unbraced `if` is GoogleTest's documented use: its expansion
  # guards its own `else`, which GCC at -O0 still reports as ambiguous.
  target_compile_options(${target} PRIVATE -O0 -Wno-dangling-else -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# Code whose time goes elsewhere is compiled at -O1: the screens (every target on the widgets'
# precompiled headers: the screens' libraries, the grids, the report engine and the program),
# whose time goes to Qt, the data library and the server, and the procedure bodies, whose time
# goes to SQLite. A unit of either compiles in about three quarters of its time at -O2. The
# engine (the translator's output, the functions SQLite calls per row) and the data library
# (every value a screen reads) keep -O2. GCC takes a precompiled header built at -O2 for a unit
# at -O1 (not for one at -O0, which changes the predefined macros).
function(vemak_lightly_optimised target)
  if(CMAKE_BUILD_TYPE MATCHES "RelWithDebInfo|Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# The precompiled headers: one host target per kind of code compiles each once, and the
# targets of that kind reuse it. A host links the same Qt modules as its users, since Qt's
# headers read the modules' macros and a header compiled under other macros is not used.
#   model   : Qt Core and the standard library (the libraries without widgets)
#   widgets : model + Qt Gui and Widgets (the screens' libraries, the program)
#   tests   : widgets + GoogleTest and Qt Test (every test program; its host is made in
#             tests/, since Qt Test's macros name the folder of the target)
set(VEMAK_TEST_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test Qt6::Network Qt6::PrintSupport Qt6::Sql)
function(vemak_pch_host kind)
  set(target vemak_pch_${kind})
  add_library(${target} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/host.cpp)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  target_link_libraries(${target} PRIVATE ${ARGN})
  vemak_compile_settings(${target})
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  if(kind STREQUAL "tests")
    vemak_test_code(${target})
  elseif(kind STREQUAL "widgets")
    vemak_lightly_optimised(${target})
  endif()
endfunction()
if(VEMAK_PCH)
  vemak_pch_host(model Qt6::Core)
  vemak_pch_host(widgets Qt6::Core Qt6::Gui Qt6::Widgets)
endif()

function(vemak_use_pch target kind)
  if(VEMAK_PCH)
    target_precompile_headers(${target} REUSE_FROM vemak_pch_${kind})
  endif()
endfunction()

# moc runs through a wrapper that drops the compiler's own include folders from what AUTOMOC
# gives it (cmake/moc-wrapper.sh.in says why): half its time, the same output.
get_target_property(VEMAK_MOC_REAL Qt6::moc LOCATION)
list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES "\n" VEMAK_MOC_SKIPPED)
configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-wrapper.sh.in ${PROJECT_BINARY_DIR}/vemak-moc @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
function(vemak_automoc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/vemak-moc)
endfunction()

# vemak_library(<target> SOURCES ... [DEPENDS ...] [QT_MOC] [WIDGETS])
function(vemak_library target)
  cmake_parse_arguments(ARG "QT_MOC;WIDGETS" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder whose code has not landed yet: its dependents still configure.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  vemak_compile_settings(${target})
  if(ARG_QT_MOC)
    vemak_automoc(${target})
  endif()
  if(ARG_WIDGETS)
    vemak_use_pch(${target} widgets)
    vemak_lightly_optimised(${target})
  else()
    vemak_use_pch(${target} model)
  endif()
endfunction()

# A program of ours: the same settings, the screens' precompiled headers.
function(vemak_executable target)
  add_executable(${target} ${ARGN})
  vemak_compile_settings(${target})
  vemak_use_pch(${target} widgets)
  vemak_lightly_optimised(${target})
endfunction()

# vemak_test(<target> [GUI] [SHARDS n] SOURCES ... DEPENDS ...): a GoogleTest program. CTest
# runs it in n processes, each a share of its cases (GoogleTest's sharding), so one
# application start serves many cases and ctest -j spreads the programs over the cores; the
# data folder templates are made once per run (the vemak_templates fixture). One case alone: build/tests/<program> --gtest_filter=Suite.Case
function(vemak_test target)
  cmake_parse_arguments(ARG "GUI" "SHARDS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main vemak_test_main_gui)
  else()
    set(main vemak_test_main)
  endif()
  target_link_libraries(${target} PRIVATE ${main} vemak_test_support ${ARG_DEPENDS} ${VEMAK_TEST_QT} GTest::gtest)
  vemak_automoc(${target})
  vemak_compile_settings(${target})
  # Test units compile at -O0, where a unit's fixed cost (the precompiled header, GoogleTest's
  # registrations) is a larger share: twice the sources per unit.
  math(EXPR batch "${VEMAK_UNITY_BATCH} * 2")
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${batch})
  vemak_use_pch(${target} tests)
  # A test's Q_OBJECT classes live in its .cpp files, whose moc output the file includes
  # itself, so AUTOMOC's own unit of the target is empty: without the precompiled header it
  # costs nothing, with it a second of loading the header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  vemak_test_code(${target})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(name ${target})
    else()
      math(EXPR n "${i} + 1")
      set(name "${target}:${n}/${ARG_SHARDS}")
    endif()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;VEMAK_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i};VEMAK_TEST_TEMPLATES=${VEMAK_TEST_TEMPLATES_DIR}")
    if(VEMAK_TEST_TEMPLATES_DIR)
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED vemak_templates)
    endif()
  endforeach()
endfunction()
