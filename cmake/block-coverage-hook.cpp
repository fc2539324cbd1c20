// Sanitized objects call these at every basic block and at every floating
// comparison, for the fuzz program's coverage: it counts blocks itself
// (tests/fuzz/targets/FuzzerMain.cpp), and libFuzzer, which takes the
// integer comparisons, has no use for floating ones. In every other program
// they do nothing.
extern "C" {
[[gnu::weak]] void __sanitizer_cov_trace_pc() {}
[[gnu::weak]] void __sanitizer_cov_trace_cmpf(float, float) {}
[[gnu::weak]] void __sanitizer_cov_trace_cmpd(double, double) {}
}
