/*
 * Holds size overrides that the layout pass puts in place of what it measured from the object's
 * content, each axis on its own. A setter stores its value through Assign, which reports real
 * changes to the RectTransform.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Overrides the sizes a layout group reads from an object (negative: not set). Changed
// through the setters, which lay out again what reads them.
class LayoutElement : public Component {
public:
    LayoutElement() { DeclareHooks(Hooks::None); }
    std::string TypeName() const override { return "LayoutElement"; }
    bool IgnoreLayout() const { return ignoreLayout; }
    float MinWidth() const { return minWidth; }
    float MinHeight() const { return minHeight; }
    float PreferredWidth() const { return preferredWidth; }
    float PreferredHeight() const { return preferredHeight; }
    float FlexibleWidth() const { return flexibleWidth; }
    float FlexibleHeight() const { return flexibleHeight; }
    void SetIgnoreLayout(bool value) { Assign(ignoreLayout, value); }
    void SetMinWidth(float value) { Assign(minWidth, value); }
    void SetMinHeight(float value) { Assign(minHeight, value); }
    void SetPreferredWidth(float value) { Assign(preferredWidth, value); }
    void SetPreferredHeight(float value) { Assign(preferredHeight, value); }
    void SetFlexibleWidth(float value) { Assign(flexibleWidth, value); }
    void SetFlexibleHeight(float value) { Assign(flexibleHeight, value); }

private:
    // When true, the parent group neither measures nor places this object, and its recorded
    // arrangement counts as incomplete.
    bool ignoreLayout = false;
    // Zero counts as set. With this unset and a preferred width of 80, the measured minimum is 80
    // too; with 100 here, that preferred width rises to 100.
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    template <class T>
    void Assign(T& field, T value) {
        // Setting an equal value again asks for no layout.
        if (field != value) {
            field = value;
            if (!IsDestroyed()) {
                RectTransform::LayoutInputChanged(GetObject());
            }
        }
    }
};

}  // namespace platform
