# vantor_target_defaults(target): the warning and sanitizer settings every target of ours shares.
function(vantor_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

if(VANTOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
