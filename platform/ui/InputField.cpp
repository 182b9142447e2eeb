#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
Weak<InputField> focused;
// Keys of a frame go to one field, even if focus moves to another within the frame.
long long keysTakenFrame = -1;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t ByteOffset(const std::string& s, int codePoints) {
    std::size_t i = 0;
    for (int n = 0; i < s.size() && n < codePoints; ++n) {
        ++i;
        while (i < s.size() && IsContinuation(s[i])) {
            ++i;
        }
    }
    return i;
}

int CountCodePoints(const std::string& s) {
    int n = 0;
    for (char c : s) {
        n += IsContinuation(c) ? 0 : 1;
    }
    return n;
}

std::vector<std::string> SplitCodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i + 1;
        while (j < s.size() && IsContinuation(s[j])) {
            ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string Truncated(const std::string& s, int limit) {
    return limit > 0 ? s.substr(0, ByteOffset(s, limit)) : s;
}
}  // namespace

void InputField::OnCreated() {
    Selectable::OnCreated();
    Refresh();
}

InputField* InputField::Focused() {
    return focused.Get();
}

void InputField::BlurFocused() {
    if (InputField* f = focused.Get()) {
        f->Leave();
    }
}

bool InputField::IsFocused() const {
    return focused.Get() == this;
}

int InputField::Length() const {
    return CountCodePoints(text);
}

void InputField::SetCaretPosition(int position) {
    caretPosition = std::clamp(position, 0, Length());
}

void InputField::SetText(const std::string& value) {
    std::string next = Truncated(value, characterLimit);
    if (next == text) {
        caretPosition = Length();
        return;
    }
    SetTextWithoutNotify(next);
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Truncated(value, characterLimit);
    caretPosition = Length();
    Refresh();
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable() && !IsFocused()) {
        Focus();
    }
}

void InputField::Focus() {
    if (IsFocused()) {
        return;
    }
    if (InputField* other = focused.Get()) {
        other->Leave();
    }
    focused = Weak<InputField>(this);
    caretPosition = Length();
    focusTime = Time::UnscaledNow();
}

void InputField::Leave() {
    if (!IsFocused()) {
        return;
    }
    focused = nullptr;
    onEndEdit.Invoke(text);
}

void InputField::Blur() {
    if (IsFocused()) {
        Leave();
    } else {
        onEndEdit.Invoke(text);
    }
}

void InputField::Submit() {
    Blur();
}

void InputField::OnHidden() {
    Leave();
}

bool InputField::Accepts(const std::string& cp) const {
    if (cp.empty() || (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) ||
        cp == "\x7f") {
        return false;  // control characters, line breaks among them: the field is one line
    }
    bool digit = cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9';
    switch (contentType) {
        case InputContentType::IntegerNumber:
            return digit;
        case InputContentType::Phone:
            return digit || cp == "+" || cp == "(" || cp == ")" || cp == "-" || cp == " ";
        default:
            return true;
    }
}

int InputField::Insert(const std::string& utf8, bool notifyEach) {
    int inserted = 0;
    for (const std::string& cp : SplitCodePoints(utf8)) {
        if (!Accepts(cp) || (characterLimit > 0 && Length() >= characterLimit)) {
            continue;
        }
        text.insert(ByteOffset(text, caretPosition), cp);
        ++caretPosition;
        ++inserted;
        if (notifyEach) {
            Refresh();
            onValueChanged.Invoke(text);
        }
    }
    return inserted;
}

void InputField::TypeText(const std::string& utf8) {
    Insert(utf8, true);
}

void InputField::Paste(const std::string& utf8) {
    if (Insert(utf8, false) > 0) {
        Refresh();
        onValueChanged.Invoke(text);
    }
}

void InputField::Backspace(int count) {
    for (int i = 0; i < count && caretPosition > 0; ++i) {
        std::size_t from = ByteOffset(text, caretPosition - 1);
        std::size_t to = ByteOffset(text, caretPosition);
        text.erase(from, to - from);
        --caretPosition;
        Refresh();
        onValueChanged.Invoke(text);
    }
}

void InputField::Delete(int count) {
    for (int i = 0; i < count && caretPosition < Length(); ++i) {
        std::size_t from = ByteOffset(text, caretPosition);
        std::size_t to = ByteOffset(text, caretPosition + 1);
        text.erase(from, to - from);
        Refresh();
        onValueChanged.Invoke(text);
    }
}

void InputField::FocusNext() {
    // The next field after this one in tree order within the same root, wrapping around.
    auto fields = GetObject().Root().GetComponentsInChildren<InputField>(false);
    auto it = std::find(fields.begin(), fields.end(), this);
    if (it == fields.end() || fields.size() < 2) {
        return;
    }
    for (std::size_t step = 1; step < fields.size(); ++step) {
        InputField* next =
            fields[(static_cast<std::size_t>(it - fields.begin()) + step) % fields.size()];
        if (next->IsInteractable()) {
            next->Focus();
            return;
        }
    }
}

void InputField::OnFrame() {
    Selectable::OnFrame();
    if (!IsFocused()) {
        return;
    }
    if (!IsInteractable()) {
        Leave();
        return;
    }
    long long frame = Time::FrameCount();
    if (keysTakenFrame == frame) {
        return;
    }
    keysTakenFrame = frame;
    if (!Input::TextTyped().empty()) {
        TypeText(Input::TextTyped());
        focusTime = Time::UnscaledNow();
    }
    for (EditKey key : Input::EditKeys()) {
        if (!IsFocused()) {
            break;  // Enter or Tab left the field; later keys are not its
        }
        focusTime = Time::UnscaledNow();
        switch (key) {
            case EditKey::Backspace:
                Backspace(1);
                break;
            case EditKey::Delete:
                Delete(1);
                break;
            case EditKey::Left:
                SetCaretPosition(caretPosition - 1);
                break;
            case EditKey::Right:
                SetCaretPosition(caretPosition + 1);
                break;
            case EditKey::Home:
                caretPosition = 0;
                break;
            case EditKey::End:
                caretPosition = Length();
                break;
            case EditKey::Enter:
                Submit();
                break;
            case EditKey::Tab:
                FocusNext();
                break;
        }
    }
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->SetRichText(false);  // what the user typed is shown as typed, never as markup
        if (contentType == InputContentType::Password) {
            std::string bullets;
            for (int i = 0; i < Length(); ++i) {
                bullets += "\u2022";
            }
            t->SetText(bullets);
        } else {
            t->SetText(text);
        }
    }
    if (Text* p = placeholder.Get()) {
        p->GetObject().SetActive(text.empty());
    }
}

void InputField::DrawCaret(DrawContext& context) const {
    Text* t = textComponent.Get();
    if (t == nullptr || !IsFocused() || t->Rect() == nullptr) {
        return;
    }
    // Blinks at about 1 Hz, solid for a moment after each edit.
    double since = Time::UnscaledNow() - focusTime;
    if (std::fmod(since, 1.06) > 0.53) {
        return;
    }
    RectTransform::Frame frame = t->Rect()->WorldFrame();
    Rect box = frame.ToRect();
    float scale = frame.scale.y;
    const std::string& shown = t->GetText();
    Fonts& fonts = Fonts::Instance();
    float size = t->FontSize() * scale;
    float before =
        fonts.Measure(shown.substr(0, ByteOffset(shown, caretPosition)), size, t->GetFontStyle()).x;
    float whole = fonts.Measure(shown, size, t->GetFontStyle()).x;
    int column = static_cast<int>(t->alignment) % 3;
    int row = static_cast<int>(t->alignment) / 3;
    float x = box.x + before;
    if (column == 1) {
        x = box.x + (box.width - whole) / 2 + before;
    } else if (column == 2) {
        x = box.x + box.width - whole + before;
    }
    float height = size * 1.3f;
    float y = box.y;
    if (row == 1) {
        y = box.y + (box.height - height) / 2;
    } else if (row == 2) {
        y = box.y + box.height - height;
    }
    context.FillRect({x, y, 1.5f * scale, height}, caretColor);
}

}  // namespace platform
