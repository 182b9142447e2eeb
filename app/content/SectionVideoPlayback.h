#pragma once

#include <string>

// What the section's video button does once its dialog is confirmed: play `videoLink` in
// the main (full-screen capable) player and close the dialog. Until the video player exists
// it only closes the dialog.
void PlaySectionVideo(const std::string& videoLink);
