#pragma once

namespace platform {

// Builds one scene that shows every widget in its states, in the application's look: for
// checking the toolkit by eye and by screenshot (`medlearn --gallery`).
void BuildWidgetGallery();

}  // namespace platform
