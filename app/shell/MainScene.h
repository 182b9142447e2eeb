#pragma once

// Builds scene 1: the four tabs with their screens, the tab bar and the data services.
namespace MainScene {
void Build();
}
