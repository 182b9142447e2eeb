/*
 * Turns a JSON wait condition into a value once, then tests it against the live world as often as
 * asked. Parse reports trouble through the error string, and a non-empty error is what makes a
 * condition invalid; Evaluate answers such a condition with that error before looking at anything
 * else. A target is kept as JSON and resolved afresh at each evaluation, so an object that appears
 * or goes in between is noticed.
 */
#include "platform/automation/Conditions.h"

#include <array>
#include <utility>

#include "platform/automation/IdleProbe.h"
#include "platform/automation/ObjectPath.h"
#include "platform/automation/TargetResolver.h"
#include "platform/core/Object.h"
#include "platform/text/Json.h"

namespace platform {

namespace {

// Read in both directions: Parse goes from name to kind, KindName from kind to name. A kind
// without a row here could not be parsed and would be described as "idle".
constexpr std::array<std::pair<const char*, Conditions::Kind>, 5> kKinds = {{
    {"active", Conditions::Kind::Active},
    {"inactive", Conditions::Kind::Inactive},
    {"text", Conditions::Kind::Text},
    {"gone", Conditions::Kind::Gone},
    {"idle", Conditions::Kind::Idle},
}};

const char* KindName(Conditions::Kind kind) {
    for (const auto& [name, k] : kKinds) {
        if (k == kind) {
            return name;
        }
    }
    return "idle";
}

}  // namespace

Conditions Conditions::Parse(const nlohmann::json& condition) {
    Conditions result;
    // Exactly one key is required, so begin() below is valid and holds the whole condition; {} and
    // an object with two keys are both refused.
    if (!condition.is_object() || condition.size() != 1) {
        result.error =
            "a condition is an object with one of \"active\", \"inactive\", \"text\", \"gone\", "
            "\"idle\"";
        return result;
    }
    auto only = condition.begin();
    const std::string key = only.key();
    const nlohmann::json& value = only.value();
    bool known = false;
    for (const auto& [name, kind] : kKinds) {
        if (key == name) {
            result.kind = kind;
            known = true;
        }
    }
    if (!known) {
        result.error = "unknown condition \"" + key + "\"";
        return result;
    }
    switch (result.kind) {
        case Kind::Text:
            if (!value.is_string()) {
                result.error = "the \"text\" condition takes a string";
            } else {
                result.text = value.get<std::string>();
            }
            break;
        case Kind::Idle:
            // Compares with the JSON value true, so false, 1 and the string "true" are refused
            // too.
            if (value != true) {
                result.error = "the \"idle\" condition takes true";
            }
            break;
        default:
            // The target is stored only after validation, so a valid condition of these kinds has
            // one that Evaluate can resolve.
            if (auto problem = TargetResolver::Validate(value)) {
                result.error = std::string(KindName(result.kind)) + ": " + *problem;
            } else {
                result.target = value;
            }
            break;
    }
    return result;
}

std::string Conditions::Describe() const {
    std::string description = KindName(kind);
    switch (kind) {
        case Kind::Text:
            // Dumping the text as JSON quotes and escapes it, which keeps line breaks in it
            // visible in a message.
            return description + " " + Json::Dump(nlohmann::json(text));
        case Kind::Idle:
            return description;
        default:
            return description + " " + TargetResolver::Describe(target);
    }
}

Conditions::Evaluation Conditions::Evaluate() const {
    if (!IsValid()) {
        return {false, error};
    }
    switch (kind) {
        case Kind::Idle: {
            return {IdleProbe::IsIdle(), IdleProbe::Describe()};
        }
        case Kind::Text: {
            bool shown = TargetResolver::FindByText(text, nullptr) != nullptr;
            return {shown, shown ? "an active object shows it" : "no active object shows it"};
        }
        default:
            break;
    }
    auto resolution = TargetResolver::Resolve(target);
    Object* object = resolution.object;
    // An object that cannot be found satisfies only Gone; Inactive needs an object that exists.
    if (object == nullptr) {
        return {kind == Kind::Gone, "not found"};
    }
    std::string state = ObjectPath::Of(*object) + " is " +
                        (object->ActiveInHierarchy() ? "active"
                         : object->ActiveSelf()      ? "inactive (an ancestor is inactive)"
                                                     : "inactive");
    switch (kind) {
        case Kind::Active:
            return {object->ActiveInHierarchy(), state};
        case Kind::Inactive:
            return {!object->ActiveInHierarchy(), state};
        default:
            return {false, state};  // gone, but it is there
    }
}

}  // namespace platform
