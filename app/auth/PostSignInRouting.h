#pragma once

// Where a freshly signed-in user goes once the profile is held: the promo step off the
// iOS player for a user without an entry organization, otherwise the main scene (with a
// reminder to attach a document photo when there is none).
namespace PostSignInRouting {

void Route();
// Starts loading the main scene and shows the upload reminder when needed.
void EnterMainScene();

}  // namespace PostSignInRouting
