#pragma once
// GoogleTest fixture for anything that runs on the engine runtime: a clean runtime
// per test, a log capture, and frame stepping on the virtual clock.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }

    /// One frame of `realSeconds` real time.
    void Frame(double realSeconds = 1.0 / 60.0) { Runtime::Get().Tick(realSeconds); }
    void Frames(int count, double realSeconds = 1.0 / 60.0) { Runtime::Get().TickFrames(count, realSeconds); }

    LogCapture log;
};

} // namespace engine::testing
