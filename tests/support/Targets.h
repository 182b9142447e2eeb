#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Targets of the automation protocol, as the drivers name them.
// The first object called `name`.
inline nlohmann::json Named(const std::string& name) {
    return {{"name", name}};
}
// The first object called `name` under the first one called `outer`.
inline nlohmann::json In(const std::string& name, const std::string& outer) {
    return {{"name", name}, {"within", Named(outer)}};
}
// The first object called `name` under the object at `outerPath`.
inline nlohmann::json InPath(const std::string& name, const std::string& outerPath) {
    return {{"name", name}, {"within", {{"path", outerPath}}}};
}
