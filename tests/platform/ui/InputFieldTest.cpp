/*
 * Drives InputField both by direct calls such as SetText, Paste and Blur, and by queued keys, text
 * and pointer presses that reach the focused field when a frame runs. Fields made by the fixture
 * report to two shared logs, one for changes and one for ended edits, so a test can check how many
 * edits an action took as well as the final text. Tests clear a log before the part they measure
 * when earlier steps may have filled it. Carets and selections count code points: "Привет" is 6
 * long, though it takes 12 bytes in UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clipboard.h"
#include "platform/render/Fonts.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

class InputFieldTest : public UiHarness {
protected:
    // Puts the field at x 20 to 370 and y top to top + 48, so a tap at {100, 124} lands in one
    // made with top 100. All fields write to the same two logs, whose entries do not say which
    // field they came from.
    InputField& MakeField(const std::string& name, float top,
                          InputContentType type = InputContentType::Standard) {
        InputField& f = UiFactory::Input(*canvas, name, "Телефон", type);
        RectOf(f.GetObject()).SetFixed({0, 0}, {20, top}, {350, 48});
        f.onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        f.onEndEdit.AddListener([this](const std::string& t) { endings.push_back(t); });
        return f;
    }

    // The whole text after each change, not the characters added.
    std::vector<std::string> changes;
    std::vector<std::string> endings;
};

TEST_F(InputFieldTest, SetNotifiesOnlyWhenAskedAndPutsTheCaretAtTheEnd) {
    InputField& field = MakeField("Field", 100);
    field.SetTextWithoutNotify("+7 (900)");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(field.CaretPosition(), 8);

    // Moved away from the end first, so the next check proves that SetText itself puts the caret
    // back there.
    field.SetCaretPosition(2);
    field.SetText("Привет");
    EXPECT_EQ(changes, std::vector<std::string>{"Привет"});
    EXPECT_EQ(field.CaretPosition(), 6) << "counted in code points, not bytes";

    field.SetText("Привет");  // no change, no event
    EXPECT_EQ(changes.size(), 1u);
    // Beyond the end, so the caret is held at the length, 6.
    field.SetCaretPosition(99);
    EXPECT_EQ(field.CaretPosition(), 6);
    EXPECT_TRUE(endings.empty());
}

TEST_F(InputFieldTest, TypedTextAndEditKeysGoToTheFocusedField) {
    InputField& field = MakeField("Field", 100);
    InputField& other = MakeField("Other", 200);
    Tap({100, 124});
    ASSERT_TRUE(field.IsFocused());

    // One queued string still arrives as three edits, and each event carries the text so far.
    Input::Instance().QueueText("Пир");
    Step();
    EXPECT_EQ(changes, (std::vector<std::string>{"П", "Пи", "Пир"})) << "one event per character";
    EXPECT_EQ(other.GetText(), "");

    changes.clear();
    // From "Пир" with the caret at 3: Left goes to 2, Backspace removes "и" and leaves 1, Home
    // goes to 0, Delete removes "П", End goes to 1. Two of the five keys change the text. All are
    // queued before a single frame, so they must be handled in order within it.
    for (Key key : {Key::Left, Key::Backspace, Key::Home, Key::Delete, Key::End}) {
        Input::Instance().QueueKey({.key = key});
    }
    Step();
    EXPECT_EQ(changes, (std::vector<std::string>{"Пр", "р"}));
    EXPECT_EQ(field.CaretPosition(), 1);

    // One character is left, so the extra count is ignored, and the event reports the empty text.
    field.Backspace(3);  // more than there is
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(changes.back(), "");
    EXPECT_TRUE(endings.empty());
}

TEST_F(InputFieldTest, LeavingTheFieldEndsTheEditOnce) {
    InputField& field = MakeField("Field", 100);
    InputField& other = MakeField("Other", 200);
    // The lambdas capture nothing so that they convert to plain function pointers; the fixture and
    // both fields are therefore passed in.
    struct Case {
        const char* how;
        void (*leave)(InputFieldTest&, InputField& field, InputField& other);
    };
    const Case cases[] = {
        {"Enter submits",
         [](InputFieldTest& t, InputField&, InputField&) {
             Input::Instance().QueueKey({.key = Key::Enter});
             t.Step();
         }},
        {"a tap elsewhere",
         [](InputFieldTest& t, InputField&, InputField&) {
             t.Tap({200, 600});
         }},
        {"a tap on another field",
         [](InputFieldTest& t, InputField&, InputField& o) {
             t.Tap({200, 224});
             EXPECT_TRUE(o.IsFocused());
         }},
        {"Tab moves to the next field",
         [](InputFieldTest& t, InputField&, InputField&) {
             Input::Instance().QueueKey({.key = Key::Tab});
             t.Step();
         }},
        {"hiding it",
         [](InputFieldTest& t, InputField& f, InputField&) {
             // Stays hidden for a frame, then is shown again because the next case needs the
             // field.
             f.GetObject().SetActive(false);
             t.Step();
             f.GetObject().SetActive(true);
         }},
        {"Blur", [](InputFieldTest&, InputField& f, InputField&) { f.Blur(); }},
    };
    for (const Case& c : cases) {
        // An earlier case may have left the focus on the other field. This call can log an ending
        // of its own, which is why the log is cleared later, just before leaving.
        other.Blur();
        Tap({100, 124});
        ASSERT_TRUE(field.IsFocused()) << c.how;
        // The case's name doubles as the field's text, so the logged ending must carry the text of
        // this very edit.
        field.SetTextWithoutNotify(c.how);
        endings.clear();
        c.leave(*this, field, other);
        // Two further frames give a repeated end event time to show up; the log must still hold
        // one entry.
        Step(2);
        EXPECT_FALSE(field.IsFocused()) << c.how;
        EXPECT_EQ(endings, std::vector<std::string>{c.how}) << c.how;
    }

    // An explicit leave of a field without focus still reports the end of the edit.
    endings.clear();
    // The last case has already blurred the field, so this call finds it without focus.
    field.Blur();
    EXPECT_EQ(endings.size(), 1u);
}

TEST_F(InputFieldTest, TypedTextIsFilteredPastedTextIsOneEdit) {
    // A limit of 0 means no limit, as the longer rows show. Phone drops letters but keeps spaces,
    // brackets and signs; IntegerNumber turns "12-3a4 5" into "12345", losing the minus too;
    // Standard loses just the line break; Email keeps the whole sample. The limit of 4 counts code
    // points, giving "Прив".
    struct Case {
        InputContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {InputContentType::Phone, 0, "+7 (900) 12a-3б", "+7 (900) 12-3"},
        {InputContentType::IntegerNumber, 0, "12-3a4 5", "12345"},
        {InputContentType::Standard, 0, "a<b>&amp;\nб", "a<b>&amp;б"},
        {InputContentType::Email, 0, " Имя <a@b.ru>", " Имя <a@b.ru>"},
        {InputContentType::Standard, 4, "Привет", "Прив"},
    };
    for (const Case& c : cases) {
        InputField& field = MakeField("Field", 100, c.type);
        field.characterLimit = c.limit;
        changes.clear();
        field.Paste(c.typed);
        EXPECT_EQ(field.GetText(), c.expected) << c.typed;
        EXPECT_EQ(changes.size(), 1u) << "a paste is one edit: " << c.typed;
        // Emptied without an event so that typing starts afresh. The same filter must apply to
        // both ways in; the number of changes is checked for the paste alone, since typing reports
        // per character.
        field.SetTextWithoutNotify("");
        field.TypeText(c.typed);
        EXPECT_EQ(field.GetText(), c.expected) << c.typed;
        // The next case puts a new field in the same place.
        field.GetObject().SetActive(false);
    }
    InputField& limited = MakeField("Limited", 300);
    limited.characterLimit = 3;
    limited.SetText("123456");
    EXPECT_EQ(limited.GetText(), "123") << "a set is cut to the limit, not filtered";
}

TEST_F(InputFieldTest, ShowsBulletsForPasswordsAndThePlaceholderWhileEmpty) {
    InputField& password = MakeField("Password", 100, InputContentType::Password);
    Object& placeholder = password.placeholder->GetObject();
    EXPECT_TRUE(placeholder.ActiveSelf());
    // Five characters give five bullets, tag-like characters included, while GetText keeps the
    // real text.
    password.TypeText("se<b>");
    EXPECT_EQ(password.GetText(), "se<b>");
    EXPECT_EQ(password.textComponent->GetText(), "•••••");
    EXPECT_FALSE(placeholder.ActiveSelf());
    password.Backspace(5);
    EXPECT_TRUE(placeholder.ActiveSelf());

    InputField& plain = MakeField("Plain", 200);
    plain.SetText("<b>x</b>");
    // Read as markup, the tags would be missing from the visible text.
    EXPECT_EQ(plain.textComponent->VisibleText(), "<b>x</b>") << "typed text is never markup";
}

TEST_F(InputFieldTest, KeysSelectAndWhatIsTypedReplacesTheSelection) {
    // Start and end are the expected selection, equal when there is just a caret; the last number
    // counts change events. In "Иван Петров" the first word is 0 to 4, the space is at 4 and the
    // second word is 5 to 11.
    struct Case {
        const char* what;
        void (*keys)(InputFieldTest&);
        const char* text;
        int start;
        int end;
        std::size_t changes;
    };
    const Case cases[] = {
        {"Shift+Left ×3",
         [](InputFieldTest& t) {
             // The second argument of Press holds Shift, the third Ctrl. Three steps back from 11
             // select 8 to 11.
             for (int i = 0; i < 3; ++i) {
                 t.Press(Key::Left, true);
             }
         },
         "Иван Петров", 8, 11, 0},
        {"Shift+Home", [](InputFieldTest& t) { t.Press(Key::Home, true); }, "Иван Петров", 0, 11,
         0},
        {"Ctrl+A", [](InputFieldTest& t) { t.PressCtrl('a'); }, "Иван Петров", 0, 11, 0},
        {"Ctrl+Left goes to the word's start",
         [](InputFieldTest& t) { t.Press(Key::Left, false, true); }, "Иван Петров", 5, 5, 0},
        {"Home, Ctrl+Shift+Right selects a word",
         [](InputFieldTest& t) {
             // Going right by a word stops at its end, 4, before the space.
             t.Press(Key::Home);
             t.Press(Key::Right, true, true);
         },
         "Иван Петров", 0, 4, 0},
        {"Left after a selection goes to its start",
         [](InputFieldTest& t) {
             t.Press(Key::Left, true);
             t.Press(Key::Left, true);
             // Two steps have selected 9 to 11. A plain Left drops the selection and lands on its
             // start, 9, without moving one further.
             t.Press(Key::Left);
         },
         "Иван Петров", 9, 9, 0},
        {"Ctrl+Backspace removes the word before",
         [](InputFieldTest& t) { t.Press(Key::Backspace, false, true); }, "Иван ", 5, 5, 1},
        {"Ctrl+Delete removes the word after",
         [](InputFieldTest& t) {
             // Removes 0 to 4 and leaves the space, so the text begins with it.
             t.Press(Key::Home);
             t.Press(Key::Delete, false, true);
         },
         " Петров", 0, 0, 1},
        {"typing over a selection",
         [](InputFieldTest& t) {
             // Six steps select "Петров", 5 to 11. Replacing it and inserting the first letter is
             // one edit, so three letters give three changes, and the caret ends at 5 + 3 = 8.
             for (int i = 0; i < 6; ++i) {
                 t.Press(Key::Left, true);
             }
             Input::Instance().QueueText("Ким");
             t.Step();
         },
         "Иван Ким", 8, 8, 3},
        {"Backspace removes the selection",
         [](InputFieldTest& t) {
             t.Press(Key::Home, true);
             t.Press(Key::Backspace);
         },
         "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        InputField& field = MakeField("Field", 100);
        // Leaves the caret at the end, 11, which is where the key sequences start from.
        field.SetTextWithoutNotify("Иван Петров");
        field.Focus();
        changes.clear();
        c.keys(*this);
        EXPECT_EQ(field.GetText(), c.text) << c.what;
        EXPECT_EQ(field.SelectionStart(), c.start) << c.what;
        EXPECT_EQ(field.SelectionEnd(), c.end) << c.what;
        EXPECT_EQ(changes.size(), c.changes) << c.what;
        // Hiding the field also takes the focus from it before the next case makes its own.
        field.GetObject().SetActive(false);
    }
}

TEST_F(InputFieldTest, TheClipboardCopiesCutsAndPastesButNeverTakesAPassword) {
    InputField& name = MakeField("Name", 100);
    name.SetTextWithoutNotify("Иван Петров");
    name.Focus();
    PressCtrl('a');
    PressCtrl('c');
    EXPECT_EQ(Clipboard::Text(), "Иван Петров");
    // Works on the selection made by Ctrl+A, so copying must have kept it.
    PressCtrl('x');
    EXPECT_EQ(name.GetText(), "");
    PressCtrl('v');
    PressCtrl('v');
    EXPECT_EQ(name.GetText(), "Иван ПетровИван Петров");
    EXPECT_EQ(changes.size(), 3u) << "a cut and each paste are one edit";

    InputField& password = MakeField("Password", 200, InputContentType::Password);
    password.SetTextWithoutNotify("secret");
    password.Focus();
    // A marker: if either shortcut below copied the password, this text would be replaced.
    Clipboard::SetText("kept");
    PressCtrl('a');
    PressCtrl('c');
    PressCtrl('x');
    EXPECT_EQ(Clipboard::Text(), "kept");
    EXPECT_EQ(password.GetText(), "secret") << "a cut that cannot copy removes nothing";
    // Everything is still selected after the refused cut, so the paste replaces "secret" instead
    // of adding to it.
    PressCtrl('v');
    EXPECT_EQ(password.GetText(), "kept") << "pasting into a password field is fine";
}

TEST_F(InputFieldTest, APasteReachesAMaskAsOneInsertion) {
    InputField& phone = MakeField("Phone", 100, InputContentType::Phone);
    phone.SetTextWithoutNotify("+7");
    int masked = 0;
    // A mask of the application's kind: the digits after the country code, grouped.
    phone.onValueChanged.AddListener([&phone, &masked](const std::string& value) {
        ++masked;
        std::string digits;
        // Skips the two bytes of "+7", so the value must be at least that long. Pasting gives "+78
        // 916 123 45 67"; the first ten digits, 8916123456, are kept and the final 7 is dropped.
        for (char c : value.substr(2)) {
            if (c >= '0' && c <= '9' && digits.size() < 10) {
                digits += c;
            }
        }
        std::string shown = "+7";
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // Separators go before digits 0, 3, 6 and 8, which makes "+7 (891) 612-34-56".
            shown += i == 0 ? " (" : i == 3 ? ") " : i == 6 || i == 8 ? "-" : "";
            shown += digits[i];
        }
        // Set silently, because a notifying set would call this listener again from inside itself.
        phone.SetTextWithoutNotify(shown);
    });
    phone.Focus();
    Clipboard::SetText("8 916 123 45 67");
    PressCtrl('v');
    // Inserted character by character, the text would be regrouped between characters and the
    // listener would run many times.
    EXPECT_EQ(masked, 1);
    EXPECT_EQ(phone.GetText(), "+7 (891) 612-34-56");
    EXPECT_EQ(phone.CaretPosition(), phone.Length());
}

TEST_F(InputFieldTest, PressesPlaceTheCaretDragsSelectAndMoreClicksTakeAWordOrTheLine) {
    InputField& field = MakeField("Field", 100);
    field.SetTextWithoutNotify("Иван Петров");
    Step();
    // The text starts 16 units into the field, which starts at 20.
    auto at = [](const char* prefix) {
        // 36 is 20 + 16, and 124 is the field's vertical middle. Measuring the prefix gives the x
        // just after its last letter, so a press there should put the caret at the prefix's
        // length. The size and style must match those of the field's text.
        return Vec2{36 + Fonts::Instance().Measure(prefix, 16, FontStyle::Normal).x, 124};
    };
    Tap(at("Иван Пе"));
    ASSERT_TRUE(field.IsFocused());
    EXPECT_EQ(field.CaretPosition(), 7);
    EXPECT_FALSE(field.HasSelection());

    Step(60);  // long enough that the next press starts afresh
    // "Ив" ends at 2 and "Иван Петр" at 9: the press fixes one end of the selection and the
    // pointer moves the other.
    Drag({at("Ив"), at("Иван"), at("Иван Петр")});
    EXPECT_EQ(field.SelectionStart(), 2);
    EXPECT_EQ(field.SelectionEnd(), 9);
    EXPECT_EQ(field.SelectedText(), "ан Петр");

    Step(60);
    // Position 8 lies inside the second word, 5 to 11. With no pause between them, the taps here
    // and below count as one series.
    Tap(at("Иван Пет"));
    Tap(at("Иван Пет"));
    EXPECT_EQ(field.SelectedText(), "Петров") << "a double click takes the word";
    Tap(at("Иван Пет"));
    EXPECT_EQ(field.SelectedText(), "Иван Петров") << "a triple click takes the line";
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, AnInputMethodsCompositionShowsUntilItIsCommitted) {
    InputField& field = MakeField("Field", 100);
    field.SetTextWithoutNotify("Да ");
    field.Focus();
    Input::Instance().QueueComposition("при", 3);
    Step();
    EXPECT_EQ(field.GetText(), "Да ") << "a composition is not part of the text";
    EXPECT_EQ(field.textComponent->GetText(), "Да при");
    EXPECT_TRUE(changes.empty());

    // The composition and its final text arrive in the same frame. The text has to end the
    // composition, or the word would be shown twice.
    Input::Instance().QueueComposition("привет", 6);
    Input::Instance().QueueText("привет");
    Step();
    EXPECT_EQ(field.GetText(), "Да привет");
    EXPECT_EQ(field.textComponent->GetText(), "Да привет");
    EXPECT_EQ(field.Composition(), "");
    EXPECT_EQ(changes.size(), 6u) << "the committed text arrives as typing does";

    Input::Instance().QueueComposition("ой", 2);
    Step();
    Input::Instance().QueueComposition("", 0);  // given up
    Step();
    // The abandoned letters disappear from the display and have not entered the text.
    EXPECT_EQ(field.textComponent->GetText(), "Да привет");
}

}  // namespace
}  // namespace platform::testing
