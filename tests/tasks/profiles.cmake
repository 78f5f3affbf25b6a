tarvo_add_test(profile_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OutputProfileTest.cpp
  LIBS tarvo_profiles)
add_dependencies(profile_tests tarvo_resources)
