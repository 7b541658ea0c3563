// Marks a fuzz target's own checking code (reference readers, layout comparisons): it keeps the
// address checks but gets no coverage instrumentation, so its branches neither cost a trace call per
// comparison nor reward the fuzzer for inputs that only take new paths through the checker.
#pragma once

#define CX_FUZZ_CHECK __attribute__((no_sanitize("coverage")))
