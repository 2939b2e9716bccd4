/*
 * Checks a watcher that waits for input of whatever kind, sends a named message to a listener
 * object and then removes itself. The tests keep the watcher in an engine::Handle, whose Get gives
 * null once the component is destroyed, where a plain pointer would dangle. Input is pressed
 * through the headless input or a fake controller and takes effect in the next frame.
 */
#include "ui/TouchToSkip.h"

#include "foundation/testing/GameTest.h"
#include "input/VxInput.h"
#include "input/testing/FakeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/HeadlessInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TouchToSkip_test {

using engine::HeadlessInput;
using engine::KeyCode;

/// The object told of the skip.
class SkipListener : public engine::MonoBehaviour {
    ENGINE_CLASS(SkipListener, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<SkipListener>& c) { c.Method("LaunchGame", &SkipListener::LaunchGame); }
    void LaunchGame() { ++launches; }
    int launches = 0;
};

class TouchToSkipTest : public drift::testing::GameTest {
protected:
    // The fields are filled in after AddComponent but before a frame runs, so the watcher has its
    // listener and message by its first update.
    TouchToSkip* MakeSkip(engine::GameObject* listener, std::string message = "LaunchGame") {
        auto* skip = engine::GameObject::Create("Skip")->AddComponent<TouchToSkip>();
        skip->targetListener = listener;
        skip->targetMessage = std::move(message);
        return skip;
    }
};

TEST_F(TouchToSkipTest, AnyHeldInputSendsTheMessageOnceAndRemovesTheWatcher) {
    struct Case {
        const char* name;
        std::function<void()> press;
    };
    HeadlessInput& input = HeadlessInput::Instance();
    const std::vector<Case> cases = {
        {"touch", [&] { input.BeginTouch(3, {40.0f, 60.0f}); }},
        {"mouse button", [&] { input.PressMouseButton(0); }},
        {"key", [&] { input.PressKey(KeyCode::Return); }},
        {"game-pad button", [&] { input.PressKey(KeyCode::JoystickButton0); }},
        {"controller key of the input hub",
         [] { drift::testing::InstallFakeController().Press(VxInput::eKey::Action0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input pressed in one round is not released, so without a fresh runtime it would set
        // off the next round's watcher during its idle frames.
        engine::Runtime::Get().Reset();
        VxInput::ResetForTesting();
        auto* listener = engine::GameObject::Create("Intro")->AddComponent<SkipListener>();
        const engine::Handle<TouchToSkip> skip(MakeSkip(listener->GetGameObject()));
        Frames(3);
        EXPECT_EQ(listener->launches, 0);
        ASSERT_NE(skip.Get(), nullptr);

        c.press(); // and held from then on
        Frame();
        EXPECT_EQ(listener->launches, 1);
        EXPECT_EQ(skip.Get(), nullptr);
        // The input is still held here, so a message sent on each held frame would raise the count
        // beyond 1.
        Frames(3);
        EXPECT_EQ(listener->launches, 1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TouchToSkipTest, WithoutAListenerOrAMessageTheWatcherOnlyRemovesItself) {
    auto* listener = engine::GameObject::Create("Intro")->AddComponent<SkipListener>();
    engine::GameObject* gone = engine::GameObject::Create("gone");
    // No listener, an empty message, and a listener that is destroyed after the watcher was given
    // it. Each must end the watcher without a message and without an error.
    const std::vector<engine::Handle<TouchToSkip>> skips = {
        MakeSkip(nullptr), MakeSkip(listener->GetGameObject(), ""), MakeSkip(gone)};
    engine::Object::DestroyImmediate(gone);
    HeadlessInput::Instance().BeginTouch(0, {1.0f, 1.0f});
    Frame();
    EXPECT_EQ(listener->launches, 0);
    for (const auto& skip : skips) EXPECT_EQ(skip.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace TouchToSkip_test
