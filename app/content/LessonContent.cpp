/*
 * Fills the lesson's title, plan and terms from its model. Start parses the body once, shows the
 * plan directly and sends the terms through a new property to RenderTermins, which takes pooled
 * entries and moves them into the terms' column. Blocks with nothing to show are hidden.
 */
#include "content/LessonContent.h"

#include <string>
#include <string_view>

#include "content/HTMLParser.h"
#include "content/Termin.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/HeldParts.h"
#include "ui/PoolManager.h"
#include "ui/PooledEntries.h"

void LessonContent::Start(const LessonModel& model) {
    // Made anew so that the listener of an earlier lesson does not render a second time.
    termins = std::make_shared<EventProperty<std::vector<TerminModel>>>();
    termins->AddOnPropertyChange(
        [this](const std::vector<TerminModel>& list) { RenderTermins(list); });
    HeldParts::SetText(header, model.title);
    HTMLParser::Result parsed = HTMLParser::Parse(model.body);
    // Each line of the plan ends with a break; the last one would leave an empty line under it.
    std::string_view plan = parsed.plan;
    if (plan.ends_with('\n')) {
        plan.remove_suffix(1);
    }
    // The view points into parsed.plan, so the label gets a string of its own.
    HeldParts::SetText(description, std::string(plan));
    HeldParts::SetActive(planBlock, !parsed.plan.empty());
    if (parsed.termins.size() > kMaxTermins) {
        platform::Log::Warning("Lesson " + std::to_string(model.id) + ": showing the first " +
                               std::to_string(kMaxTermins) + " of " +
                               std::to_string(parsed.termins.size()) + " terms");
        // Cut after the warning, which needs the full count: 250 terms are logged as the first 200
        // of 250. Exactly 200 pass uncut.
        parsed.termins.resize(kMaxTermins);
    }
    termins->SetValue(std::move(parsed.termins));
}

void LessonContent::RenderTermins(const std::vector<TerminModel>& list) {
    PooledEntries::Refill(
        poolObjects, PoolManager::kTerminPool, list, looks,
        [](Termin& entry, const TerminModel& model, std::size_t) { entry.Init(model); });
    platform::Object* container = terminsContainer.Get();
    for (const auto& weak : poolObjects) {
        PoolObject* entry = weak.Get();
        if (entry == nullptr || container == nullptr) {
            continue;
        }
        entry->GetObject().SetParent(container);
        if (auto* rect = entry->GetObject().GetComponent<platform::RectTransform>()) {
            // A pooled entry may carry another scale from its last place, so it is set back to
            // full size.
            rect->SetLocalScale({1, 1});
        }
    }
    HeldParts::SetActive(terminsBlock, !poolObjects.empty());
}
