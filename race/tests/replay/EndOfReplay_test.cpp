/*
 * Checks that a replay watcher reports the end of a replay to its listener once, whatever ends it,
 * and is gone after that frame. A Skip can come from a direct call, from a recorder's message by
 * name, or from input that the watcher notices during a frame. Because the watcher disappears, the
 * tests follow it through handles, and RunOutRecorder copies its request count while it can still
 * be read.
 */
#include "race/replay/EndOfReplay.h"

#include "foundation/game/GameManager.h"
#include "foundation/testing/GameTest.h"
#include "input/VxInput.h"
#include "input/testing/FakeController.h"
#include "race/tests/replay/ReplayEndListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/HeadlessInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace EndOfReplay_test {

using race_testing::ReplayEndListener;

/// A car's recorder whose playback runs out in the frame it is armed: it sends "Skip" to the
/// watcher's object, as the recorders do, and reads the watcher's requests after the frame.
class RunOutRecorder : public engine::MonoBehaviour {
    ENGINE_CLASS(RunOutRecorder, engine::MonoBehaviour)
public:
    // Sends the message during Update, so that with two armed recorders the second Skip arrives in
    // the same frame as the first.
    void Update() override {
        if (armed)
            if (EndOfReplay* target = watcher.Get()) target->GetGameObject()->SendMessage("Skip");
        // Cleared even if the watcher was not found, so one arming leads to one Skip at most.
        armed = false;
    }
    // Runs after the Update calls of the frame, when each Skip has been sent but the watcher can
    // still be reached. If the watcher is gone, the last count is kept for the test to read.
    void LateUpdate() override {
        if (const EndOfReplay* target = watcher.Get()) replayDoneRequests = target->ReplayDoneRequests();
    }
    // Reads as null once the watcher is destroyed, where a raw pointer would dangle.
    engine::Handle<EndOfReplay> watcher;
    bool armed = false;
    int replayDoneRequests = 0;
};

class EndOfReplayTest : public drift::testing::GameTest {
protected:
    EndOfReplay* MakeWatcher(engine::GameObject* listener, std::string message) {
        auto* made = engine::GameObject::Create("ReplayWatch")->AddComponent<EndOfReplay>();
        made->targetListener = listener;
        made->targetMessage = std::move(message);
        return made;
    }
};

TEST_F(EndOfReplayTest, OnlyTheFirstSkipTellsTheListenerAndTheWatcherThenRemovesItself) {
    engine::GameObject* race = engine::GameObject::Create("GameController");
    auto* listener = race->AddComponent<ReplayEndListener>();
    EndOfReplay* watcher = MakeWatcher(race, "EndSequence3");
    // The raw pointer serves only until the next frame; after that the handle tells whether the
    // watcher still exists.
    const engine::Handle<EndOfReplay> handle(watcher);
    engine::GameObject* watch = watcher->GetGameObject();

    watch->SendMessage("Skip"); // the recorders call it by name
    EXPECT_TRUE(watcher->m_hasSkipped);
    EXPECT_EQ(listener->ends, 1);
    // The first Skip does not remove the watcher at once, so both repeated calls still reach it
    // and must leave the listener's count at 1.
    watcher->Skip();
    watch->SendMessage("Skip");
    EXPECT_EQ(listener->ends, 1);
    Frame();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<EndOfReplay>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(EndOfReplayTest, WithoutAListenerOrAMessageTheSkipOnlyEndsTheWatcher) {
    engine::GameObject* race = engine::GameObject::Create("GameController");
    auto* listener = race->AddComponent<ReplayEndListener>();
    const engine::Handle<EndOfReplay> noListener(MakeWatcher(nullptr, "EndSequence3"));
    const engine::Handle<EndOfReplay> noMessage(MakeWatcher(race, ""));
    engine::GameObject* gone = engine::GameObject::Create("gone");
    // This listener exists when the watcher is set up but is destroyed before the Skip, so the
    // watcher must cope with a target that vanished in between.
    const engine::Handle<EndOfReplay> listenerGone(MakeWatcher(gone, "EndSequence3"));
    engine::Object::DestroyImmediate(gone);

    for (const auto& watcher : {noListener, noMessage, listenerGone}) watcher->Skip();
    EXPECT_EQ(listener->ends, 0);
    Frame();
    for (const auto& watcher : {noListener, noMessage, listenerGone}) EXPECT_EQ(watcher.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(EndOfReplayTest, TwoRecordersRunningOutAndATouchInOneFrameEndTheReplayOnce) {
    for (const ePlayMode mode : {ePlayMode::playmode_career, ePlayMode::playmode_multiplayer}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Clears the scene of the previous mode, so that its listener and recorders take no part
        // in this pass.
        engine::Runtime::Get().Reset();
        GameManager::Instance().SetPlayMode(mode);
        engine::GameObject* race = engine::GameObject::Create("GameController");
        auto* listener = race->AddComponent<ReplayEndListener>();
        const engine::Handle<EndOfReplay> watcher(MakeWatcher(race, "EndSequence3"));
        std::vector<RunOutRecorder*> recorders;
        for (const char* car : {"Car_Player", "Car_AI"}) {
            recorders.push_back(engine::GameObject::Create(car)->AddComponent<RunOutRecorder>());
            recorders.back()->watcher = watcher.Get();
        }
        // Idle frames first: without input or an armed recorder the replay must not end.
        Frames(2);
        EXPECT_EQ(listener->ends, 0);

        // Together with the two armed recorders this gives three triggers in one frame, of which
        // the listener may hear only one.
        engine::HeadlessInput::Instance().BeginTouch(0, {200.0f, 120.0f});
        for (RunOutRecorder* recorder : recorders) recorder->armed = true;
        Frame();
        EXPECT_EQ(listener->ends, 1);
        // Only multiplayer makes a replay-done request, and the second recorder's Skip must not
        // raise it to 2.
        const int expectedRequests = mode == ePlayMode::playmode_multiplayer ? 1 : 0;
        for (const RunOutRecorder* recorder : recorders) EXPECT_EQ(recorder->replayDoneRequests, expectedRequests);
        EXPECT_EQ(watcher.Get(), nullptr);
        Frames(2);
        EXPECT_EQ(listener->ends, 1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(EndOfReplayTest, AHeldKeyTouchOrControllerKeyEndsTheReplay) {
    engine::HeadlessInput& input = engine::HeadlessInput::Instance();
    // The presses are stored as functions so that each takes effect only after its own pass has
    // reset the input and run its idle frames.
    const std::vector<std::function<void()>> presses = {
        [&] { input.PressKey(engine::KeyCode::Escape); },
        [&] { input.BeginTouch(1, {5.0f, 5.0f}); },
        [] { drift::testing::InstallFakeController().Press(VxInput::eKey::Action4); },
    };
    for (std::size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Runtime::Get().Reset();
        // Keeps the input of one pass from ending the replay of the next before its own press.
        VxInput::ResetForTesting();
        engine::GameObject* race = engine::GameObject::Create("GameController");
        auto* listener = race->AddComponent<ReplayEndListener>();
        const engine::Handle<EndOfReplay> watcher(MakeWatcher(race, "EndSequence3"));
        Frames(3);
        // Shows that the watcher outlives idle frames; otherwise its absence below would prove
        // nothing about the press.
        ASSERT_NE(watcher.Get(), nullptr);
        presses[i]();
        Frame();
        EXPECT_EQ(listener->ends, 1);
        EXPECT_EQ(watcher.Get(), nullptr);
    }
}

} // namespace EndOfReplay_test
