/*
 * Numbers the authorization and main scenes for use as indices.
 */
#pragma once

namespace SceneIndex {
inline constexpr int kAuthorization = 0;
inline constexpr int kMain = 1;
}  // namespace SceneIndex
