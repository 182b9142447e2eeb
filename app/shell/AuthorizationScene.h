#pragma once

// Builds scene 0: the sign-in screens and the loader, and the objects that survive
// scene loads when they do not exist yet.
namespace AuthorizationScene {
void Build();
}
