#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// The root of a UI tree. Canvases draw in `sortOrder` order; the highest takes pointer
// events first. A canvas under another canvas's tree is laid out with that tree but drawn
// in its own order.
//
// How the canvas meets the screen (the phone's column on a desktop window):
// - it is scaled from the reference size of 390 × 844 units to fill the screen's height or
//   width, whichever is tighter, but never below its designed size: a unit is at least one
//   window point (Screen::PixelDensity() pixels), so text is never drawn smaller than
//   designed and a window shorter than the content gives the layout its real height, for
//   screens to scroll, instead of shrinking everything;
// - it is at most kColumnMaxWidth units wide: in a wider window the column stands centred
//   on the background and nothing stretches across the width (unless SetPhoneColumn(false):
//   a landscape screen such as a full-screen video lays out across the whole width).
// While the screen is turned to landscape the reference is 844 × 390 and there is no column.
class Canvas : public Component {
public:
    Canvas() { DeclareHooks(Hooks::Created | Hooks::Shown | Hooks::Hidden); }
    static constexpr float kReferenceWidth = 390;
    static constexpr float kReferenceHeight = 844;
    // The widest the phone's column grows, in units: wider, lines of text get long and
    // forms stretch beyond what reads comfortably.
    static constexpr float kColumnMaxWidth = 480;

    std::string TypeName() const override { return "Canvas"; }

    int sortOrder = 0;

    // Pixels per canvas unit for the current screen.
    static float ScaleFactor();
    // The canvas (the column) in units for the current screen: 390 × 844 for a phone-sized
    // window, narrower than 390 only in a window narrower than that.
    static Vec2 CanvasSize();
    // Where the column's top left stands on the screen, in pixels.
    static Vec2 ColumnOrigin();
    // Whether the canvas keeps to the phone's column (the default) or spans the screen.
    static void SetPhoneColumn(bool keep);
    static bool PhoneColumn();

    // The active canvases, in drawing order: ascending sortOrder, ties in the order they
    // were shown. Nested ones included.
    static std::vector<Canvas*> ActiveCanvases();
    // Whether an ancestor object carries a canvas too.
    bool IsNested() const;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace platform
