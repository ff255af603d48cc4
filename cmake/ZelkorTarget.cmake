# Settings for the whole tree, GoogleTest included.
if(ZELKOR_SANITIZE AND NOT MSVC)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZELKOR_FUZZ_ENGINE)
  # GCC's own coverage instrumentation, which fuzz/afl_coverage.cpp and AFL++'s runtime turn
  # into AFL++'s edge map and comparison log.
  add_compile_options(-fsanitize-coverage=trace-pc,trace-cmp)
  if(NOT ZELKOR_SANITIZE)
    # Without AddressSanitizer, whose every allocation of a table-sized block costs a fresh
    # mapping, the targets run tens of times faster; undefined behaviour still aborts, and the
    # library's and compiler's cheap bounds checks stay. scripts/fuzz.sh replays what the engine
    # kept under AddressSanitizer.
    add_compile_options(-fsanitize=undefined -fno-sanitize-recover=undefined
                        -fstack-protector-strong -D_FORTIFY_SOURCE=2 -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=undefined)
  endif()
endif()
if(WIN32 AND NOT MSVC)
  # One self-contained exe: no mingw runtime DLLs beside it.
  add_link_options(-static)
  # A release build's programs carry no symbols: the download stays small.
  add_link_options($<$<CONFIG:Release>:-s>)
endif()

# Headers made at configure time (base/version.h), found beside the sources' own.
set(ZELKOR_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

# Compiler settings for our own targets: C++20, code page 932 narrow literals, warnings.
function(zelkor_target target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${ZELKOR_GENERATED_DIR})
  if(MSVC)
    # /execution-charset is MSVC's -fexec-charset; sources are UTF-8.
    target_compile_options(${target} PRIVATE /source-charset:utf-8 /execution-charset:.932 /W4 /permissive-)
    if(ZELKOR_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932
                           -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(ZELKOR_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# A static library of our own from the listed sources.
function(zelkor_library target)
  add_library(${target} STATIC ${ARGN})
  zelkor_target(${target})
endfunction()

# A Windows program whose entry is wmain or wWinMain. MinGW's startup code calls main or WinMain
# unless told -municode; MSVC's linker picks the wide entry by itself and knows no such option.
function(zelkor_wide_entry target)
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()
