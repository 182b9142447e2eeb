#pragma once

#include "platform/core/Math.h"

// The application's palette and type sizes.
namespace Theme {
inline constexpr platform::Color kBackground{245, 248, 255, 255};
inline constexpr platform::Color kCard{255, 255, 255, 255};
inline constexpr platform::Color kPrimary{69, 183, 250, 255};
inline constexpr platform::Color kAccent{2, 97, 125, 255};
inline constexpr platform::Color kBody{111, 117, 131, 255};
inline constexpr platform::Color kMuted{159, 165, 178, 255};
inline constexpr platform::Color kError{255, 73, 73, 255};
inline constexpr platform::Color kTitle{33, 37, 48, 255};
inline constexpr platform::Color kWhite{255, 255, 255, 255};
inline constexpr platform::Color kFieldBorder{217, 223, 236, 255};
inline constexpr float kCardRadius = 14;
inline constexpr float kTitleSize = 24;
inline constexpr float kBodySize = 16;
inline constexpr float kSmallSize = 14;
}  // namespace Theme
