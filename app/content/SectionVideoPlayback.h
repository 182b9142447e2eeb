#pragma once

#include <string>

// What the section's video button does once its dialog is confirmed: play `videoLink` in
// the main (full-screen) player and close the dialog.
void PlaySectionVideo(const std::string& videoLink);
