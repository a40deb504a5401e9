// libFuzzer's entry point for one target, chosen by ARBOLITH_FUZZ_FUNCTION at compile time.

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return arbolith::fuzz::ARBOLITH_FUZZ_FUNCTION(data, size);
}
