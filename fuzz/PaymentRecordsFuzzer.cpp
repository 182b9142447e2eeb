/*
 * Passes each libFuzzer input unchanged to FuzzPaymentRecords and returns its result.
 */
#include <cstddef>
#include <cstdint>

#include "targets/FuzzPaymentRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPaymentRecords(data, size);
}
