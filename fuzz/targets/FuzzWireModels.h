#pragma once

#include <cstddef>
#include <cstdint>

// A backend response body read as every record and every array endpoint reads it.
int FuzzWireModels(const std::uint8_t* data, std::size_t size);
