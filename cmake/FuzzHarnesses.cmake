# The fuzz harnesses (tests/fuzz/NAME_fuzz.cpp), built two ways:
# - in the native tree, all of them into one executable, fuzz_replay, with the sanitized core, and one
#   CTest entry per harness (Fuzz.NAME) that runs it once over tests/fuzz/corpus/NAME and
#   tests/fuzz/reproducers/NAME;
# - in a clang tree configured with KESTRO_FUZZ=ON (./dev fuzz: build/fuzz), each into its own
#   libFuzzer executable fuzz_NAME.
file(GLOB KESTRO_FUZZ_HARNESSES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
# The lookup server's request handling, apart from its main, for the harness that calls it directly.
set(KESTRO_FUZZ_SERVER_SOURCES ${KESTRO_LOOKUP_SERVER_SOURCES} ${CMAKE_BINARY_DIR}/generated/definitions_data.cpp
  ${CMAKE_BINARY_DIR}/generated/help_pages_data.cpp)
list(FILTER KESTRO_FUZZ_SERVER_SOURCES EXCLUDE REGEX "/tools/lookup-server/main\\.cpp$")

function(kestro_fuzz_harness_name source out)
  get_filename_component(file_name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" harness ${file_name})
  set(${out} ${harness} PARENT_SCOPE)
endfunction()

if(KESTRO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KESTRO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  set(_fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  kestro_library(kestro_fuzz_core ${KESTRO_CORE_SOURCES} ${KESTRO_FAKE_SOURCES} ${KESTRO_STDFS_SOURCES}
    ${KESTRO_HTTPLIB_SOURCES} ${KESTRO_OPENSSL_SOURCES})
  target_compile_options(kestro_fuzz_core PUBLIC ${_fuzz_flags} -fsanitize=fuzzer-no-link)
  target_link_libraries(kestro_fuzz_core PUBLIC PkgConfig::HTTPLIB OpenSSL::Crypto Threads::Threads)
  add_library(kestro_fuzz_server STATIC ${KESTRO_FUZZ_SERVER_SOURCES})
  target_include_directories(kestro_fuzz_server PUBLIC ${PROJECT_SOURCE_DIR}/tools/lookup-server)
  target_link_libraries(kestro_fuzz_server PUBLIC kestro_fuzz_core SQLite::SQLite3 PkgConfig::HTTPLIB OpenSSL::SSL
    PkgConfig::SODIUM Threads::Threads)
  add_custom_target(fuzz_all)
  foreach(source ${KESTRO_FUZZ_HARNESSES})
    kestro_fuzz_harness_name(${source} harness)
    add_executable(fuzz_${harness} ${source})
    target_compile_definitions(fuzz_${harness} PRIVATE KESTRO_FUZZ_LIBFUZZER)
    target_include_directories(fuzz_${harness} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/fuzz)
    target_compile_options(fuzz_${harness} PRIVATE ${_fuzz_flags} -fsanitize=fuzzer)
    target_link_options(fuzz_${harness} PRIVATE ${_fuzz_flags} -fsanitize=fuzzer)
    target_link_libraries(fuzz_${harness} PRIVATE kestro_fuzz_server kestro_fuzz_core)
    add_dependencies(fuzz_all fuzz_${harness})
  endforeach()
  # The seed corpora of the reply harnesses, from real traffic (tests/fuzz/make_seeds.cpp).
  add_executable(fuzz_make_seeds EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/fuzz/make_seeds.cpp)
  target_include_directories(fuzz_make_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_link_options(fuzz_make_seeds PRIVATE ${_fuzz_flags})
  target_link_libraries(fuzz_make_seeds PRIVATE kestro_fuzz_server kestro_fuzz_core)
else()
  add_library(kestro_server_san STATIC EXCLUDE_FROM_ALL ${KESTRO_FUZZ_SERVER_SOURCES})
  target_include_directories(kestro_server_san PUBLIC ${PROJECT_SOURCE_DIR}/tools/lookup-server)
  # As the sanitized core and the unit tests (Native.cmake): quick to compile, stack traces intact.
  target_compile_options(kestro_server_san PRIVATE -O1 -g1)
  target_link_libraries(kestro_server_san PUBLIC kestro_core_san SQLite::SQLite3 PkgConfig::HTTPLIB OpenSSL::SSL
    PkgConfig::SODIUM Threads::Threads)
  add_executable(fuzz_replay ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp ${KESTRO_FUZZ_HARNESSES})
  kestro_warnings(fuzz_replay)
  target_compile_options(fuzz_replay PRIVATE -O0 -g1)
  target_include_directories(fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_link_libraries(fuzz_replay PRIVATE kestro_server_san kestro_core_san)
  foreach(source ${KESTRO_FUZZ_HARNESSES})
    kestro_fuzz_harness_name(${source} harness)
    add_test(NAME Fuzz.${harness}
      COMMAND fuzz_replay ${harness} ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${harness}
        ${PROJECT_SOURCE_DIR}/tests/fuzz/reproducers/${harness})
    set_tests_properties(Fuzz.${harness} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1" TIMEOUT 300)
  endforeach()
endif()
