# Output profiles and the frame-size table.
add_library(tarvo_profiles STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OutputProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SizeConfig.cpp)
target_include_directories(tarvo_profiles PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_profiles PUBLIC tarvo_i18n tarvo_core)
tarvo_warnings(tarvo_profiles)
