# tarvo-convert: the command-line converter, in the application folder beside sizeconfig.txt.
add_library(tarvo_cli_run STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ConvertRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StopSignals.cpp)
target_include_directories(tarvo_cli_run PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_cli_run PUBLIC tarvo_cli_args tarvo_tasks_control)
tarvo_warnings(tarvo_cli_run)

string(REPLACE "." ";" cli_version_parts "${PROJECT_VERSION}")
list(GET cli_version_parts 0 cli_version_major)
list(GET cli_version_parts 1 cli_version_minor)
list(GET cli_version_parts 2 cli_version_release)
list(GET cli_version_parts 3 cli_version_build)
add_executable(tarvo-convert ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_SOURCE_DIR}/core/VersionStamp.cpp)
target_compile_definitions(tarvo-convert PRIVATE
  TARVO_VERSION_MAJOR=${cli_version_major}
  TARVO_VERSION_MINOR=${cli_version_minor}
  TARVO_VERSION_RELEASE=${cli_version_release}
  TARVO_VERSION_BUILD=${cli_version_build})
target_link_libraries(tarvo-convert PRIVATE tarvo_cli_run)
set_target_properties(tarvo-convert PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVO_APP_DIR})
if(TARGET tarvo_resources)
  add_dependencies(tarvo-convert tarvo_resources)
endif()
tarvo_warnings(tarvo-convert)
