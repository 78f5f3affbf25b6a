# Desktop notifications over the session bus.
add_library(tarvo_platform_notify STATIC ${CMAKE_CURRENT_LIST_DIR}/DesktopNotification.cpp)
target_include_directories(tarvo_platform_notify PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_platform_notify PRIVATE Qt6::Core Qt6::DBus)
tarvo_warnings(tarvo_platform_notify)
