# The scenario renders of the reference instrument must stay as they were
# recorded (their SHA-256 is kept in golden_renders.sha256), and the shipped
# instrument must render the very same bits.
# Variables: RENDERER, EMULATOR (may be empty), REFERENCE_PLUGIN, SHIPPED_PLUGIN, GOLDEN, WORK_DIR.
set(reference "${WORK_DIR}/golden_reference.raw")
set(shipped "${WORK_DIR}/golden_shipped.raw")
file(REMOVE "${reference}" "${shipped}")

foreach(side reference shipped)
  if(side STREQUAL "reference")
    set(plugin "${REFERENCE_PLUGIN}")
  else()
    set(plugin "${SHIPPED_PLUGIN}")
  endif()
  execute_process(COMMAND ${EMULATOR} "${RENDERER}" "${${side}}" "${plugin}" RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${side} render failed (${result})")
  endif()
endforeach()

file(SHA256 "${reference}" digest)
file(READ "${GOLDEN}" golden)
string(STRIP "${golden}" golden)
if(NOT digest STREQUAL golden)
  message(FATAL_ERROR "the reference renders changed: ${digest}, recorded ${golden}")
endif()
file(SHA256 "${shipped}" shippedDigest)
if(NOT shippedDigest STREQUAL golden)
  message(FATAL_ERROR "the shipped instrument renders other audio than the reference")
endif()
