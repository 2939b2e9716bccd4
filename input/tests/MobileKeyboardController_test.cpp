/*
 * Drives the on-screen keyboard entry from request to delivery through a scripted keyboard.
 * Showing the entry only records the request; a physics step opens the keyboard, the script
 * finishes it with some text, and a further step hands the result to the label and to the
 * receiver's named method. Tests therefore alternate script calls with steps, and an expectation
 * checked a step too early would still see the previous state. Remaking the entry gives each case
 * a fresh label, screen and keyboard state.
 */
#include "input/MobileKeyboardController.h"

#include "input/tests/TextEntryTest.h"

#include "engine/input/TouchScreenKeyboard.h"
#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: the folder's test files are compiled together in batches.
namespace input_test::mobile_entry_test {

/// The screen that asks for a name: its method takes the typed text by name.
class NameScreen : public engine::MonoBehaviour {
    ENGINE_CLASS(NameScreen, engine::MonoBehaviour)
public:
    // The entry knows its receiver's method only by this string, so it must stay equal to the name
    // Show passes; otherwise the call by name finds nothing.
    static void Describe(engine::ClassBuilder<NameScreen>& c) { c.Method("OnNameTyped", &NameScreen::OnNameTyped); }
    void OnNameTyped(const std::string& text) { received.push_back(text); }
    std::vector<std::string> received;
};

/// An on-screen keyboard entry on a label, on a phone's hub, for a name screen. Frames run
/// one physics step each unless the game is paused.
class MobileKeyboardControllerTest : public TextEntryTest<MobileKeyboardController> {
protected:
    void MakeEntry() override {
        TextEntryTest::MakeEntry();
        screen = engine::GameObject::Create("NameScreen")->AddComponent<NameScreen>();
        Step();
    }
    void Show(const std::string& text = "Drifter", int limit = 16) {
        entry->ShowKeyBoard(label, screen, "OnNameTyped", limit, text, "Your name");
    }

    // MakeEntry points this at a new screen each time, so a test that destroys the screen must
    // remake the entry before reading it again.
    NameScreen* screen = nullptr;
};

TEST_F(MobileKeyboardControllerTest, TheKeyboardOpensAtTheNextStepWithItsOptions) {
    EXPECT_EQ(entry->TextInput(), "NAME");
    EXPECT_EQ(entry->TextTitle(), "TITLE");
    Show("Drifter");
    EXPECT_FALSE(script.KeyboardShown());
    EXPECT_EQ(entry->TextTitle(), "Your name");

    // Paused, no physics step runs: nothing opens.
    engine::Time::SetTimeScale(0.0f);
    // Frames pass but no physics step does, which shows that the opening hangs on steps and not on
    // frames.
    Frames(5);
    EXPECT_FALSE(script.KeyboardShown());
    engine::Time::SetTimeScale(1.0f);

    Step();
    ASSERT_TRUE(script.KeyboardShown());
    EXPECT_TRUE(entry->IsKeyboardOpen());
    EXPECT_EQ(script.LastKeyboardText(), "Drifter");
    const engine::TouchScreenKeyboardOptions& options = script.LastKeyboardOptions();
    EXPECT_EQ(options.type, engine::TouchScreenKeyboardType::ASCIICapable);
    EXPECT_FALSE(options.autocorrection);
    EXPECT_FALSE(options.multiline);
    EXPECT_FALSE(options.secure);
    EXPECT_FALSE(options.alert);
    EXPECT_EQ(options.placeholder, "Drifter");
    Step();
    EXPECT_TRUE(screen->received.empty()) << "still typing";
}

TEST_F(MobileKeyboardControllerTest, TheResultIsCutToTheLimitUpperCasedOnTheLabelAndAsTypedToTheReceiver) {
    struct Case {
        std::string typed;
        int limit;
        std::string delivered;
    };
    // The limit counts characters, not bytes: the o with umlaut takes two bytes, so limit 5 keeps
    // six bytes and does not split it. Limit 0 still calls the receiver, with an empty string.
    const std::vector<Case> cases = {
        {"Sideways Sam", 16, "Sideways Sam"},
        {"The Longest Drift Ever", 16, "The Longest Drif"},
        {"Exactly sixteen!", 16, "Exactly sixteen!"},
        {"Short", 3, "Sho"},
        {"Gone", 0, ""},
        {"K\xc3\xb6nig der Kurven", 5, "K\xc3\xb6nig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Remake();
        log.Clear();
        Show("Drifter", c.limit);
        Step();
        script.FinishKeyboard(c.typed);
        Step();
        EXPECT_EQ(screen->received, std::vector<std::string>{c.delivered});
        EXPECT_EQ(label->Text(), engine::ToUpperInvariant(c.delivered));
        EXPECT_EQ(entry->TextInput(), c.delivered);
        // The log holds the text as typed, before the cut: with limit 3, "Short" is logged whole
        // while "Sho" is delivered.
        EXPECT_TRUE(log.Has(LogLevel::Info, "Keyboard Text: " + c.typed));
        EXPECT_FALSE(entry->IsKeyboardOpen());
        Step();
        EXPECT_EQ(screen->received.size(), 1u) << "delivered once";
    }
}

TEST_F(MobileKeyboardControllerTest, AReceiverThatIsGoneOrCannotTakeItIsReported) {
    Show();
    Step();
    // Destroyed after the keyboard opened and before it finishes, so the entry already holds a
    // receiver that no longer exists at delivery.
    engine::Object::DestroyImmediate(screen->GetGameObject());
    script.FinishKeyboard("Sam");
    Step();
    EXPECT_EQ(label->Text(), "SAM") << "the label still gets it";
    EXPECT_TRUE(log.Has(LogLevel::Warning, "MobileKeyboardController: the receiver of the typed text is gone (or was "
                                           "never given); OnNameTyped is not called."));

    // A receiver without the method: the call by name reports it.
    Remake();
    log.Clear();
    entry->ShowKeyBoard(label, screen, "OnNoSuchMethod", 16, "", "");
    Step();
    script.FinishKeyboard("Sam");
    Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(screen->received.empty());
}

TEST_F(MobileKeyboardControllerTest, ShowingSwitchesArrowsOnlyOnForTheKeyboardBackEnd) {
    VxControllerKeyboard& keyboard = RemakeOnDesktop();
    script.PressKey(KeyCode::W);
    Step();
    EXPECT_TRUE(keyboard.HasKeyActivity());
    // The key goes up for a step before the entry is shown, so the second press is a new one and
    // differs from the first only in the arrows-only switch.
    script.ReleaseKey(KeyCode::W);
    Step();
    Show();
    script.PressKey(KeyCode::W);
    Step();
    EXPECT_FALSE(keyboard.HasKeyActivity());
}

TEST_F(MobileKeyboardControllerTest, ANegativeLimitIsAWarningAndSixteen) {
    Show("Drifter", -1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "MobileKeyboardController.ShowKeyBoard: limit -1 is below 0 (valid: 0 or "
                                           "more characters); using 16."));
    Step();
    script.FinishKeyboard("The Longest Drift Ever");
    Step();
    // The fallback limit of 16 cuts the 22 typed characters after "Drif"; the negative value
    // neither empties the text nor lifts the limit.
    EXPECT_EQ(screen->received, std::vector<std::string>{"The Longest Drif"});
}

} // namespace input_test::mobile_entry_test
