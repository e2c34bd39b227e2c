# Every target computes single precision the same way: SSE2 arithmetic and
# no fused multiply-adds, so all builds render bit-identical audio.
add_compile_options(-Wall -Wextra -msse2 -mfpmath=sse -ffp-contract=off)
# A value silently narrowed or an inner name hiding an outer one is a fault
# here; constructor parameters named after their members are not.
add_compile_options(-Wconversion -Wshadow=local)

# CI builds every tree with warnings as errors.
option(K77S_WERROR "Treat compiler warnings as errors" OFF)
if(K77S_WERROR)
  add_compile_options(-Werror)
endif()

if(WIN32)
  # Hosts built with other compilers only promise 4-byte stack alignment.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_compile_options(-mincoming-stack-boundary=2)
    # msvcrt's malloc only promises 8 bytes here, so anything aligned wider
    # (the engine's four-step tracks) must come from the aligned new.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)
  endif()
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(K77S_SANITIZE "" CACHE STRING "Sanitizers for this build: address, thread, or empty")
if(K77S_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
elseif(K77S_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -g)
  add_link_options(-fsanitize=thread)
endif()
