// libFuzzer's entry point for one target, chosen by ARBOLITH_FUZZ_FUNCTION at compile time.

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return arbolith::fuzz::ARBOLITH_FUZZ_FUNCTION(data, size);
}

// The default quarantine (256 MB of freed blocks held back) makes every run touch fresh pages:
// it cost the text readers two thirds of their speed. 16 MB still holds the blocks one input
// frees, so a use after free within a run is still caught. ASAN_OPTIONS overrides this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
