# The Windows installer (installer/KestroLookup.nsi), made by makensis (Debian's nsis) when the
# machine has it: build/windows/KestroLookup-VERSION-setup.exe, with the program, kestro-tool,
# Manager, the definitions and the documents. ./dev package builds it.
find_program(KESTRO_MAKENSIS makensis)
if(KESTRO_MAKENSIS)
  set(KESTRO_INSTALLER ${CMAKE_BINARY_DIR}/KestroLookup-${PROJECT_VERSION}-setup.exe)
  file(GLOB KESTRO_INSTALLER_INPUTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/installer/*.nsi
       ${PROJECT_SOURCE_DIR}/installer/*.nsh ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.csv)
  add_custom_command(OUTPUT ${KESTRO_INSTALLER}
    COMMAND ${KESTRO_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM_EXE=${KESTRO_EXE_NAME}.exe
            -DBIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DOUTFILE=${KESTRO_INSTALLER} ${PROJECT_SOURCE_DIR}/installer/KestroLookup.nsi
    DEPENDS KestroLookup kestro-tool Manager ${KESTRO_INSTALLER_INPUTS}
            ${PROJECT_SOURCE_DIR}/data/definitions.xml ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "Making the installer ${KESTRO_INSTALLER}"
    VERBATIM)
  add_custom_target(installer ALL DEPENDS ${KESTRO_INSTALLER})
  file(WRITE ${CMAKE_BINARY_DIR}/installer-name.txt "KestroLookup-${PROJECT_VERSION}-setup.exe\n")
endif()

# Its tests: installer_tests.exe installs, starts and removes under Wine in a prefix of its own
# (build/windows/wineprefix-installer), which tests/win/installer/run.sh prepares around each run.
if(KESTRO_MAKENSIS)
  add_executable(installer_tests ${PROJECT_SOURCE_DIR}/tests/win/installer/installer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/win/program_runner.cpp ${PROJECT_SOURCE_DIR}/src/platform/win32/wide.cpp)
  kestro_warnings(installer_tests)
  target_include_directories(installer_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/tests/win ${PROJECT_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(installer_tests PRIVATE KESTRO_PROGRAM_EXE="${KESTRO_EXE_NAME}.exe")
  target_link_libraries(installer_tests PRIVATE GTest::gtest_main shell32 ole32 advapi32 user32)
  add_dependencies(installer_tests installer)
  set_target_properties(installer_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${PROJECT_SOURCE_DIR}/tests/win/installer/run.sh;${CMAKE_BINARY_DIR}/wineprefix-installer;${KESTRO_INSTALLER}")
  gtest_discover_tests(installer_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
