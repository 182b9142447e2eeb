/*
 * Passes each libFuzzer input unchanged to FuzzPhoneMask and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzPhoneMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPhoneMask(data, size);
}
