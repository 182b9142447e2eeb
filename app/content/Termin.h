#pragma once

#include <string>

#include "content/TerminModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Text;
}

// One term of a lesson on the lesson screen: the term in bold and its explanation under it,
// both rich text. Sits on the root of a pooled term entry.
class Termin : public platform::Component {
public:
    std::string TypeName() const override { return "Termin"; }

    void Init(const TerminModel& model);

    platform::Weak<platform::Text> termin;
    platform::Weak<platform::Text> description;
};
