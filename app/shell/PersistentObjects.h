#pragma once

// The objects that live for the whole run: the application object with the task host and
// the profile holder, the audio manager with its music, and the dialog host. Built once, by
// whichever scene comes first.
namespace PersistentObjects {
void EnsureBuilt();
}
