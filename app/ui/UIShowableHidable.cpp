/*
 * Shows or hides a view by switching its object's active flag, so after Instantiate it stays
 * inactive until ShowUI.
 */
#include "ui/UIShowableHidable.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

void UIShowableHidable::ShowUI() {
    GetObject().SetActive(true);
}

void UIShowableHidable::HideUI() {
    GetObject().SetActive(false);
}

void UIShowableHidable::Instantiate() {
    rectTransform = GetObject().GetComponent<platform::RectTransform>();
    GetObject().SetActive(false);
}
