# Windows tree (MinGW-w64 or MSVC): the program, kestro-tool and the tests that need Win32.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
if(MINGW)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

kestro_library(kestro_core ${KESTRO_CORE_SOURCES})
kestro_library(kestro_win32 ${KESTRO_WIN32_SOURCES})
target_link_libraries(kestro_win32 PUBLIC kestro_core comctl32 shlwapi advapi32 user32 gdi32 shell32 ole32
  wininet ws2_32 bcrypt)

math(EXPR _minor2 "${PROJECT_VERSION_MINOR}")
math(EXPR _patch2 "${PROJECT_VERSION_PATCH}")
set(KESTRO_EXE_NAME "KestroLookup${PROJECT_VERSION_MAJOR}")
foreach(part IN ITEMS ${_minor2} ${_patch2})
  if(part LESS 10)
    string(APPEND KESTRO_EXE_NAME "0${part}")
  else()
    string(APPEND KESTRO_EXE_NAME "${part}")
  endif()
endforeach()

# Every executable we ship carries a version resource and an application manifest (run as the user who
# starts it, per-monitor DPI awareness, the common controls 6): one template of each, filled in here
# with the executable's name and description. The manifest carries the version too.
function(kestro_executable_identity target description)
  get_target_property(file_name ${target} OUTPUT_NAME)
  if(NOT file_name)
    set(file_name ${target})
  endif()
  set(KESTRO_ASSEMBLY_NAME ${target})
  set(KESTRO_FILE_NAME ${file_name}.exe)
  set(KESTRO_FILE_DESCRIPTION "${description}")
  set(dir ${CMAKE_BINARY_DIR}/generated/${target})
  set(KESTRO_MANIFEST ${dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/app/executable.manifest.in ${KESTRO_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/app/executable_version.rc.in ${dir}/version.rc @ONLY)
  set_source_files_properties(${dir}/version.rc PROPERTIES OBJECT_DEPENDS ${KESTRO_MANIFEST})
  target_sources(${target} PRIVATE ${dir}/version.rc)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  if(MSVC)
    # The manifest is this resource; the linker's own would be a second one of the same number.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()

# ./dev and the tests start the program by this name, never by a pattern that could find an older build.
file(WRITE ${CMAKE_BINARY_DIR}/program-name.txt "${KESTRO_EXE_NAME}.exe\n")

# The program's windows apart from wWinMain, so that the Windows tests can open them in-process.
set(KESTRO_APP_WINDOW_SOURCES ${KESTRO_APP_SOURCES})
list(FILTER KESTRO_APP_WINDOW_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
kestro_library(kestro_app ${KESTRO_APP_WINDOW_SOURCES})
target_include_directories(kestro_app PUBLIC ${PROJECT_SOURCE_DIR}/app)
target_link_libraries(kestro_app PUBLIC kestro_win32)

# The resource scripts include the windows' own scripts and identifier headers, which the resource
# compiler's dependencies don't name: a change to one of them rebuilds the resources all the same.
file(GLOB KESTRO_RESOURCE_PARTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.rc ${PROJECT_SOURCE_DIR}/app/*_ids.h)
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/KestroLookup.rc ${PROJECT_SOURCE_DIR}/tests/win/forms.rc
                            PROPERTIES OBJECT_DEPENDS "${KESTRO_RESOURCE_PARTS}")
add_executable(KestroLookup WIN32 ${PROJECT_SOURCE_DIR}/app/main.cpp ${PROJECT_SOURCE_DIR}/app/KestroLookup.rc)
set_target_properties(KestroLookup PROPERTIES OUTPUT_NAME ${KESTRO_EXE_NAME})
kestro_warnings(KestroLookup)
target_include_directories(KestroLookup PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(KestroLookup PRIVATE kestro_app)
kestro_executable_identity(KestroLookup "Kestro Postcode Lookup")
if(MINGW)
  target_link_options(KestroLookup PRIVATE -municode)
endif()

# The standard-library implementations serve the Windows tools too, but for the POSIX ones (a memory
# map through mmap): Windows has its own in platform/win32.
list(FILTER KESTRO_STDFS_SOURCES EXCLUDE REGEX "/posix_[^/]*\\.cpp$")
kestro_library(kestro_tool_commands ${KESTRO_TOOL_COMMAND_SOURCES} ${KESTRO_STDFS_SOURCES})
target_link_libraries(kestro_tool_commands PUBLIC kestro_win32)
add_executable(kestro-tool ${PROJECT_SOURCE_DIR}/tools/kestro-tool/main.cpp)
kestro_warnings(kestro-tool)
target_link_libraries(kestro-tool PRIVATE kestro_tool_commands)
# The local-data manager: a console program that a local-data installation holds beside the program.
add_executable(Manager ${PROJECT_SOURCE_DIR}/tools/manager/main.cpp)
kestro_warnings(Manager)
target_include_directories(Manager PRIVATE ${PROJECT_SOURCE_DIR}/tools/kestro-tool)
target_link_libraries(Manager PRIVATE kestro_tool_commands)
kestro_executable_identity(kestro-tool "Kestro Postcode Lookup support tool")
kestro_executable_identity(Manager "Kestro Postcode Lookup local-data manager")
if(MINGW)
  target_link_options(kestro-tool PRIVATE -municode)
  target_link_options(Manager PRIVATE -municode)
endif()

# The CRM stand-in the DDE tests talk to (beside the tests in bin/).
add_executable(crm_peer WIN32 ${PROJECT_SOURCE_DIR}/tests/win/peer/crm_peer.cpp)
kestro_warnings(crm_peer)
target_link_libraries(crm_peer PRIVATE user32 shell32)
if(MINGW)
  target_link_options(crm_peer PRIVATE -municode)
endif()

# Trusts (or stops trusting) a test authority in the tests' own Wine prefix; ./dev runs it.
add_executable(trust_root ${PROJECT_SOURCE_DIR}/tests/win/peer/trust_root.cpp)
kestro_warnings(trust_root)
target_link_libraries(trust_root PRIVATE crypt32)
if(MINGW)
  target_link_options(trust_root PRIVATE -municode)
endif()

# Saves the program's files again and again until ended, for the kill-during-save test (not shipped;
# beside the tests in bin/).
add_executable(saver ${PROJECT_SOURCE_DIR}/tests/tools/saver.cpp)
kestro_warnings(saver)
target_link_libraries(saver PRIVATE kestro_win32)

add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# forms.rc: the dialog templates of the program's windows, for the tests that open them in-process.
add_executable(win_tests ${KESTRO_WIN_TEST_SOURCES} ${KESTRO_STDFS_SOURCES} ${PROJECT_SOURCE_DIR}/tests/win/forms.rc)
kestro_warnings(win_tests)
target_include_directories(win_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(win_tests PRIVATE kestro_app GTest::gmock GTest::gtest version)
add_dependencies(win_tests KestroLookup kestro-tool Manager crm_peer trust_root saver)
target_compile_definitions(win_tests PRIVATE KESTRO_PROGRAM_EXE="${KESTRO_EXE_NAME}.exe")
# The tests find the program and kestro-tool beside themselves (bin/). Each test is its own CTest
# entry, listed by running the program under the emulator (Wine) when CTest starts, since only then
# is the Wine prefix ready. They run one at a time: they share the prefix, the display and the
# installation, and several drive the foreground window.
include(GoogleTest)
gtest_discover_tests(win_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)

include(${PROJECT_SOURCE_DIR}/cmake/Installer.cmake)

# One scripted lookup for ./dev run on a virtual display.
add_executable(demo_lookup ${PROJECT_SOURCE_DIR}/tests/e2e/demo_lookup.cpp ${PROJECT_SOURCE_DIR}/tests/win/program_runner.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/win32/wide.cpp)
kestro_warnings(demo_lookup)
add_dependencies(demo_lookup KestroLookup)
target_include_directories(demo_lookup PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(demo_lookup PRIVATE KESTRO_PROGRAM_EXE="${KESTRO_EXE_NAME}.exe")
if(MINGW)
  target_link_options(demo_lookup PRIVATE -municode)
endif()
