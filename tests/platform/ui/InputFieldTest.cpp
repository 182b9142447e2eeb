#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

class InputFieldTest : public UiHarness {
protected:
    InputField& MakeField(const std::string& name, float top,
                          InputContentType type = InputContentType::Standard) {
        InputField& f = UiFactory::Input(*canvas, name, "Телефон", type);
        RectOf(f.GetObject()).SetFixed({0, 0}, {20, top}, {350, 48});
        f.onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        f.onEndEdit.AddListener([this](const std::string& t) { endings.push_back(t); });
        return f;
    }

    std::vector<std::string> changes;
    std::vector<std::string> endings;
};

TEST_F(InputFieldTest, SetNotifiesOnlyWhenAskedAndPutsTheCaretAtTheEnd) {
    InputField& field = MakeField("Field", 100);
    field.SetTextWithoutNotify("+7 (900)");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(field.CaretPosition(), 8);

    field.SetCaretPosition(2);
    field.SetText("Привет");
    EXPECT_EQ(changes, std::vector<std::string>{"Привет"});
    EXPECT_EQ(field.CaretPosition(), 6) << "counted in code points, not bytes";

    field.SetText("Привет");  // no change, no event
    EXPECT_EQ(changes.size(), 1u);
    field.SetCaretPosition(99);
    EXPECT_EQ(field.CaretPosition(), 6);
    EXPECT_TRUE(endings.empty());
}

TEST_F(InputFieldTest, TypedTextAndEditKeysGoToTheFocusedField) {
    InputField& field = MakeField("Field", 100);
    InputField& other = MakeField("Other", 200);
    Tap({100, 124});
    ASSERT_TRUE(field.IsFocused());

    Input::Instance().QueueText("Пир");
    Step();
    EXPECT_EQ(changes, (std::vector<std::string>{"П", "Пи", "Пир"})) << "one event per character";
    EXPECT_EQ(other.GetText(), "");

    changes.clear();
    for (EditKey key :
         {EditKey::Left, EditKey::Backspace, EditKey::Home, EditKey::Delete, EditKey::End}) {
        Input::Instance().QueueEditKey(key);
    }
    Step();
    EXPECT_EQ(changes, (std::vector<std::string>{"Пр", "р"}));
    EXPECT_EQ(field.CaretPosition(), 1);

    field.Backspace(3);  // more than there is
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(changes.back(), "");
    EXPECT_TRUE(endings.empty());
}

TEST_F(InputFieldTest, LeavingTheFieldEndsTheEditOnce) {
    InputField& field = MakeField("Field", 100);
    InputField& other = MakeField("Other", 200);
    struct Case {
        const char* how;
        void (*leave)(InputFieldTest&, InputField& field, InputField& other);
    };
    const Case cases[] = {
        {"Enter submits",
         [](InputFieldTest& t, InputField&, InputField&) {
             Input::Instance().QueueEditKey(EditKey::Enter);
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
             Input::Instance().QueueEditKey(EditKey::Tab);
             t.Step();
         }},
        {"hiding it",
         [](InputFieldTest& t, InputField& f, InputField&) {
             f.GetObject().SetActive(false);
             t.Step();
             f.GetObject().SetActive(true);
         }},
        {"Blur", [](InputFieldTest&, InputField& f, InputField&) { f.Blur(); }},
    };
    for (const Case& c : cases) {
        other.Blur();
        Tap({100, 124});
        ASSERT_TRUE(field.IsFocused()) << c.how;
        field.SetTextWithoutNotify(c.how);
        endings.clear();
        c.leave(*this, field, other);
        Step(2);
        EXPECT_FALSE(field.IsFocused()) << c.how;
        EXPECT_EQ(endings, std::vector<std::string>{c.how}) << c.how;
    }

    // An explicit leave of a field without focus still reports the end of the edit.
    endings.clear();
    field.Blur();
    EXPECT_EQ(endings.size(), 1u);
}

TEST_F(InputFieldTest, TypedTextIsFilteredPastedTextIsOneEdit) {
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
        field.SetTextWithoutNotify("");
        field.TypeText(c.typed);
        EXPECT_EQ(field.GetText(), c.expected) << c.typed;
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
    password.TypeText("se<b>");
    EXPECT_EQ(password.GetText(), "se<b>");
    EXPECT_EQ(password.textComponent->GetText(), "•••••");
    EXPECT_FALSE(placeholder.ActiveSelf());
    password.Backspace(5);
    EXPECT_TRUE(placeholder.ActiveSelf());

    InputField& plain = MakeField("Plain", 200);
    plain.SetText("<b>x</b>");
    EXPECT_EQ(plain.textComponent->VisibleText(), "<b>x</b>") << "typed text is never markup";
}

}  // namespace
}  // namespace platform::testing
