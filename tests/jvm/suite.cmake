# The JVM host test: a real JVM loads the library, drives it as the Android
# host does and checks every call it makes into stand-in host classes.
if(TARGET tiara AND Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
  set(JVMTEST_DIR ${CMAKE_CURRENT_LIST_DIR})
  set(JVMTEST_OUT ${PROJECT_BINARY_DIR}/tests/jvm)

  # The product's entry glue plus the test's probes.
  file(GLOB JVMTEST_ENTRY CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/jni/*.cpp)
  file(GLOB JVMTEST_NATIVE CONFIGURE_DEPENDS ${JVMTEST_DIR}/native/*.cpp)
  add_library(tiara_jvmtest SHARED ${JVMTEST_ENTRY} ${JVMTEST_NATIVE})
  target_link_libraries(tiara_jvmtest PRIVATE tiara_game tiara_engine_jni tiara_engine_gl)
  tiara_warnings(tiara_jvmtest)

  file(GLOB_RECURSE JVMTEST_APP_SOURCES CONFIGURE_DEPENDS ${JVMTEST_DIR}/host/*.java ${JVMTEST_DIR}/driver/*.java)
  file(GLOB JVMTEST_LAUNCHER_SOURCES CONFIGURE_DEPENDS ${JVMTEST_DIR}/launcher/*.java)
  set(JVMTEST_STAMP ${JVMTEST_OUT}/classes.stamp)
  add_custom_command(
    OUTPUT ${JVMTEST_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${JVMTEST_OUT}/app ${JVMTEST_OUT}/launcher
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror -d ${JVMTEST_OUT}/app ${JVMTEST_APP_SOURCES}
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror -d ${JVMTEST_OUT}/launcher ${JVMTEST_LAUNCHER_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${JVMTEST_STAMP}
    DEPENDS ${JVMTEST_APP_SOURCES} ${JVMTEST_LAUNCHER_SOURCES}
    COMMENT "Compiling the JVM host test's Java classes")
  add_custom_target(jvmtest_classes ALL DEPENDS ${JVMTEST_STAMP})
  add_dependencies(tiara_jvmtest jvmtest_classes)

  # -Xcheck:jni turns misuse of JNI (an exception left pending, a bad
  # reference) into warnings, which fail the test.
  set(JVMTEST_ENV "")
  if(TIARA_SANITIZE)
    # The sanitizer runtime must be loaded before the JVM itself; the JVM's
    # own signals and allocations are none of its business.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE JVMTEST_ASAN OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(JVMTEST_ENV "LD_PRELOAD=${JVMTEST_ASAN};ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0")
  endif()
  foreach(case IN ITEMS "jvm_host|full|tiara_jvmtest" "jvm_host_product_library|product|tiara")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 test)
    list(GET case 1 mode)
    list(GET case 2 library)
    add_test(NAME ${test}
             COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:${library}>
                     -cp ${JVMTEST_OUT}/launcher TiaraLauncher ${JVMTEST_OUT}/app
                     ${mode} ${library} ${JVMTEST_OUT}/writable-${mode} ${PROJECT_SOURCE_DIR}/docs/HOST.md
                     ${PROJECT_BINARY_DIR}/assets/pack
             WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${JVMTEST_ENV}"
      FAIL_REGULAR_EXPRESSION "FAIL \\[|WARNING in native method|FATAL ERROR")
  endforeach()
  # The play button at every display rate, a missed up, malformed events, a new context.
  add_test(NAME jvm_host_rates
           COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:tiara_jvmtest>
                   -cp ${JVMTEST_OUT}/launcher TiaraLauncher ${JVMTEST_OUT}/app
                   rates tiara_jvmtest ${JVMTEST_OUT}/writable-rates ${PROJECT_BINARY_DIR}/assets/pack
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(jvm_host_rates PROPERTIES
    ENVIRONMENT "${JVMTEST_ENV}"
    FAIL_REGULAR_EXPRESSION "FAIL \\[|WARNING in native method|FATAL ERROR")
  # Whole visits played as a phone plays them, against the simulator's trace.
  if(TARGET tiara-sim)
    foreach(case IN ITEMS "pool_visit|pool_visit" "pool_share|pool_share" "pool_visit_1920x1080|pool_visit|1920x1080"
                          "bath_background|bath_background" "pool_share_background|pool_share_background"
                          "pool_visit_90Hz|pool_visit|@90" "pool_visit_120Hz|pool_visit|@120"
                          "pool_visit_144Hz|pool_visit|@144" "pool_visit_120Hz_jittered|pool_visit|@120~0.4")
      string(REPLACE "|" ";" case "${case}")
      list(GET case 0 name)
      list(GET case 1 visit)
      list(LENGTH case parts)
      set(size "")
      if(parts GREATER 2)
        list(GET case 2 size)  # the surface the view changes to after the launch, or the display's rate
      endif()
      add_test(NAME jvm_host_visit.${name}
               COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:tiara_jvmtest>
                       -cp ${JVMTEST_OUT}/launcher TiaraLauncher ${JVMTEST_OUT}/app
                       visit tiara_jvmtest ${JVMTEST_OUT}/writable-${name}
                       ${PROJECT_SOURCE_DIR}/tests/scenarios/${visit}.sim $<TARGET_FILE:tiara-sim>
                       ${PROJECT_BINARY_DIR}/assets/pack ${size}
               WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
      set_tests_properties(jvm_host_visit.${name} PROPERTIES
        ENVIRONMENT "${JVMTEST_ENV}"
        FAIL_REGULAR_EXPRESSION "FAIL \\[|WARNING in native method|FATAL ERROR")
    endforeach()
  endif()
endif()
if(NOT TARGET tiara_jvmtest)
  # Without a JDK the test cannot run; it fails rather than vanish from the
  # suite, so a green run always means the library was driven from a JVM.
  message(WARNING "No JDK (javac, java and the JNI headers) found: the JVM host test will fail. "
                  "scripts/setup.sh installs default-jdk-headless.")
  add_test(NAME jvm_host
           COMMAND ${CMAKE_COMMAND} -E echo
                   "FAIL [setup] the JVM host test needs a JDK: javac, java and the JNI headers (default-jdk-headless)")
  set_tests_properties(jvm_host PROPERTIES FAIL_REGULAR_EXPRESSION "FAIL \\[")
endif()
