/*
 * Checks that a replay watcher reports a skip to its listener once and then removes itself. The
 * tests wire watchers to a counting ReplayEndListener through MakeWatcher, skip them by message or
 * by direct call, and run a frame before they look for the removal.
 */
#include "race/EndOfReplay.h"

#include "foundation/testing/GameTest.h"
#include "race/tests/ReplayEndListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace EndOfReplay_test {

using race_testing::ReplayEndListener;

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
    // The handle reads null once the watcher is destroyed, where the raw pointer would dangle.
    const engine::Handle<EndOfReplay> handle(watcher);
    engine::GameObject* watch = watcher->GetGameObject();

    watch->SendMessage("Skip"); // the recorders call it by name
    EXPECT_TRUE(watcher->m_hasSkipped);
    EXPECT_EQ(listener->ends, 1);
    // Both repeats fall in the same frame as the first skip, while the watcher still exists, so
    // its own flag has to stop them.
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
    const engine::Handle<EndOfReplay> listenerGone(MakeWatcher(gone, "EndSequence3"));
    // Destroyed at once, so this watcher's listener is already gone when the skip comes, unlike
    // the first watcher, which never had one.
    engine::Object::DestroyImmediate(gone);

    for (const auto& watcher : {noListener, noMessage, listenerGone}) watcher->Skip();
    EXPECT_EQ(listener->ends, 0);
    Frame();
    for (const auto& watcher : {noListener, noMessage, listenerGone}) EXPECT_EQ(watcher.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace EndOfReplay_test
