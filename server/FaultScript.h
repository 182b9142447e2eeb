#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Fault.h"
#include "JsonText.h"

// The scripted answers set through the admin API. Called under the server's lock.
class FaultScript {
public:
    // The fault, or the reason the description is refused.
    static std::optional<Fault> FromJson(const Json& description, std::string& error);

    void Add(Fault fault) { faults.push_back(std::move(fault)); }
    // Uses up one time of the first fault that matches.
    std::optional<Fault> Take(const std::string& method, const std::string& path,
                              const std::string& target);
    void Clear() { faults.clear(); }
    std::size_t Count() const { return faults.size(); }

private:
    std::vector<Fault> faults;
};
