/*
 * Passes each libFuzzer input unchanged to FuzzServerRequest and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzServerRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzServerRequest(data, size);
}
