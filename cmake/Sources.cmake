# Source lists by subsystem. Each folder's .cpp files belong to it; a new file needs no edit here, a
# new subsystem folder is added to this list.
set(KESTRO_CORE_DIRS common lookup localdata interfacing shell server delivery advsearch)
set(KESTRO_CORE_SOURCES "")
foreach(dir IN LISTS KESTRO_CORE_DIRS)
  file(GLOB _files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND KESTRO_CORE_SOURCES ${_files})
endforeach()
file(GLOB KESTRO_FAKE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/fake/*.cpp)
file(GLOB KESTRO_STDFS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/stdfs/*.cpp)
# Native only: what the build takes from OpenSSL's libcrypto (the Windows build has CNG for it).
file(GLOB KESTRO_OPENSSL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/openssl/*.cpp)
file(GLOB KESTRO_WIN32_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/win32/*.cpp)
file(GLOB KESTRO_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
file(GLOB KESTRO_WIN_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*.cpp)
# kestro-tool's commands, apart from its main: Manager (the local-data manager) runs some of them too.
file(GLOB KESTRO_TOOL_COMMAND_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/kestro-tool/*.cpp)
list(FILTER KESTRO_TOOL_COMMAND_SOURCES EXCLUDE REGEX "/tools/kestro-tool/main\\.cpp$")
file(GLOB KESTRO_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
file(GLOB KESTRO_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)

# The version header, generated from project(VERSION) into the build tree.
configure_file(${PROJECT_SOURCE_DIR}/cmake/kestro_version.h.in ${CMAKE_BINARY_DIR}/generated/kestro_version.h @ONLY)

# A static library of the given sources with the tree's include roots and warnings.
function(kestro_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  kestro_warnings(${name})
endfunction()
