#pragma once

#include <string>
#include <vector>

// Lookups in arrays of texts.
class ArrayExtension {
public:
    // Index of the first element equal to `str` (exact, case-sensitive), or -1.
    static int IndexOf(const std::vector<std::string>& array, const std::string& str) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i] == str) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};
