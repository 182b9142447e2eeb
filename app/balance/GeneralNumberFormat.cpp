/*
 * Formats with "%.7G", which turns to an exponent from eight whole digits on: 12345678 gives
 * "1.234568E+07".
 */
#include "balance/GeneralNumberFormat.h"

#include <cstdio>

std::string GeneralNumberFormat::Text(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}
