# The folder of third-party sample media: $TARVO_SHARED_MEDIA, else shared/media beside the main
# checkout. A worktree sits elsewhere, so the main checkout is found through git's common folder.
# Run as a script (cmake -DSOURCE=folder -P SharedMedia.cmake) it prints the folder for SOURCE.

function(tarvo_shared_media source out)
  if(NOT "$ENV{TARVO_SHARED_MEDIA}" STREQUAL "")
    set(${out} "$ENV{TARVO_SHARED_MEDIA}" PARENT_SCOPE)
    return()
  endif()
  set(checkout "${source}")
  execute_process(COMMAND git -C "${source}" rev-parse --path-format=absolute --git-common-dir
    OUTPUT_VARIABLE common OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed)
    get_filename_component(name "${common}" NAME)
    if(name STREQUAL ".git")
      get_filename_component(checkout "${common}" DIRECTORY)
    endif()
  endif()
  get_filename_component(folder "${checkout}/../shared/media" ABSOLUTE)
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tarvo_shared_media("${SOURCE}" folder)
  message("${folder}")
endif()
