/*
 * Passes each libFuzzer input unchanged to FuzzMailAddress and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzMailAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzMailAddress(data, size);
}
