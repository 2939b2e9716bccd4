/*
 * Checks the race's notifications: who hears a raise, in which order, and how adding and removing
 * behave with duplicates, strangers and many threads at once. The notifications are static and
 * outlive a test, so the fixture resets them before and after each one. Listeners write into one
 * shared list, which turns the order of calls into something a test can compare. A receiver is
 * subscribed by its address, so it has to stay in place until it is removed or the notifications
 * are reset.
 */
#include "race/flow/GameNotification.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace GameNotification_test {

/// Hears one notification; `heard` is shared so the order across listeners shows.
struct Counter {
    std::string tag;
    std::vector<std::string>* heard = nullptr;
    int calls = 0;
    int sum = 0;
    void OnValue(int value) {
        ++calls;
        sum += value;
        if (heard) heard->push_back(tag + ":" + std::to_string(value));
    }
    void OnOffTrack() { OnValue(0); }
};

// A free function carries no state of its own, so it finds the running test's list here. SetUp
// sets the pointer and TearDown clears it; between tests it is null and FreeListener must not be
// called.
std::vector<std::string>* g_freeHeard = nullptr;
void FreeListener(int value) { g_freeHeard->push_back("free:" + std::to_string(value)); }

class NotificationTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameNotification::ResetForTesting();
        g_freeHeard = &heard;
    }
    void TearDown() override {
        GameNotification::ResetForTesting();
        g_freeHeard = nullptr;
        GameTest::TearDown();
    }
    std::vector<std::string> heard;
};

TEST_F(NotificationTest, TheLastComponentCreatedIsTheInstanceAndNamesItsObject) {
    EXPECT_EQ(GameNotification::INSTANCE.Get(), nullptr);
    auto* first = engine::GameObject::Create("notifier")->AddComponent<GameNotification>();
    EXPECT_EQ(GameNotification::INSTANCE.Get(), first);
    EXPECT_EQ(first->GetGameObject()->GetName(), "GameNotification");
    auto* second = engine::GameObject::Create("another")->AddComponent<GameNotification>();
    EXPECT_EQ(GameNotification::INSTANCE.Get(), second);
    // Destroying the newest component does not bring the first one back as the instance, although
    // that one still exists.
    engine::Object::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(GameNotification::INSTANCE.Get(), nullptr) << "a freed instance reads as none";
}

TEST_F(NotificationTest, EachRaiseReachesTheListenersOfItsOwnNotification) {
    struct Row {
        const char* name;
        GameNotificationEvent<int>* notification;
        void (*raise)(int);
    };
    const std::vector<Row> rows = {
        {"scoreUpdate", &GameNotification::scoreUpdate, &GameNotification::ScoreUpdate},
        {"comboFinish", &GameNotification::comboFinish, &GameNotification::ComboFinish},
        {"damageUpdate", &GameNotification::damageUpdate, &GameNotification::DamageUpdate},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counters of the previous row are gone by now, but two of them were still subscribed
        // to the other notifications. The reset drops them before the next raise could call into
        // freed memory.
        GameNotification::ResetForTesting();
        heard.clear();
        row.raise(5); // nobody listens: nothing happens

        std::vector<Counter> counters;
        // The vector is filled completely before an address is taken, since growing it later would
        // move the counters away from their subscriptions.
        for (const Row& r : rows) counters.push_back({r.name, &heard});
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].notification->Add(&counters[i], &Counter::OnValue);
        // The row's position in the table is also the position of its counter.
        Counter& own = counters[static_cast<std::size_t>(&row - rows.data())];
        row.notification->Add(&FreeListener);
        row.notification->Add(&own, &Counter::OnValue); // twice: called twice
        row.raise(7);
        const std::string tag = row.name;
        // The calls follow the order of subscription: own counter, free function, own counter
        // again. The counters of the other two notifications stay silent.
        EXPECT_EQ(heard, (std::vector<std::string>{tag + ":7", "free:7", tag + ":7"}));

        Counter stranger{"stranger", &heard};
        row.notification->Remove(&stranger, &Counter::OnValue); // never subscribed: ignored
        // Removal takes one entry, not all equal ones. Taking the last leaves own, free; taking
        // the first would leave free, own, and the order checked below would differ.
        row.notification->Remove(&own, &Counter::OnValue);      // the last equal one goes
        heard.clear();
        row.raise(9);
        EXPECT_EQ(heard, (std::vector<std::string>{tag + ":9", "free:9"}));
        row.notification->Remove(&own, &Counter::OnValue);
        row.notification->Remove(&FreeListener);
        EXPECT_EQ(row.notification->Count(), 0u);
        heard.clear();
        row.raise(11);
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(NotificationTest, OffTheTrackHasNoArgument) {
    GameNotification::OffTheTrack();
    Counter counter{"off", &heard};
    GameNotification::offTheTrack.Add(&counter, &Counter::OnOffTrack);
    GameNotification::OffTheTrack();
    GameNotification::ScoreUpdate(3);
    // One entry shows three things: the raise before the subscription was not stored, the score
    // raise did not arrive here, and the method without an argument was called once.
    EXPECT_EQ(heard, std::vector<std::string>{"off:0"});
    GameNotification::offTheTrack.Remove(&counter, &Counter::OnOffTrack);
    GameNotification::OffTheTrack();
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(NotificationTest, SubscriptionsFromManyThreadsAtOnceAreAllKept) {
    constexpr int kThreads = 6;
    constexpr int kPerThread = 60;
    // Sized up front so that no counter moves while threads subscribe its address. The counters
    // have no shared list, as heard stays null.
    std::vector<Counter> counters(kThreads * kPerThread);

    // Every thread subscribes (or later cancels) its own receivers, all starting together.
    const auto together = [&](auto work) {
        // Holds the threads back until all six have arrived, so that their calls really overlap.
        // It is local, and the joins below keep it alive until the last thread is done with it.
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                // Each thread works on its own slice of 60, thread 2 on counters 120 to 179. No
                // two threads touch the same counter; only the notification is shared.
                for (int i = 0; i < kPerThread; ++i) work(counters[static_cast<std::size_t>(t * kPerThread + i)]);
            });
        }
        for (std::thread& thread : threads) thread.join();
    };

    together([](Counter& c) { GameNotification::scoreUpdate.Add(&c, &Counter::OnValue); });
    EXPECT_EQ(GameNotification::scoreUpdate.Count(), counters.size());
    GameNotification::ScoreUpdate(4);
    std::size_t heardOnce = 0;
    // The matching count alone could hide one subscription lost and another doubled. Each counter
    // must therefore have been called once and have received 4.
    for (const Counter& c : counters) heardOnce += c.calls == 1 && c.sum == 4;
    EXPECT_EQ(heardOnce, counters.size()) << "no subscription lost or doubled";

    together([](Counter& c) { GameNotification::scoreUpdate.Remove(&c, &Counter::OnValue); });
    EXPECT_EQ(GameNotification::scoreUpdate.Count(), 0u) << "no cancellation lost";
    GameNotification::ScoreUpdate(4);
    std::size_t stillOnce = 0;
    for (const Counter& c : counters) stillOnce += c.calls == 1;
    EXPECT_EQ(stillOnce, counters.size());
}

} // namespace GameNotification_test
