/*
 * Assembles the entry for one lesson term: a card with two labels in a column, wired to a Termin
 * on the same root. The labels start empty, and Termin::Init fills them later through the pointers
 * set here.
 */
#include "content/TerminTemplate.h"

#include "content/Termin.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Parts.h"
#include "ui/PoolObject.h"

using platform::Object;

std::shared_ptr<Object> BuildTerminTemplate() {
    std::shared_ptr<Object> root = Object::CreateDetached(kTerminTemplateName);
    // The height of 0 is only a starting value; the column below sizes the card.
    Parts::Rect(*root).SetTopStretch({}, 0);
    // The card's image takes no taps, leaving them to what lies behind it.
    platform::UiFactory::AddImage(*root, Theme::kCard, Theme::kCardRadius).raycastTarget = false;
    // The card is as high as its two texts at the width the terms' column gives it.
    Parts::Column(*root, 6, platform::Insets::Symmetric(16, 14));
    root->AddComponent<PoolObject>();
    auto& entry = root->AddComponent<Termin>();

    platform::Text& term = Parts::Label(*root, "termin", "", Parts::kCardTitle);
    term.alignment = platform::TextAlignment::UpperLeft;
    entry.termin = &term;
    platform::Text& explanation = Parts::Label(*root, "description", "", Parts::kBody);
    explanation.alignment = platform::TextAlignment::UpperLeft;
    entry.description = &explanation;
    return root;
}
