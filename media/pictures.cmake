# Pictures without Qt: PNG and JPEG files, stretching, drawing onto video frames.
add_library(tarvo_media_pictures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BitmapPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureFile.cpp)
target_include_directories(tarvo_media_pictures PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_media_pictures PUBLIC tarvo_engine_core PRIVATE tarvo_png JPEG::JPEG)
tarvo_warnings(tarvo_media_pictures)
