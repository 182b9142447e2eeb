#pragma once

namespace platform {

// Registers the automation command `audio`: what sounds, so that tests check sound without
// hearing it. "music" is {"clip","volume"} of the music playing now, or null; "effects"
// lists {"clip","volume","pitch"} of each effect started since the previous `audio`.
// Call once at start-up in automation runs.
void RegisterAudioCommand();

}  // namespace platform
