#include "input/KeyboardController.h"

#include "input/testing/FakeController.h"
#include "input/tests/TextEntryTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: the folder's test files are compiled together in batches.
namespace input_test::keyboard_entry_test {

/// A text entry on a label, on a phone's hub. The game is paused (time scale 0), so typing
/// frames run no physics step; Steps runs them one per frame. A key is held throughout, as
/// a keyboard does while it types, unless a test lets it go.
class KeyboardControllerTest : public TextEntryTest<KeyboardController> {
protected:
    void MakeEntry() override {
        TextEntryTest::MakeEntry();
        told.clear();
        script.PressKey(KeyCode::LeftShift);
        engine::Time::SetTimeScale(0.0f);
        Frame();
    }
    void Open(const std::string& initText = "", int limit = 16) {
        entry->Open(initText, label, limit, [this](const std::string& text) { told.push_back(text); });
    }
    /// Types `text` in the next frame; the entry's text after it.
    std::string Type(const std::string& text) {
        script.TypeText(text);
        Frame();
        return entry->text();
    }
    /// `count` physics steps, one a frame, typing nothing.
    void Steps(int count) {
        engine::Time::SetTimeScale(1.0f);
        for (int i = 0; i < count; ++i) Step();
        engine::Time::SetTimeScale(0.0f);
    }
    /// Fresh blink count: the cursor shows at the 75th step.
    void ShowCursor() { Steps(KeyboardController::BLINK_ON); }

    std::vector<std::string> told;
};

TEST_F(KeyboardControllerTest, SixteenCharactersAndNoMoreWithOrWithoutTheCursor) {
    for (bool cursor : {false, true}) {
        SCOPED_TRACE(cursor ? "cursor shown" : "cursor hidden");
        Remake();
        Open();
        if (cursor) ShowCursor();
        const std::string mark = cursor ? "|" : "";
        std::string typed;
        for (char c : std::string("abcdefghijklmnop")) {
            typed += c;
            EXPECT_EQ(Type(std::string(1, c)), typed + mark);
        }
        EXPECT_EQ(Type("q"), typed + mark);
        EXPECT_EQ(Type("qr"), typed + mark);
    }
}

TEST_F(KeyboardControllerTest, AllCharactersOfOneFrameGoInEvenPastTheLimit) {
    for (bool cursor : {false, true}) {
        SCOPED_TRACE(cursor ? "cursor shown" : "cursor hidden");
        Remake();
        Open("", 4);
        if (cursor) ShowCursor();
        const std::string mark = cursor ? "|" : "";
        EXPECT_EQ(Type("abc"), "abc" + mark);
        EXPECT_EQ(Type("defg"), "abcdefg" + mark);
        EXPECT_EQ(Type("h"), "abcdefg" + mark);
    }
}

TEST_F(KeyboardControllerTest, BackspaceRemovesOneTypedCharacterAndHidesTheCursor) {
    struct Case {
        const char* name;
        std::string initText;
        bool cursor;
        std::string typed;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"cursor hidden", "abc", false, "\b", "ab"},
        {"cursor shown: the mark and a character", "abc", true, "\b", "ab"},
        {"one backspace per frame", "abc", false, "\b\b", "ab"},
        {"letters with it are not typed", "abc", true, "x\b", "ab"},
        {"only the cursor: just the cursor", "", true, "\b", ""},
        {"nothing to remove", "", false, "\b", ""},
        {"with a non-ASCII character: ignored", "abc", false, "\b\xc3\xa9", "abc"},
        {"a non-ASCII start text loses a whole character", "ab\xc3\xa9", false, "\b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remake();
        Open(c.initText);
        if (c.cursor) ShowCursor();
        EXPECT_EQ(Type(c.typed), c.after);
    }

    // The cursor stays hidden for a whole blink phase after a backspace.
    Remake();
    Open("abc");
    ShowCursor();
    ASSERT_EQ(label->Text(), "ABC|");
    Type("\b");
    Steps(1);
    EXPECT_EQ(label->Text(), "AB");
    Steps(KeyboardController::BLINK_ON - 1);
    EXPECT_EQ(label->Text(), "AB");
    Steps(1);
    EXPECT_EQ(label->Text(), "AB|");
}

TEST_F(KeyboardControllerTest, ATypedBarIsACharacterLikeAnyOther) {
    Open();
    EXPECT_EQ(Type("a|"), "a|");
    ShowCursor();
    EXPECT_EQ(entry->text(), "a||");
    Steps(KeyboardController::BLINK_OFF - KeyboardController::BLINK_ON);
    EXPECT_EQ(entry->text(), "a|") << "the blink hides only its own mark";
    EXPECT_EQ(label->Text(), "A|");
    EXPECT_EQ(Type("|"), "a||");
    EXPECT_EQ(Type("\b"), "a|");
}

TEST_F(KeyboardControllerTest, NonAsciiOrALineBreakIgnoresTheWholeFrame) {
    Open("x");
    for (const char* typed : {"\xc3\xa9", "a\xc3\xa9", "ab\n", "\r", "a\rb"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(Type(typed), "x");
    }
    EXPECT_EQ(Type("y"), "xy");
}

TEST_F(KeyboardControllerTest, TheCursorBlinks75StepsOnAnd75Off) {
    Open("ab");
    EXPECT_EQ(label->Text(), "ab") << "as given until the first step";
    struct Checkpoint {
        int step;
        const char* label;
    };
    const std::vector<Checkpoint> checkpoints = {
        {1, "AB"}, {74, "AB"}, {75, "AB|"}, {149, "AB|"}, {150, "AB"}, {224, "AB"}, {225, "AB|"}, {300, "AB"},
    };
    int step = 0;
    for (const Checkpoint& c : checkpoints) {
        Steps(c.step - step);
        step = c.step;
        SCOPED_TRACE(step);
        EXPECT_EQ(label->Text(), c.label);
        EXPECT_EQ(entry->text(), std::string("ab") + (std::string(c.label).back() == '|' ? "|" : ""));
    }
    // Paused, no physics step runs: the cursor holds still.
    Frames(200);
    EXPECT_EQ(label->Text(), "AB");
}

TEST_F(KeyboardControllerTest, DoneTakesTheLabelsTextWithoutTheCursorMark) {
    EXPECT_TRUE(entry->done()) << "closed until opened";
    Open("ab");
    EXPECT_FALSE(entry->done());
    Type("c|");
    ShowCursor();
    ASSERT_EQ(label->Text(), "ABC||");
    Type("d");  // after the last step: not on the label yet
    entry->done(true);
    EXPECT_TRUE(entry->done());
    EXPECT_EQ(entry->text(), "ABC|");

    // Done: no typing, no blinking, no telling.
    told.clear();
    EXPECT_EQ(Type("e"), "ABC|");
    Steps(KeyboardController::BLINK_OFF);
    EXPECT_EQ(label->Text(), "ABC||");
    EXPECT_TRUE(told.empty());

    // Without a label the typed text stays, without the mark.
    Remake();
    entry->Open("ab", nullptr, 16, nullptr);
    EXPECT_EQ(Type("c"), "abc");
    entry->done(true);
    EXPECT_EQ(entry->text(), "abc");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "KeyboardController.done: the entry has no label to take the text from; "
                                           "the typed text stays as it is."));
}

TEST_F(KeyboardControllerTest, TheDelegateHearsEveryFrameWithAKeyHeld) {
    Open("ab");
    Type("c");
    Frame();
    EXPECT_EQ(told, (std::vector<std::string>{"abc", "abc"})) << "the frame of typing and one without";
    ShowCursor();
    ASSERT_EQ(told.size(), 2u + KeyboardController::BLINK_ON);
    EXPECT_EQ(told[told.size() - 2], "abc");
    EXPECT_EQ(told.back(), "abc|") << "with the cursor mark";
    script.ReleaseKey(KeyCode::LeftShift);
    Frame();
    told.clear();
    EXPECT_EQ(Type("d"), "abc|") << "no key held: nothing is typed";
    EXPECT_TRUE(told.empty());
}

TEST_F(KeyboardControllerTest, OpeningSwitchesArrowsOnlyOnOnlyForTheKeyboardBackEnd) {
    // The desktop's keyboard back-end: letters stop navigating, and stay so after the entry.
    VxControllerKeyboard& keyboard = RemakeOnDesktop();
    const auto letterNavigates = [&] {
        script.PressKey(KeyCode::A);
        Frame();
        const bool navigates = keyboard.HasKeyActivity();
        script.ReleaseKey(KeyCode::A);
        Frame();
        return navigates;
    };
    EXPECT_TRUE(letterNavigates());
    Open();
    EXPECT_FALSE(letterNavigates());
    entry->done(true);
    EXPECT_FALSE(letterNavigates()) << "never switched off";

    // A phone has no keyboard back-end, and a stand-in of its name is not one: nothing happens.
    VxPlugin::test_support::UseAndroidDevice("Pixel 7", "Google", false);
    for (bool standIn : {false, true}) {
        Remake();
        if (standIn) drift::testing::InstallFakeController(eControllerType::Keyboard);
        log.Clear();
        Open();
        EXPECT_EQ(Type("a"), "a");
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(KeyboardControllerTest, ANegativeLimitIsAWarningAndSixteen) {
    Open("", -3);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "KeyboardController.Open: limit -3 is below 0 (valid: 0 or more "
                                           "characters); using 16."));
    for (int i = 0; i < 20; ++i) Type("x");
    EXPECT_EQ(entry->text(), std::string(16, 'x'));
}

} // namespace input_test::keyboard_entry_test
