#pragma once

#include <string>

// What the section's video button does once its dialog is confirmed: play `videoLink` in
// the main (full-screen) player and close the dialog; without a link, only close it.
void PlaySectionVideo(const std::string& videoLink);
