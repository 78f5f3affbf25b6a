# The skin preview: a skinned window with caption buttons and a few controls, or the gallery of
# every control (--gallery); --snapshot FILE renders it to a PNG without a display.
# The gallery is an object library so that every section's self-registration is linked in; its
# sections are one file each in Preview/gallery/, each engineer owning theirs.
file(GLOB gallery_sections CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Preview/gallery/*.cpp)
add_library(tarvo_gallery OBJECT ${CMAKE_CURRENT_LIST_DIR}/Preview/Gallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preview/GalleryRows.cpp ${CMAKE_CURRENT_LIST_DIR}/Preview/GalleryScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preview/InputDemo.cpp ${gallery_sections})
target_link_libraries(tarvo_gallery PUBLIC tarvo_app_frame tarvo_dragdrop)
tarvo_warnings(tarvo_gallery)

add_executable(tarvo_preview
  ${CMAKE_CURRENT_LIST_DIR}/Preview/PreviewMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preview/PreviewWindow.cpp)
target_link_libraries(tarvo_preview PRIVATE tarvo_gallery tarvo_app_frame)
target_compile_definitions(tarvo_preview PRIVATE TARVO_SKIN_DIR="${TARVO_APP_DIR}/skins")
add_dependencies(tarvo_preview tarvo_skins)
tarvo_warnings(tarvo_preview)
