# Argument parsing of tarvo-convert, kept apart from the program so that tests can reach it.
add_library(tarvo_cli_args STATIC ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp)
target_include_directories(tarvo_cli_args PUBLIC ${CMAKE_SOURCE_DIR})
# The choices are spelled from the profile values so that both give an index one meaning.
target_link_libraries(tarvo_cli_args PRIVATE tarvo_profiles)
tarvo_warnings(tarvo_cli_args)
