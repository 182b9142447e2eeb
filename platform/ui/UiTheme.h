#pragma once

#include "platform/core/Math.h"

namespace platform {

// The application's look: the palette, sizes and radii the UI builders use by default.
struct UiTheme {
    static constexpr Color background{245, 248, 255, 255};
    static constexpr Color card{255, 255, 255, 255};
    static constexpr Color primary{69, 183, 250, 255};
    static constexpr Color accent{2, 97, 125, 255};  // dark teal: accents and icons
    static constexpr Color body{111, 117, 131, 255};
    static constexpr Color muted{159, 165, 178, 255};
    static constexpr Color error{255, 73, 73, 255};
    static constexpr Color ink{33, 37, 41, 255};  // typed text and titles
    static constexpr Color fieldBorder{217, 223, 236, 255};
    static constexpr Color track{229, 234, 245, 255};
    static constexpr Color selection{234, 246, 254, 255};
    // Around the control that has the keyboard focus: the primary blue.
    static constexpr Color focusRing{69, 183, 250, 255};
    // Behind selected text in a field: the primary blue, light.
    static constexpr Color textSelection{69, 183, 250, 80};
    static constexpr Color transparent{0, 0, 0, 0};
    static constexpr Color white{255, 255, 255, 255};

    static constexpr float cardRadius = 14;
    static constexpr float fieldRadius = 12;
    static constexpr float bodySize = 16;
    static constexpr float rowHeight = 44;
    // Popups (dropdown lists) draw above every screen and dialog.
    static constexpr int popupSortOrder = 30000;
};

}  // namespace platform
