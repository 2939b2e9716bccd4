/*
 * Runs immediate-mode drawing code in simulated frames and inspects what GuiRecorder keeps of it:
 * the elements, their values and their rectangles. Each test puts its drawing code into the host
 * component's callback, queues input on the recorder, and advances a frame so that the GUI pass
 * draws and consumes it. Input queued between frames therefore shows its effect after the next
 * Frame(). The layout test pins exact pixel positions.
 */
#include "engine/ui/GuiRecorder.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace engine;
using K = GuiElementKind;

class RecorderHost : public MonoBehaviour {
    ENGINE_CLASS(RecorderHost, MonoBehaviour)
public:
    // Left empty until a test assigns it; the check in OnGUI() matters because calling an empty
    // std::function throws.
    std::function<void()> onGui;
    void OnGUI() override {
        if (onGui) onGui();
    }
};

class GuiRecorderTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Debug")->AddComponent<RecorderHost>();
    }
    Rect RectOf(K kind, std::string_view text) const {
        const GuiElement* e = recorder.Find(kind, text);
        // A non-fatal check, so the empty rectangle returned below lets the remaining comparisons
        // run instead of dereferencing null.
        EXPECT_NE(e, nullptr) << text;
        return e ? e->rect : Rect();
    }

    RecorderHost* host = nullptr;
    GuiRecorder& recorder = GuiRecorder::Instance();
};

TEST_F(GuiRecorderTest, PressedButtonRunsItsBranchInTheNextPassOnly) {
    // Starts at a value that no frame has, so a branch that never ran can't pass for one that ran.
    std::int64_t closedInFrame = -1;
    int closeCount = 0;
    host->onGui = [&] {
        Gui::Window(1, Rect(10, 60, 160, 400), [&](int) {
            GuiLayout::Label("Settings");
            if (GuiLayout::Button("Close")) {
                closedInFrame = Time::FrameCount();
                ++closeCount;
            }
        }, "Debug");
    };
    Frame();
    const GuiElement* button = recorder.Find(K::Button, "Close");
    ASSERT_NE(button, nullptr);
    // The parent is an index into Elements(), here that of the window the button was drawn in.
    EXPECT_EQ(recorder.Elements()[static_cast<std::size_t>(button->parent)].kind, K::Window);
    EXPECT_FALSE(button->value);

    recorder.Press("Close");
    EXPECT_EQ(closeCount, 0) << "the press waits for the next pass";
    Frame();
    // The second Frame() call is frame 2; the press was queued after the first.
    EXPECT_EQ(closedInFrame, 2);
    // The recorded value of a button tells whether it was pressed in that pass; it was false after
    // the first frame.
    EXPECT_TRUE(recorder.Find(K::Button, "Close")->value);

    Frame();
    EXPECT_EQ(closeCount, 1) << "one press, one pass";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GuiRecorderTest, APressHitsTheFirstButtonWithItsCaption) {
    int first = 0;
    int second = 0;
    host->onGui = [&] {
        if (GuiLayout::Button("OK")) ++first;
        if (GuiLayout::Button("OK")) ++second;
    };
    // Queued before anything has been drawn: the caption is matched when the pass runs, not when
    // Press() is called.
    recorder.Press("OK");
    Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(GuiRecorderTest, TogglesAndTextFieldsTakeScriptedInput) {
    bool mute = false;
    std::string hostName = "localhost";
    host->onGui = [&] {
        // The caller feeds its own variable back in on every pass, which is what carries the
        // toggle's state from frame to frame.
        mute = GuiLayout::Toggle(mute, "Mute");
        hostName = GuiLayout::TextField(hostName, {.name = "host"});
    };
    recorder.SetToggle("Mute", true);
    // The field is addressed by its name, "host", not by its text; Find() further down looks it up
    // by the text.
    recorder.Type("host", "10.0.0.2");
    Frame();
    EXPECT_TRUE(mute);
    EXPECT_EQ(hostName, "10.0.0.2");
    EXPECT_TRUE(recorder.Find(K::Toggle, "Mute")->value);
    EXPECT_NE(recorder.Find(K::TextField, "10.0.0.2"), nullptr) << "the field is recorded with its new text";

    Frame();
    EXPECT_TRUE(mute) << "the state lives in the caller; the input acted once";
    EXPECT_EQ(hostName, "10.0.0.2");
}

TEST_F(GuiRecorderTest, InputThatFindsNoElementIsReported) {
    // Draws a label alone, so none of the three queued inputs has an element to act on.
    host->onGui = [] { GuiLayout::Label("Nothing to press"); };
    recorder.Press("Missing");
    recorder.SetToggle("Sound", true);
    recorder.Type("name", "Bo");
    Frames(2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "GuiRecorder: no button \"Missing\" was drawn in the pass it was pressed for."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "GuiRecorder: no toggle \"Sound\" was drawn in the pass it was set for."));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "GuiRecorder: no text field named \"name\" was drawn in the pass it was typed into."));
}

TEST_F(GuiRecorderTest, LaysOutStacksRowsAndFlexibleSpace) {
    host->onGui = [] {
        GuiLayout::BeginArea(Rect(0, 0, 400, 300));
        GuiLayout::Label("Volume");
        GuiLayout::Button("Mute");
        GuiLayout::Space(10);
        GuiLayout::BeginHorizontal();
        GuiLayout::Label("A");
        GuiLayout::FlexibleSpace();
        GuiLayout::Button("Reset");
        GuiLayout::EndHorizontal();
        GuiLayout::Button("Fixed", {.width = 50.0f});
        GuiLayout::BeginScrollView(Vector2(0, 30), {.height = 40.0f});
        GuiLayout::Label("L1");
        GuiLayout::Label("L2");
        GuiLayout::EndScrollView();
        GuiLayout::EndArea();

        GuiLayout::BeginArea(Rect(500, 0, 100, 100));
        GuiLayout::Label("top");
        GuiLayout::FlexibleSpace();
        GuiLayout::Button("bottom");
        GuiLayout::EndArea();

        Gui::Window(1, Rect(10, 400, 160, 100), [](int) {
            GuiLayout::Button("Go");
            Gui::Button(Rect(5, 5, 50, 20), "Placed");
        }, "W");
    };
    Frame();
    // Lines of 20 pixels with 4 between them; vertical content takes the area's width.
    EXPECT_EQ(RectOf(K::Label, "Volume"), Rect(0, 0, 400, 20));
    // Below the 20 pixels of the label and the gap of 4, hence y = 24.
    EXPECT_EQ(RectOf(K::Button, "Mute"), Rect(0, 24, 400, 20));
    // A space adds its pixels and no gap; the row then starts at 44 + 10.
    EXPECT_EQ(RectOf(K::Label, "A"), Rect(0, 54, 15, 20)) << "7 pixels a character, 4 each side";
    // Five characters of 7 pixels plus 8 on each side make 51, and 400 - 51 = 349.
    EXPECT_EQ(RectOf(K::Button, "Reset"), Rect(349, 54, 51, 20)) << "pushed to the right edge";
    // The row ends at 54 + 20 = 74, and the gap of 4 gives 78; the width option overrides the
    // area's 400.
    EXPECT_EQ(RectOf(K::Button, "Fixed"), Rect(0, 78, 50, 20));
    const Rect view = recorder.Find(K::ScrollView, "")->rect;
    // 78 + 20 + 4 = 102, with the height of 40 taken from the option.
    EXPECT_EQ(view, Rect(0, 102, 400, 40));
    EXPECT_EQ(RectOf(K::Label, "L1").y, 102 - 30) << "content moved up by the scroll position";
    // One line and one gap, 24 pixels, below the first label: 102 - 30 + 24 = 96.
    EXPECT_EQ(RectOf(K::Label, "L2").y, 102 - 30 + 24);

    EXPECT_EQ(RectOf(K::Label, "top"), Rect(500, 0, 100, 20));
    // The button is 20 high in an area of 100, so it starts at 80.
    EXPECT_EQ(RectOf(K::Button, "bottom"), Rect(500, 80, 100, 20)) << "flexible space fills the area";

    // Window content sits below a 20-pixel title bar, 6 pixels in from the sides.
    EXPECT_EQ(RectOf(K::Button, "Go"), Rect(16, 420, 148, 20));
    // 10 + 5 and 400 + 5: an explicit rectangle counts from the window's corner, without the title
    // bar or the side padding.
    EXPECT_EQ(RectOf(K::Button, "Placed"), Rect(15, 405, 50, 20)) << "placed relative to the window";
}

TEST_F(GuiRecorderTest, ResetForgetsThePassAndPendingInput) {
    int presses = 0;
    host->onGui = [&] {
        if (GuiLayout::Button("Go")) ++presses;
    };
    Frame();
    ASSERT_FALSE(recorder.Elements().empty());
    recorder.Press("Go");
    // Comes between the press and the pass that would have used it; the frame below draws the
    // button but must not press it.
    recorder.Reset();
    EXPECT_TRUE(recorder.Elements().empty());
    Frame();
    EXPECT_EQ(presses, 0);
}

} // namespace
