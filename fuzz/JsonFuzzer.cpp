/*
 * Passes each libFuzzer input unchanged to FuzzJson and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzJson(data, size);
}
