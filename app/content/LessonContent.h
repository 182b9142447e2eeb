#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "backend/LessonModel.h"
#include "content/TerminModel.h"
#include "platform/core/Weak.h"
#include "ui/EntryLooks.h"
#include "ui/EventProperty.h"
#include "ui/PoolObject.h"

namespace platform {
class ContentSizeFitter;
class Object;
class Text;
}  // namespace platform
class Termin;

// The lesson screen's text: the title, the plan and the terms, split from the lesson's HTML
// body. Each term is a pooled entry of the terms' column.
class LessonContent {
public:
    // Real lessons have a dozen terms; a body with thousands (within the parser's size bound)
    // would cost every opening a long frame for entries no one reads.
    static constexpr std::size_t kMaxTermins = 200;

    LessonContent() = default;
    LessonContent(const LessonContent&) = delete;
    LessonContent& operator=(const LessonContent&) = delete;

    // Fills the title, parses the body into the plan and the terms, and renders the terms (the
    // first kMaxTermins of them; a cut is logged).
    void Start(const LessonModel& model);

    platform::Weak<platform::Text> header;
    platform::Weak<platform::Text> description;
    // The plan's block (its heading and `description`), hidden while the plan is empty.
    platform::Weak<platform::Object> planBlock;
    // The terms' block (its heading and `terminsContainer`), hidden while there are none.
    platform::Weak<platform::Object> terminsBlock;
    platform::Weak<platform::Object> terminsContainer;
    // The terms' column sizes itself to its entries in the frame's layout pass.
    platform::Weak<platform::ContentSizeFitter> terminsContainerContentSizeFiletr;
    // New for each lesson; its change renders the terms.
    std::shared_ptr<EventProperty<std::vector<TerminModel>>> termins;
    // The term entries taken from the pool, in display order.
    std::vector<platform::Weak<PoolObject>> poolObjects;

private:
    void RenderTermins(const std::vector<TerminModel>& list);

    EntryLooks<Termin> looks;
};
