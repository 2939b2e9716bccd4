/*
 * Checks how Gui and GuiLayout calls turn into a nested record, and how they behave when misused
 * or sent to another back-end. The drawing code sits in callbacks of a host component, and Frame()
 * runs them as part of a simulated frame. Most tests then read the elements from the shared
 * GuiRecorder, which is the back-end in use unless a test installs its own. Groups have to be
 * closed in the reverse order of opening, and the tests also show what happens when they are not.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/ui/GuiLayout.h"
#include "engine/ui/GuiRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Runs the test's drawing code in its GUI pass, or in its per-frame pass.
class GuiHost : public MonoBehaviour {
    ENGINE_CLASS(GuiHost, MonoBehaviour)
public:
    std::function<void()> onGui;
    // Lets a test draw from Update(), where GUI calls are refused.
    std::function<void()> onUpdate;
    void OnGUI() override {
        if (onGui) onGui();
    }
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class GuiTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Debug")->AddComponent<GuiHost>();
    }

    // The part of an element that describes nesting. Rectangles and values are left out, so these
    // comparisons don't depend on layout numbers.
    struct Shape {
        GuiElementKind kind;
        std::string text;
        int depth;
        int parent;
        friend bool operator==(const Shape&, const Shape&) = default;
        // Lets a failed comparison print readable shapes instead of raw bytes.
        friend std::ostream& operator<<(std::ostream& os, const Shape& s) {
            return os << static_cast<int>(s.kind) << " \"" << s.text << "\" depth " << s.depth << " parent " << s.parent;
        }
    };
    std::vector<Shape> Recorded() const {
        std::vector<Shape> shapes;
        // Copies the values out, so a result doesn't refer to elements that the next pass
        // replaces.
        for (const GuiElement& e : recorder.Elements()) shapes.push_back({e.kind, e.text, e.depth, e.parent});
        return shapes;
    }

    GuiHost* host = nullptr;
    GuiRecorder& recorder = GuiRecorder::Instance();
};

using K = GuiElementKind;

TEST_F(GuiTest, RecordsNestingInDrawingOrder) {
    host->onGui = [] {
        GuiLayout::BeginArea(Rect(0, 0, 300, 200));
        GuiLayout::BeginVertical();
        GuiLayout::Label("Title");
        GuiLayout::BeginHorizontal();
        GuiLayout::Button("Left");
        GuiLayout::FlexibleSpace();
        GuiLayout::Button("Right");
        GuiLayout::EndHorizontal();
        GuiLayout::BeginScrollView(Vector2(0, 0));
        GuiLayout::Label("Line");
        // A window drawn inside other groups still stands on its own.
        Gui::Window(3, Rect(400, 0, 100, 100), [](int) { GuiLayout::Label("Inside"); }, "Popup");
        GuiLayout::Label("After");
        GuiLayout::EndScrollView();
        GuiLayout::Space(8);
        GuiLayout::EndVertical();
        GuiLayout::EndArea();
        GuiLayout::Label("Top");
    };
    Frame();
    // The last two numbers are the depth and the parent's index in this list, -1 for none. The
    // scroll view is element 7; the popup, element 9, starts again at depth 0 with its label under
    // it, and "After" then returns to parent 7 at depth 3.
    const std::vector<Shape> expected = {
        {K::Area, "", 0, -1},     {K::Vertical, "", 1, 0},       {K::Label, "Title", 2, 1},
        {K::Horizontal, "", 2, 1}, {K::Button, "Left", 3, 3},     {K::FlexibleSpace, "", 3, 3},
        {K::Button, "Right", 3, 3}, {K::ScrollView, "", 2, 1},    {K::Label, "Line", 3, 7},
        {K::Window, "Popup", 0, -1}, {K::Label, "Inside", 1, 9}, {K::Label, "After", 3, 7},
        {K::Space, "", 2, 1},     {K::Label, "Top", 0, -1},
    };
    EXPECT_EQ(Recorded(), expected);
    // Balanced groups must not cause any message, not even a warning.
    EXPECT_TRUE(log.Messages().empty());

    // Each pass replaces the record of the one before.
    Frame();
    // Had the second pass appended to the first, the list would hold 28 shapes instead of 14.
    EXPECT_EQ(Recorded(), expected);
}

TEST_F(GuiTest, WindowGetsItsIdAndReturnsItsRect) {
    // An id that differs from the 12 passed in, so the check fails if the window's callback is
    // never run.
    int drawnId = -1;
    Rect returned;
    host->onGui = [&] {
        returned = Gui::Window(12, Rect(10, 60, 160, 400), [&](int id) { drawnId = id; }, "Main");
    };
    Frame();
    EXPECT_EQ(drawnId, 12);
    EXPECT_EQ(returned, Rect(10, 60, 160, 400));
    ASSERT_NE(recorder.Find(K::Window, "Main"), nullptr);
    EXPECT_EQ(recorder.Find(K::Window, "Main")->windowId, 12);
}

TEST_F(GuiTest, CallsOutsideTheGuiPassDoNothingAndLogOneError) {
    bool windowDrawn = false;
    // With no pass running, each call hands back what leaves its caller's state unchanged: not
    // pressed, the same toggle value, the same text, the same scroll position, the same rectangle.
    EXPECT_FALSE(GuiLayout::Button("Close"));
    EXPECT_TRUE(GuiLayout::Toggle(true, "Mute"));
    EXPECT_EQ(GuiLayout::TextField("host"), "host");
    EXPECT_EQ(GuiLayout::BeginScrollView(Vector2(1, 2)), Vector2(1, 2));
    EXPECT_EQ(Gui::Window(1, Rect(1, 2, 3, 4), [&](int) { windowDrawn = true; }, "W"), Rect(1, 2, 3, 4));
    EXPECT_FALSE(windowDrawn);
    // Five refused calls but one error, which names the first of them; drawing code in the wrong
    // place would otherwise flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "GuiLayout.Button was called outside OnGUI"));

    // Inside a frame but before its GUI pass: still refused, and not reported again.
    host->onUpdate = [] { GuiLayout::Label("From Update"); };
    Frame();
    EXPECT_EQ(recorder.Find(K::Label, "From Update"), nullptr);
    // The frame's own GUI pass still ran but drew nothing, since the host has no onGui callback.
    EXPECT_TRUE(recorder.Elements().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(GuiTest, WrongEndsAreErrorsAndOpenGroupsGetClosed) {
    host->onGui = [] {
        GuiLayout::BeginVertical();
        GuiLayout::EndHorizontal(); // wrong kind: ignored, the vertical group stays open
        GuiLayout::Label("In vertical");
        // Leaves its horizontal group open inside the window. It is closed together with the
        // window, so the label that follows is still in the vertical group.
        Gui::Window(1, Rect(0, 0, 100, 100), [](int) { GuiLayout::BeginHorizontal(); }, "Leaky");
        GuiLayout::Label("After window");
        // The vertical group is never closed.
    };
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Error, "GuiLayout.EndHorizontal has no matching Begin call open; ignored."));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Gui.Window \"Leaky\": 1 group(s) left open inside the window; closed."));
    // Depth 1 shows that the mismatched end above did not close the vertical group.
    EXPECT_EQ(recorder.Find(K::Label, "In vertical")->depth, 1);
    EXPECT_EQ(recorder.Find(K::Label, "After window")->depth, 1) << "the window does not disturb the groups around it";

    // The group left open by the first pass is looked for in the log after this second frame.
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Gui: 1 group(s) left open in the GUI pass; closed."));
    EXPECT_EQ(recorder.Elements().front().kind, K::Vertical);
    // A group carried over from the pass before would have put this one at depth 1.
    EXPECT_EQ(recorder.Elements().front().depth, 0) << "each pass starts at the top level";
}

// A back-end that the windowed build could install: every call is seen, in nesting order.
class CountingBackend final : public GuiBackend {
public:
    // Logged like the other calls, so the test can check that it comes before any drawing.
    void BeginPass() override { calls.push_back("pass"); }
    Vector2 Begin(const GuiElement& e) override {
        calls.push_back("begin " + std::to_string(static_cast<int>(e.kind)));
        // Differs from the position the test passes in, so the result shows whose value
        // BeginScrollView() returns.
        return Vector2(0, 50);
    }
    void End(const GuiElement& e) override { calls.push_back("end " + std::to_string(static_cast<int>(e.kind))); }
    void Draw(const GuiElement& e) override { calls.push_back("draw " + e.text); }
    bool Button(const GuiElement& e) override {
        calls.push_back("button " + e.text);
        // Reports each button as pressed, without any input having been queued.
        return true;
    }
    bool Toggle(const GuiElement& e) override { return !e.value; }
    std::string TextField(const GuiElement& e) override { return e.text + "!"; }
    std::vector<std::string> calls;
};

TEST_F(GuiTest, ReplaceableBackendReceivesEveryCall) {
    CountingBackend backend;
    // The back-end is a local object, so it must be taken out again before the test returns.
    Gui::SetBackend(&backend);
    Vector2 scroll;
    bool pressed = false;
    host->onGui = [&] {
        scroll = GuiLayout::BeginScrollView(Vector2(0, 0));
        GuiLayout::Label("Row");
        pressed = GuiLayout::Button("Go");
        GuiLayout::EndScrollView();
    };
    Frame();
    // Null brings the recorder back, as the next line checks. Done ahead of the other checks, so
    // that later passes don't reach the local object.
    Gui::SetBackend(nullptr);
    EXPECT_EQ(&Gui::Backend(), &recorder);

    // Built from the enum rather than written as a number, so reordering the kinds doesn't break
    // the test.
    const std::string scrollKind = std::to_string(static_cast<int>(K::ScrollView));
    // The pass opens first, and the two elements fall between the scroll view's begin and end.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"pass", "begin " + scrollKind, "draw Row", "button Go",
                                                       "end " + scrollKind}));
    // The position came from Begin() of the back-end, not from the (0, 0) that was passed in.
    EXPECT_EQ(scroll, Vector2(0, 50));
    EXPECT_TRUE(pressed);
}

} // namespace
