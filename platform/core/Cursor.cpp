/*
 * Holds the last shape set, an arrow at first, for others to read, and names shapes as text.
 */
#include "platform/core/Cursor.h"

namespace platform {

namespace {
CursorShape current = CursorShape::Arrow;
}  // namespace

CursorShape Cursor::Current() {
    return current;
}

void Cursor::Set(CursorShape shape) {
    current = shape;
}

const char* Cursor::Name(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hand:
            return "hand";
        case CursorShape::IBeam:
            return "ibeam";
        case CursorShape::Arrow:
            break;
    }
    // Also the answer for a value outside the enumerators.
    return "arrow";
}

}  // namespace platform
