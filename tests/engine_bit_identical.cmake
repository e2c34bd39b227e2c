# Renders the fixed scenarios with the native build and with this Windows
# build (under wine), and fails unless the two outputs are bit-identical.
# Variables: NATIVE_RENDERER, CROSS_RENDERER, EMULATOR, WORK_DIR.
set(native "${WORK_DIR}/engine_scenarios_native.raw")
set(cross "${WORK_DIR}/engine_scenarios_cross.raw")
file(REMOVE "${native}" "${cross}")

execute_process(COMMAND "${NATIVE_RENDERER}" "${native}" RESULT_VARIABLE nativeResult)
if(NOT nativeResult EQUAL 0)
  message(FATAL_ERROR "native render failed (${nativeResult}); is the native build complete?")
endif()
execute_process(COMMAND ${EMULATOR} "${CROSS_RENDERER}" "${cross}" RESULT_VARIABLE crossResult)
if(NOT crossResult EQUAL 0)
  message(FATAL_ERROR "render under ${EMULATOR} failed (${crossResult})")
endif()
execute_process(COMMAND "${NATIVE_RENDERER}" --compare "${native}" "${cross}" RESULT_VARIABLE compareResult)
if(NOT compareResult EQUAL 0)
  message(FATAL_ERROR "the Windows build renders different audio")
endif()
