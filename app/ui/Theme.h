#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/ui/UiTheme.h"

// The application's one palette and its type sizes. The colours the platform's widgets draw
// with come from platform::UiTheme, so a screen and the widgets on it always agree; the
// application's own colours follow. Screens take every colour from here.
namespace Theme {

using platform::Color;
using platform::UiTheme;

inline constexpr Color kBackground = UiTheme::background;
inline constexpr Color kCard = UiTheme::card;
inline constexpr Color kPrimary = UiTheme::primary;
inline constexpr Color kAccent = UiTheme::accent;
inline constexpr Color kBody = UiTheme::body;
inline constexpr Color kMuted = UiTheme::muted;
inline constexpr Color kError = UiTheme::error;
inline constexpr Color kTitle = UiTheme::ink;
inline constexpr Color kWhite = UiTheme::white;
inline constexpr Color kTransparent = UiTheme::transparent;
inline constexpr Color kFieldBorder = UiTheme::fieldBorder;
// Pale blue under secondary buttons and hint panels.
inline constexpr Color kSoft = UiTheme::selection;

// Dims the screens under an open dialog.
inline constexpr Color kBackdrop{12, 24, 44, 150};
// Dims a locked entry.
inline constexpr Color kLockShade{12, 24, 44, 90};
// The selected tab's circle: the primary blue, faint.
inline constexpr Color kTabHighlight{69, 183, 250, 40};
// Where a remote picture will appear: the catalogue's entries, the profile's photos.
inline constexpr Color kPicturePlaceholder{240, 245, 252, 255};
inline constexpr Color kPhotoPlaceholder{226, 236, 248, 255};
// A lesson's progress bar.
inline constexpr Color kProgressTrack = kBackground;
inline constexpr Color kProgressFill{255, 225, 126, 255};
// The profile's name check: a missing name in red, the save button greyed out.
inline constexpr Color kNameMissing{255, 0, 0, 255};
inline constexpr Color kPlaceholderFilled{50, 50, 50, 128};
inline constexpr Color kSaveDisabled{200, 200, 200, 128};
// The document badge's states.
inline constexpr Color kModeration = kPrimary;
inline constexpr Color kApproved = kAccent;

// The games: a letter cell being selected and its letter, the found words' colours by
// word index, and a wrong answer's outline.
inline constexpr Color kCellSelected{194, 233, 255, 255};
inline constexpr Color kCellSelectedLetter{0, 0, 0, 255};
inline constexpr std::array<Color, 6> kFoundWords{{{123, 206, 255, 255},
                                                   {255, 202, 6, 255},
                                                   {175, 236, 141, 255},
                                                   {254, 0, 0, 255},
                                                   {2, 0, 105, 255},
                                                   {174, 43, 0, 255}}};
inline constexpr Color kAnswerWrong{174, 73, 73, 255};

// A video's backdrop, the strip of its controls over the picture, and its loading ring's
// track.
inline constexpr Color kVideoBackdrop{0, 0, 0, 255};
inline constexpr Color kVideoControls{0, 0, 0, 140};
inline constexpr Color kRingTrack{255, 255, 255, 70};

inline constexpr float kCardRadius = UiTheme::cardRadius;
inline constexpr float kTitleSize = 24;
inline constexpr float kBodySize = UiTheme::bodySize;
inline constexpr float kSmallSize = 14;

}  // namespace Theme
