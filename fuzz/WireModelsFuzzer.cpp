/*
 * Passes each libFuzzer input unchanged to FuzzWireModels and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzWireModels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzWireModels(data, size);
}
