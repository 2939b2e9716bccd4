// A key script's lines, what it refuses, and its steps pushed into SDL's queue when due.

#include "engine/desktop/SdlKeyScript.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

namespace {

// Passed to each Parse call. Their order shows in the refusals, which list them as "(valid: go,
// results)".
const std::vector<std::string> kAnchors = {"go", "results"};

struct RefusedScript {
    const char* text;
    // Only the start of the message; the ending that the refusals share is checked apart from it.
    const char* says;
};

TEST(SdlKeyScriptTest, ALineItCannotReadIsNamedWithWhatALineTakes) {
    const RefusedScript cases[] = {
        {"0 press", "line 1: \"0 press\" is not three words"},
        {"# fine\n0 press Up now", "line 2: \"0 press Up now\" is not three words"},
        {"later+1 press Up", "line 1: unknown anchor \"later\" (valid: go, results)"},
        {"-1 press Up", "line 1: \"-1\" is no number of seconds, 0 or more"},
        {"go+x press Up", "line 1: \"x\" is no number of seconds, 0 or more"},
        {"0 hold Up", "line 1: unknown action \"hold\" (valid: press, release)"},
        {"0 press Upp", "line 1: unknown key \"Upp\" (SDL's key names, such as Up, Space, Escape, C, Return, \"Left Shift\")"},
        {"0 press Left Shift", "line 1: \"0 press Left Shift\" is not three words"},
        {"0 press \"Left Shift", "line 1: \"0 press \"Left Shift\" has a quote that does not close at the end of its word"},
        {"0 press \"Left\"Shift", "line 1: \"0 press \"Left\"Shift\" has a quote that does not close at the end of its word"},
        {"0 press \"Left  Shift\"", "line 1: unknown key \"Left  Shift\""},
        {"+1 press Up", "line 1: \"+1\" is no number of seconds, 0 or more"},
        {"e+3 press Up", "line 1: unknown anchor \"e\" (valid: go, results)"},
        {"go+1e+3+1 press Up", "line 1: \"1e+3+1\" is no number of seconds, 0 or more"},
    };
    for (const RefusedScript& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(SdlKeyScript::Parse(c.text, kAnchors, error).has_value());
        EXPECT_THAT(error, ::testing::StartsWith(c.says));
        EXPECT_THAT(error, ::testing::EndsWith("a line is \"[ANCHOR+]SECONDS press|release KEY\""));
    }
}

// A plus after a digit and an e belongs to the exponent: "1e+3" is 1000 seconds with an empty
// anchor, while "go+1e+3" is the same 1000 seconds counted from "go".
TEST(SdlKeyScriptTest, TheAnchorIsOnlyANamePrefixAndKeyNamesWithASpaceAreQuoted) {
    struct Read {
        const char* line;
        const char* anchor;
        double seconds;
        bool press;
        SDL_Keycode key;
    };
    // Also covered: tabs and runs of spaces between words, a carriage return left by Windows line
    // ends, key names in any case ("right ctrl"), and quotes around a name that doesn't need them.
    const Read cases[] = {
        {"1e+3 press Up", "", 1000.0, true, SDLK_UP},
        {"go+1e+3 press Up", "go", 1000.0, true, SDLK_UP},
        {"2.5E-1 release Space", "", 0.25, false, SDLK_SPACE},
        {"results+0 press Escape", "results", 0.0, true, SDLK_ESCAPE},
        {"0 press \"Left Shift\"", "", 0.0, true, SDLK_LSHIFT},
        {"  go+1\trelease   \"right ctrl\"  ", "go", 1.0, false, SDLK_RCTRL},
        {"0 press \"Keypad Enter\"\r", "", 0.0, true, SDLK_KP_ENTER},
        {"0 press \"Up\"", "", 0.0, true, SDLK_UP},
    };
    for (const Read& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const std::optional<SdlKeyScript> script = SdlKeyScript::Parse(c.line, kAnchors, error);
        // Stops the test here on a refusal, since reading Steps() through an empty optional would
        // be undefined.
        ASSERT_TRUE(script.has_value()) << error;
        ASSERT_EQ(script->Steps().size(), 1u);
        const SdlKeyScript::Step& step = script->Steps()[0];
        EXPECT_EQ(step.anchor, c.anchor);
        EXPECT_DOUBLE_EQ(step.seconds, c.seconds);
        EXPECT_EQ(step.press, c.press);
        EXPECT_EQ(step.key, c.key);
    }
    // A comment may hold anything, an open quote too.
    std::string error;
    EXPECT_TRUE(SdlKeyScript::Parse("  # press \"Left Shift\n0 press Up", kAnchors, error).has_value()) << error;
}

class SdlKeyScriptQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left in the queue by SDL's start or an earlier test would otherwise turn up in
        // Taken().
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    /// The key events waiting, as "down Up" / "up Escape", in order.
    static std::vector<std::string> Taken() {
        std::vector<std::string> taken;
        SDL_Event event;
        // Polling removes what it returns, so a second call sees only the events pushed since the
        // first.
        while (SDL_PollEvent(&event)) {
            if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;
            // The window id that the PushDue calls below pass as their last argument.
            EXPECT_EQ(event.key.windowID, 3u);
            EXPECT_EQ(event.key.keysym.scancode, SDL_GetScancodeFromKey(event.key.keysym.sym));
            // SDL names letter keys in upper case, so a script's "c" comes back as "down C".
            taken.push_back(std::string(event.type == SDL_KEYDOWN ? "down " : "up ") +
                            SDL_GetKeyName(event.key.keysym.sym));
        }
        return taken;
    }
};

TEST_F(SdlKeyScriptQueueTest, EachStepIsPushedOnceWhenItsAnchorHasRunItsSeconds) {
    std::string error;
    std::optional<SdlKeyScript> script = SdlKeyScript::Parse("# the race\n"
                                                             "\n"
                                                             "go+0 press up\n"
                                                             "go+2.5 release Up\n"
                                                             "0.5 press c\n"
                                                             "results+1 press Escape\n",
                                                             kAnchors, error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_EQ(script->Steps().size(), 4u);
    EXPECT_EQ(script->Steps()[1].line, 4);

    // Each call gives the seconds run by one anchor and returns how many steps it pushed; 0.4 is
    // still short of the 0.5 that "press c" waits for.
    EXPECT_EQ(script->PushDue("", 0.4, 3), 0);
    EXPECT_EQ(script->PushDue("go", 0.0, 3), 1);
    // Ten seconds on the empty anchor push "press c" alone: "go+2.5" and "results+1" wait for
    // their own anchors, however large this time is.
    EXPECT_EQ(script->PushDue("", 10.0, 3), 1);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"down Up", "down C"}));

    // The step was due at 2.5 and is pushed at 3.0, so a late call doesn't lose it.
    EXPECT_EQ(script->PushDue("go", 3.0, 3), 1);
    EXPECT_EQ(script->PushDue("go", 4.0, 3), 0) << "once each";
    EXPECT_FALSE(script->Finished());
    // Exactly the step's seconds is enough. This was the last step waiting, so Finished() turns
    // true.
    EXPECT_EQ(script->PushDue("results", 1.0, 3), 1);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"up Up", "down Escape"}));
    EXPECT_TRUE(script->Finished());
}

} // namespace

} // namespace engine::testing
