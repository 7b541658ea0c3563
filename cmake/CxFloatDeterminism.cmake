# Floating-point determinism. The battle and the rules must compute identical floats on every
# peer and with every compiler: no contraction into fused multiply-adds, no fast-math, no excess
# precision. The flags are set for the whole build and again on each simulating target (so a
# target's own options cannot drop them), and configuring fails when the compiler, with the
# flags of this build, still contracts, still runs in fast-math or keeps excess precision.

set(CX_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

function(cx_float_determinism target)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE ${CX_FLOAT_FLAGS})
  endif()
endfunction()

include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)

string(TOUPPER "${CMAKE_BUILD_TYPE}" _cx_config)
list(JOIN CX_FLOAT_FLAGS " " _cx_float_flags)
set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_cx_config}} ${_cx_float_flags}")
check_cxx_source_compiles([=[
#include <cfloat>
#if defined(__FAST_MATH__)
#error fast-math is on
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error floats are evaluated with excess precision
#endif
int main() { return 0; }
]=] CX_FLOAT_MODEL_STRICT)
if(NOT CMAKE_CROSSCOMPILING)
  # a * b - c with a product that is inexact in double: contracted into one fused operation it
  # keeps the product's low bits, unfused it does not. The inputs are volatile so nothing folds.
  check_cxx_source_runs([=[
int main() {
  volatile double a = 1.0 + 1.0 / 134217728.0;
  volatile double b = 1.0 - 1.0 / 134217728.0;
  volatile double c = 1.0;
  double x = a, y = b, z = c;
  return (x * y - z) == 0.0 ? 0 : 1;
}
]=] CX_FLOAT_NO_CONTRACTION)
else()
  set(CX_FLOAT_NO_CONTRACTION ON)
endif()
unset(CMAKE_REQUIRED_FLAGS)
if(NOT CX_FLOAT_MODEL_STRICT OR NOT CX_FLOAT_NO_CONTRACTION)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} does not honour "
                      "${_cx_float_flags} with these flags: battles would not compute alike on every peer")
endif()
