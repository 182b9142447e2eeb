/*
 * Passes each libFuzzer input unchanged to FuzzTransliteration and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzTransliteration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzTransliteration(data, size);
}
