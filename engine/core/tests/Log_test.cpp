/*
 * Checks the logging front end through the fixture's capture, which records level, text and
 * context name, and through sinks attached by hand. Sinks are registered by address, so each local
 * sink is removed before it goes out of scope.
 */
#include "engine/core/Log.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

class LogTest : public engine::testing::EngineTest {};

TEST_F(LogTest, CaptureSeesExactTextsLevelsAndContextNames) {
    GameObject* car = GameObject::Create("PlayerCar");
    Log::Info("started");
    Log::Warning("low fuel", car);
    Log::Exception(std::runtime_error("boom"));

    ASSERT_EQ(log.Messages().size(), 3u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "started"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "low fuel"));
    EXPECT_FALSE(log.Has(LogLevel::Error, "low fuel"));
    EXPECT_TRUE(log.Has(LogLevel::Exception, "boom"));
    EXPECT_EQ(log.Messages()[1].context, "PlayerCar");
    EXPECT_EQ(log.Messages()[0].context, "");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "fuel"));
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
}

TEST_F(LogTest, RingKeepsOnlyTheMostRecentMessagesOldestFirst) {
    LogRing ring(3);
    Log::AddSink(&ring);
    // Five messages go into a ring of three, so m0 and m1 are pushed out and m2, m3, m4 remain.
    for (int i = 0; i < 5; ++i) Log::Info("m" + std::to_string(i));
    Log::RemoveSink(&ring);
    Log::Info("after removal");

    auto messages = ring.Snapshot();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "m2");
    EXPECT_EQ(messages[2].text, "m4");
}

TEST_F(LogTest, SinkThatLogsWhileWritingDoesNotDeadlock) {
    struct Echo : LogSink {
        int depth = 0;
        void Write(const LogMessage& m) override {
            // Only the outermost write logs again. The nested call finds depth at 1 and stops,
            // otherwise each echo would trigger another.
            if (depth++ == 0) Log::Info("echo of " + m.text);
        }
    } echo;
    Log::AddSink(&echo);
    Log::Info("x");
    Log::RemoveSink(&echo);
    EXPECT_TRUE(log.Has(LogLevel::Info, "echo of x"));
}
