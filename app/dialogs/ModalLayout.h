#pragma once

class ModalUI;

// Builds the modal host: an overlay canvas above every screen holding a dimmed backdrop and
// the eight dialogs, and wires the host's dialog records. The host registers itself as
// ModalUI::Instance on its first frame and then survives scene loads; building it again (a
// scene loaded again) makes the copy remove itself and its canvas.
// The host lives in the tree; the reference is valid until the tree destroys it.
ModalUI& BuildModalUI();
