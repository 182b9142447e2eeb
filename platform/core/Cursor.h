#pragma once

namespace platform {

enum class CursorShape { Arrow, Hand, IBeam };

// The mouse cursor the UI asks for: a hand over what can be clicked, an I-beam over text
// fields, an arrow elsewhere. The UI's event routing sets it as the pointer moves; the
// window shows it.
class Cursor {
public:
    static CursorShape Current();
    static void Set(CursorShape shape);
    // "arrow", "hand" or "ibeam".
    static const char* Name(CursorShape shape);
};

}  // namespace platform
