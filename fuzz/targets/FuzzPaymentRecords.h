#pragma once

#include <cstddef>
#include <cstdint>

// A payment provider's answer read as a payment, and a bundle price turned into the amount of a
// payment request.
int FuzzPaymentRecords(const std::uint8_t* data, std::size_t size);
