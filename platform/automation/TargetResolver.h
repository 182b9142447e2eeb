#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Object;

// Finds the object a command's target names: {"path":…}, {"name":…} or {"text":…}, each
// optionally with "within": another target to search under. Destroyed objects are never
// found.
class TargetResolver {
public:
    struct Resolution {
        Object* object = nullptr;
        std::string error;  // set when nothing was found or the target is malformed
    };

    // Why the target is malformed, or none when its shape is right (it may still not match).
    static std::optional<std::string> Validate(const nlohmann::json& target);
    static Resolution Resolve(const nlohmann::json& target);
    // For error texts: the target as compact JSON.
    static std::string Describe(const nlohmann::json& target);

    // The searches themselves, over `scope`'s descendants or the whole world when null.
    static Object* FindByPath(const std::string& path, Object* scope);
    static Object* FindByName(const std::string& name, Object* scope);
    static Object* FindByText(const std::string& text, Object* scope);

private:
    static std::vector<Object*> Starts(Object* scope);
};

}  // namespace platform
