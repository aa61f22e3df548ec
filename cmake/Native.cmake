# Native (Linux) tree: the portable core, fakes, unit tests (sanitized), tools and benchmarks.
find_package(Threads REQUIRED)
# The HTTP client of the native build: Debian's cpp-httplib, with the build options it was made with.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB KESTRO_HTTPLIB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/httplib/*.cpp)
# Password hashing (PBKDF2-HMAC-SHA256) and its random salts: OpenSSL's libcrypto. libssl: the
# lookup server's TLS connections, and the client's check of the name a server's certificate is for
# (cpp-httplib's own TLS is built with OpenSSL too).
find_package(OpenSSL REQUIRED COMPONENTS Crypto SSL)

kestro_library(kestro_core ${KESTRO_CORE_SOURCES})
kestro_library(kestro_fake ${KESTRO_FAKE_SOURCES})
# The fake keyboard layout is the US layout of stdfs with what tests change.
target_link_libraries(kestro_fake PUBLIC kestro_stdfs kestro_core)
kestro_library(kestro_stdfs ${KESTRO_STDFS_SOURCES} ${KESTRO_HTTPLIB_SOURCES} ${KESTRO_OPENSSL_SOURCES})
target_link_libraries(kestro_stdfs PUBLIC kestro_core PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)

kestro_library(kestro_tool_commands ${KESTRO_TOOL_COMMAND_SOURCES})
target_link_libraries(kestro_tool_commands PUBLIC kestro_stdfs kestro_core Threads::Threads)
add_executable(kestro-tool ${PROJECT_SOURCE_DIR}/tools/kestro-tool/main.cpp)
kestro_warnings(kestro-tool)
target_link_libraries(kestro-tool PRIVATE kestro_tool_commands)
add_executable(Manager ${PROJECT_SOURCE_DIR}/tools/manager/main.cpp)
kestro_warnings(Manager)
target_include_directories(Manager PRIVATE ${PROJECT_SOURCE_DIR}/tools/kestro-tool)
target_link_libraries(Manager PRIVATE kestro_tool_commands)

# The reference lookup server: HTTP on cpp-httplib, storage in SQLite, the served definitions built in
# from data/definitions.xml.
find_package(SQLite3 REQUIRED)
# Password hashing (Argon2id) and the random numbers of new passwords and account numbers.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
file(GLOB KESTRO_LOOKUP_SERVER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/lookup-server/*.cpp)
file(READ ${PROJECT_SOURCE_DIR}/data/definitions.xml KESTRO_DEFINITIONS_XML)
configure_file(${PROJECT_SOURCE_DIR}/tools/lookup-server/definitions_data.cpp.in
  ${CMAKE_BINARY_DIR}/generated/definitions_data.cpp @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/definitions.xml)
# The help pages the server serves, built in from data/help/*.html.
file(GLOB KESTRO_HELP_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/help/*.html)
set(KESTRO_HELP_PAGE_ENTRIES "")
foreach(page ${KESTRO_HELP_PAGES})
  get_filename_component(page_name ${page} NAME)
  file(READ ${page} page_text)
  string(APPEND KESTRO_HELP_PAGE_ENTRIES "    {\"${page_name}\", R\"KESTROHELP(${page_text})KESTROHELP\"},\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/tools/lookup-server/help_pages_data.cpp.in
  ${CMAKE_BINARY_DIR}/generated/help_pages_data.cpp @ONLY)
add_executable(lookup-server ${KESTRO_LOOKUP_SERVER_SOURCES} ${CMAKE_BINARY_DIR}/generated/definitions_data.cpp
  ${CMAKE_BINARY_DIR}/generated/help_pages_data.cpp)
kestro_warnings(lookup-server)
target_include_directories(lookup-server PRIVATE ${PROJECT_SOURCE_DIR}/tools/lookup-server)
target_link_libraries(lookup-server PRIVATE kestro_stdfs kestro_core SQLite::SQLite3 PkgConfig::HTTPLIB OpenSSL::SSL PkgConfig::SODIUM
  Threads::Threads)

# The unit tests get their own, sanitized build of the core so that the tools and benchmarks
# stay plain.
set(_san_flags "")
if(KESTRO_SANITIZE)
  set(_san_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
endif()
kestro_library(kestro_core_san ${KESTRO_CORE_SOURCES} ${KESTRO_FAKE_SOURCES} ${KESTRO_STDFS_SOURCES}
  ${KESTRO_HTTPLIB_SOURCES} ${KESTRO_OPENSSL_SOURCES})
target_compile_options(kestro_core_san PUBLIC ${_san_flags})
# Sanitized code at -O1 (what the sanitizers are meant for) and the tests' own code at -O0, both with
# line tables only: at -O2 -g the tests, with GoogleTest, GoogleMock and cpp-httplib in every file,
# took six times as long to compile, three quarters of the whole test run on two cores. Stack traces
# keep their file and line.
target_compile_options(kestro_core_san PRIVATE -O1 -g1)
target_link_options(kestro_core_san PUBLIC ${_san_flags})
target_link_libraries(kestro_core_san PUBLIC PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)

# Saves the program's files again and again until killed, for the kill-during-save test (not shipped).
add_executable(saver ${PROJECT_SOURCE_DIR}/tests/tools/saver.cpp)
kestro_warnings(saver)
target_link_libraries(saver PRIVATE kestro_stdfs kestro_core)

add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
add_executable(unit_tests ${KESTRO_UNIT_TEST_SOURCES})
kestro_warnings(unit_tests)
target_compile_options(unit_tests PRIVATE -O0 -g1)
target_include_directories(unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(unit_tests PRIVATE kestro_core_san GTest::gmock GTest::gtest_main SQLite::SQLite3 Threads::Threads)
target_compile_definitions(unit_tests PRIVATE
  KESTRO_TOOL_PATH="$<TARGET_FILE:kestro-tool>"
  KESTRO_LOOKUP_SERVER_PATH="$<TARGET_FILE:lookup-server>"
  KESTRO_MANAGER_PATH="$<TARGET_FILE:Manager>"
  KESTRO_SAVER_PATH="$<TARGET_FILE:saver>"
  KESTRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(unit_tests kestro-tool lookup-server Manager saver)
# The server's web login sessions are tested on their own, with a clock the test moves.
target_sources(unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/lookup-server/web_sessions.cpp)
target_link_libraries(unit_tests PRIVATE PkgConfig::SODIUM)
# Each test is its own CTest entry, so that a failure names itself and -j runs them side by side. The
# list is read when CTest starts (not at build time), and a test that hangs is stopped after 5 minutes.
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1" TIMEOUT 300)

find_package(benchmark QUIET)
find_path(PUGIXML_INCLUDE pugixml.hpp)
find_library(PUGIXML_LIB pugixml)
if(benchmark_FOUND AND PUGIXML_INCLUDE AND PUGIXML_LIB AND KESTRO_BENCH_SOURCES)
  add_executable(kestro_bench ${KESTRO_BENCH_SOURCES})
  kestro_warnings(kestro_bench)
  target_include_directories(kestro_bench PRIVATE ${PUGIXML_INCLUDE} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(kestro_bench PRIVATE kestro_fake kestro_stdfs kestro_core benchmark::benchmark ${PUGIXML_LIB})
endif()

# The local data files against SQLite at any size (bench/local/run.sh, ./dev bench local SIZE).
file(GLOB KESTRO_LOCAL_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/local/*.cpp)
if(benchmark_FOUND AND KESTRO_LOCAL_BENCH_SOURCES)
  add_executable(local_vs_sqlite ${KESTRO_LOCAL_BENCH_SOURCES})
  kestro_warnings(local_vs_sqlite)
  target_link_libraries(local_vs_sqlite PRIVATE kestro_stdfs kestro_core benchmark::benchmark SQLite::SQLite3)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/FuzzHarnesses.cmake)
