#pragma once

#include <string>

// A flag kept in the preference store under "BOOL_HASHED_" + key as "True" or "False".
// Nothing is cached: every read goes to the store, every write straight to it.
class BoolHashed {
public:
    static constexpr const char* kPrefix = "BOOL_HASHED_";

    explicit BoolHashed(std::string key) : key(std::move(key)) {}

    bool Value() const;
    void SetValue(bool value);
    const std::string& Key() const { return key; }
    std::string StoreKey() const { return kPrefix + key; }

private:
    std::string key;
};
