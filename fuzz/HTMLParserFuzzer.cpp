/*
 * Passes each libFuzzer input unchanged to FuzzHTMLParser and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzHTMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzHTMLParser(data, size);
}
