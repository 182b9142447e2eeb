/*
 * Passes each libFuzzer input unchanged to FuzzRichText and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzRichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzRichText(data, size);
}
