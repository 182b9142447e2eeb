#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// What a wait command waits for: {"active":TARGET}, {"inactive":TARGET}, {"text":S} (some
// active object shows exactly S), {"gone":TARGET} (nothing matches) or {"idle":true} (no
// request in flight and no task waiting on one). Parsed once, evaluated every frame.
class Conditions {
public:
    enum class Kind { Active, Inactive, Text, Gone, Idle };
    struct Evaluation {
        bool holds = false;
        std::string state;  // what was seen, for the answer of a wait that timed out
    };

    // A malformed condition comes back with IsValid() false and Error() telling why.
    static Conditions Parse(const nlohmann::json& condition);

    bool IsValid() const { return error.empty(); }
    const std::string& Error() const { return error; }
    Kind GetKind() const { return kind; }
    Evaluation Evaluate() const;
    // "active {"name":"X"}", for messages.
    std::string Describe() const;

private:
    Kind kind = Kind::Idle;
    nlohmann::json target;
    std::string text;
    std::string error;
};

}  // namespace platform
