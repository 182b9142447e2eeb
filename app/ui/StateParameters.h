#pragma once

#include <any>
#include <memory>
#include <vector>

// The values passed with a screen switch. The switcher never looks inside; it hands the
// same list object to the state and keeps it in its history.
using StateParameters = std::shared_ptr<const std::vector<std::any>>;

inline StateParameters NoParameters() {
    return std::make_shared<const std::vector<std::any>>();
}

inline StateParameters MakeParameters(std::vector<std::any> values) {
    return std::make_shared<const std::vector<std::any>>(std::move(values));
}
