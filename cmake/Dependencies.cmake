# Minimum versions are those of Debian 12.
find_package(PkgConfig REQUIRED)

# FFmpeg 5.1: headers only. The engine binds the libraries at run time with dlopen.
pkg_check_modules(FFMPEG_HEADERS REQUIRED
  libavcodec>=59.37 libavformat>=59.27 libavfilter>=8.44 libavdevice>=59.7
  libavutil>=57.28 libswscale>=6.7 libswresample>=4.7)
add_library(ffmpeg_headers INTERFACE)
target_include_directories(ffmpeg_headers SYSTEM INTERFACE ${FFMPEG_HEADERS_INCLUDE_DIRS})

find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Widgets Network Svg)
find_package(PNG 1.6 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip>=1.7)
find_package(Threads REQUIRED)
if(TARVO_BUILD_TESTS)
  find_package(GTest 1.12 REQUIRED)
endif()
