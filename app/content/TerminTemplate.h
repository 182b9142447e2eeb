#pragma once

#include <memory>

namespace platform {
class Object;
}

inline constexpr const char* kTerminTemplateName = "Termin";

// The term entry of pool 3: a detached white card whose root carries the PoolObject and the
// Termin, with the term (`termin`) over its explanation (`description`); its height follows
// the wrapped texts. The caller owns it until it hands it to the tree.
std::shared_ptr<platform::Object> BuildTerminTemplate();
