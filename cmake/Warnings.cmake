# Project-wide compile flags: warnings everywhere, sanitizers on request.
function(tarvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${TARVO_WERROR}>:-Werror>)
endfunction()

if(TARVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TARVO_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
