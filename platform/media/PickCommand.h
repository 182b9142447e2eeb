#pragma once

namespace platform {

// Registers the automation command `pick`: {"cmd":"pick","file":PATH} makes the next gallery
// or camera request receive that file, {"cmd":"pick","fail":"reason"} makes it fail with the
// reason. Call once at start-up in automation runs.
void RegisterPickCommand();

}  // namespace platform
