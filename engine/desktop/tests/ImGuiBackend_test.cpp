// The immediate-mode GUI reaches Dear ImGui in the window.

#include "engine/desktop/tests/DisplayTest.h"

#include "engine/core/Component.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLayout.h"

#include <imgui.h>

namespace engine::testing {

/// A debug window as the game draws them.
class ImGuiProbeWindow final : public MonoBehaviour {
    ENGINE_CLASS(ImGuiProbeWindow, MonoBehaviour)
public:
    // The controls take the current values and return the new ones, so the fields carry the state
    // from one pass to the next.
    void OnGUI() override {
        Gui::Label(Rect(4, 4, 80, 20), "outside any window");
        Gui::Window(7, Rect(10, 10, 120, 100), [this](int) {
            GuiLayout::Label("Debug");
            GuiLayout::BeginHorizontal();
            // The button is called first and the old value comes second: the other way round, a
            // press would stop the button from being drawn.
            pressed = GuiLayout::Button("Close") || pressed;
            toggled = GuiLayout::Toggle(toggled, "Slow motion");
            GuiLayout::EndHorizontal();
            text = GuiLayout::TextField(text);
        }, "Probe");
    }
    bool pressed = false;
    bool toggled = true;
    std::string text = "typed before";
};

namespace {

class ImGuiBackendTest : public DisplayTest {};

// Dear ImGui keeps its draw data until the next frame begins, so it is read straight after Draw.
// The toggle starts as true, so a control that returned false without input would be noticed.
TEST_F(ImGuiBackendTest, DebugWindowReachesImGuiAndKeepsItsStateWithoutInput) {
    auto* probe = GameObject::Create("Probe")->AddComponent<ImGuiProbeWindow>();
    Draw(3);
    const ImDrawData* drawn = ImGui::GetDrawData();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->Valid);
    EXPECT_GT(drawn->TotalVtxCount, 0);
    EXPECT_FALSE(probe->pressed);
    EXPECT_TRUE(probe->toggled);
    EXPECT_EQ(probe->text, "typed before");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace engine::testing
