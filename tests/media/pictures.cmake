tarvo_add_test(tarvo_media_picture_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureTest.cpp
  LIBS tarvo_media_pictures)
