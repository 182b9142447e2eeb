/*
 * Passes each libFuzzer input unchanged to FuzzUrlEncoding and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzUrlEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzUrlEncoding(data, size);
}
