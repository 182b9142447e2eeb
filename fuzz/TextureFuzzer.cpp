/*
 * Passes each libFuzzer input unchanged to FuzzTexture and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzTexture(data, size);
}
