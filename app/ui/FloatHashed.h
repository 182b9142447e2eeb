#pragma once

#include <string>

// A number kept in the preference store under "FLOAT_HASHED_" + key, as decimal text in
// an invariant form (a point, no grouping), so the device's number format never changes
// what is stored or read.
class FloatHashed {
public:
    static constexpr const char* kPrefix = "FLOAT_HASHED_";

    explicit FloatHashed(std::string key) : key(std::move(key)) {}

    float Value() const;
    void SetValue(float value);
    std::string StoreKey() const { return kPrefix + key; }

private:
    std::string key;
};
