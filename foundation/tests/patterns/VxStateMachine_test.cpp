/*
 * Checks the order in which a state machine runs its states' actions, how it refuses keys without
 * a state and how it measures time in a state. Most tests fill a machine with states from
 * Recording(), which write their steps into the shared list calls, then compare that list with the
 * exact sequence expected. Errors are read from the captured log, because the machine reports
 * missing states there and carries on. The older variant of the machine gets a short check of the
 * same rules at the end.
 */
#include "foundation/patterns/VxStateMachine.h"

#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"
#include "foundation/patterns/VxBasicStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using VxPlugin::VxPattern::VxState;
using VxPlugin::VxPattern::VxStateMachine;

// First has the value zero, which is also what State() returns before any state has been set.
enum class eStep : int { First, Second, Third, Fourth };
// Negative, gapped and large values, and an alias that repeats a value.
enum class eGapped : int { Neg = -2, Zero = 0, Ten = 10, Big = 200, BigAlias = 200 };

class VxStateMachineTest : public engine::testing::EngineTest {
protected:
    // A state whose actions append "<name>.init", "<name>.update", "<name>.fin" to `calls`,
    // then run the optional extra init or update step.
    std::shared_ptr<VxState> Recording(const std::string& name, std::function<void()> onInit = nullptr,
                                       std::function<void()> onUpdate = nullptr) {
        // Name and extra steps are captured by value, so the state can outlive this call; the list
        // is reached through the fixture.
        return std::make_shared<VxState>(
            [this, name, onInit] {
                // The entry is written before the extra step runs, so a transition started by that
                // step appears after it in the list.
                calls.push_back(name + ".init");
                if (onInit) onInit();
            },
            [this, name, onUpdate] {
                calls.push_back(name + ".update");
                if (onUpdate) onUpdate();
            },
            [this, name] { calls.push_back(name + ".fin"); });
    }

    // Keeps the order of logging, so tests can check the sequence of the reports as well as their
    // text.
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const engine::LogMessage& m : log.Messages())
            if (m.level == engine::LogLevel::Error) texts.push_back(m.text);
        return texts;
    }

    using Calls = std::vector<std::string>;
    Calls calls;
};

TEST_F(VxStateMachineTest, BeforeTheFirstSetStateNothingRuns) {
    VxStateMachine<eStep> machine;
    machine.AddState(eStep::Second, Recording("Second"));
    machine.UpdateState();
    EXPECT_TRUE(calls.empty());
    // State() alone cannot tell an unset machine from one in First; the null current state and the
    // count of 0 can.
    EXPECT_EQ(machine.State(), eStep::First);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.SetStateCount(), 0);
}

TEST_F(VxStateMachineTest, TransitionsRunFinalizeThenInitAndReenteringRunsBoth) {
    VxStateMachine<eStep> machine;
    machine.AddState(eStep::First, Recording("First"));
    machine.AddState(eStep::Second, Recording("Second"));
    machine.AddState(eStep::Third, Recording("Third"));

    machine.SetState(eStep::First);
    EXPECT_EQ(calls, (Calls{"First.init"})) << "no finalize on the first call";
    // The first SetState reports every declared key without a state. Three of the four were added,
    // so only Fourth is named.
    EXPECT_EQ(ErrorTexts(), (Calls{"Missing VxState for VxStateMachine state:Fourth"}));

    // The second call targets the state already active. It is not skipped: Second is finalized and
    // initialized again, and the count rises to 3.
    machine.SetState(eStep::Second);
    machine.SetState(eStep::Second);
    machine.UpdateState();
    EXPECT_EQ(calls, (Calls{"First.init", "First.fin", "Second.init", "Second.fin", "Second.init", "Second.update"}));
    EXPECT_EQ(machine.State(), eStep::Second);
    EXPECT_EQ(machine.SetStateCount(), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "the missing-state report runs once per machine";
}

TEST_F(VxStateMachineTest, MissingStateReportCoversEveryDeclaredValueInAscendingOrder) {
    VxStateMachine<eGapped> machine;
    machine.AddState(eGapped::Zero, std::make_shared<VxState>());
    machine.AddState(eGapped::Ten, std::make_shared<VxState>());
    machine.SetState(eGapped::Zero);
    // Zero and Ten have states, which leaves -2 and 200. The alias shares the value 200, so that
    // value is reported once, under the name Big.
    EXPECT_EQ(ErrorTexts(), (Calls{"Missing VxState for VxStateMachine state:Neg",
                                   "Missing VxState for VxStateMachine state:Big"}));
}

// Covers SetState called from inside an init action and from inside an update action, while the
// outer call is still running.
TEST_F(VxStateMachineTest, NestedSetStateRunsCompletelyAndLeavesTheMachineInTheNestedTarget) {
    VxStateMachine<eStep> machine;
    machine.AddState(eStep::First, Recording("First", [&] { machine.SetState(eStep::Second); }));
    machine.AddState(eStep::Second, Recording("Second", nullptr, [&] { machine.SetState(eStep::Third); }));
    machine.AddState(eStep::Third, Recording("Third"));
    machine.AddState(eStep::Fourth, Recording("Fourth"));

    machine.SetState(eStep::First);
    // The outer call enters First, whose init moves on to Second; First is finalized and Second
    // initialized before the outer call returns, and it must not put First back.
    EXPECT_EQ(calls, (Calls{"First.init", "First.fin", "Second.init"}));
    EXPECT_EQ(machine.State(), eStep::Second);
    // Outer and nested call both count, giving 2.
    EXPECT_EQ(machine.SetStateCount(), 2);

    calls.clear();
    machine.UpdateState();
    EXPECT_EQ(calls, (Calls{"Second.update", "Second.fin", "Third.init"}));
    EXPECT_EQ(machine.State(), eStep::Third);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(VxStateMachineTest, KeyWithoutStateIsRefusedWithAnErrorAndTheMachineStays) {
    VxStateMachine<eStep> machine;
    auto first = Recording("First");
    machine.AddState(eStep::First, first);
    machine.AddState(eStep::Second, Recording("Second"));
    machine.AddState(eStep::Third, Recording("Third"));
    machine.SetState(eStep::First);
    // Half a second passes after entry, so a refused call that restarted the timer would change
    // the init time compared below.
    Frame(0.5);
    const float initTime = machine.StateInitTime();
    // Emptying the log removes the first call's report about Fourth, so the error checked next
    // belongs to the refused call.
    log.Clear();
    calls.clear();

    machine.SetState(eStep::Fourth);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "No VxState for VxStateMachine state:Fourth, staying in state:First"));
    EXPECT_TRUE(calls.empty()) << "the current state is not left";
    EXPECT_EQ(machine.State(), eStep::First);
    EXPECT_EQ(machine.CurrentState(), first);
    EXPECT_EQ(machine.SetStateCount(), 1);
    EXPECT_EQ(machine.StateInitTime(), initTime);
    machine.UpdateState();
    EXPECT_EQ(calls, (Calls{"First.update"}));
}

TEST_F(VxStateMachineTest, RefusedFirstKeyLeavesTheMachineUnsetAndTheReportIsNotRepeated) {
    VxStateMachine<eStep> machine;
    machine.AddState(eStep::First, Recording("First"));
    // 7 is not a declared value, so the message shows the number in place of a name, and "none"
    // because no state is active yet.
    machine.SetState(static_cast<eStep>(7));
    EXPECT_EQ(ErrorTexts(), (Calls{"Missing VxState for VxStateMachine state:Second",
                                   "Missing VxState for VxStateMachine state:Third",
                                   "Missing VxState for VxStateMachine state:Fourth",
                                   "No VxState for VxStateMachine state:7, staying in state:none"}));
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.SetStateCount(), 0);
    // With no state set this must do nothing; an action run here would show up in the calls
    // compared below.
    machine.UpdateState();

    log.Clear();
    machine.SetState(eStep::First);
    EXPECT_EQ(calls, (Calls{"First.init"})) << "still the first entry: nothing to finalize";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(VxStateMachineTest, StateActiveTimeCountsRealSecondsFromTheLastSetState) {
    VxStateMachine<eStep> machine;
    machine.AddState(eStep::First, std::make_shared<VxState>());
    machine.AddState(eStep::Second, std::make_shared<VxState>());
    machine.AddState(eStep::Third, std::make_shared<VxState>());
    machine.AddState(eStep::Fourth, std::make_shared<VxState>());

    engine::Time::SetTimeScale(2.0f);
    // The clock moves before the first entry, so the init time is compared with a reading that is
    // not simply the start of the run.
    Frame(0.25);
    machine.SetState(eStep::First);
    EXPECT_FLOAT_EQ(machine.StateInitTime(), engine::Time::UnscaledTime());
    // Two frames of 0.25 seconds make 0.5 real seconds, while game time at scale 2 advances by
    // 1.0.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(machine.StateActiveTime(), 0.5f) << "real seconds, not the doubled game time";

    engine::Time::SetTimeScale(0.0f);
    // Entering another state restarts the measurement at zero, so the 0.75 below comes only from
    // the three paused frames of 0.25.
    machine.SetState(eStep::Second);
    EXPECT_FLOAT_EQ(machine.StateActiveTime(), 0.0f);
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(machine.StateActiveTime(), 0.75f) << "runs on while the game is paused";
}

TEST_F(VxStateMachineTest, AddStateReplacesAndStatesWithoutActionsAreHarmless) {
    VxStateMachine<eStep> machine;
    machine.AddState(eStep::First, Recording("Replaced"));
    auto empty = std::make_shared<VxState>();
    // A second state under the same key takes the place of the first, so no entry named "Replaced"
    // may appear in calls.
    machine.AddState(eStep::First, empty);
    machine.AddState(eStep::Second, Recording("Second"));
    machine.SetState(eStep::First);
    machine.UpdateState();
    machine.SetState(eStep::Second);
    // First was entered, updated and left before this, but its state has no actions, so only
    // Second's init is recorded.
    EXPECT_EQ(calls, (Calls{"Second.init"}));
    machine.SetState(eStep::First);
    EXPECT_EQ(machine.CurrentState(), empty);
}

TEST_F(VxStateMachineTest, OlderCopyBehavesTheSame) {
    VxPattern::VxBasicStateMachine<eStep> machine;
    std::vector<std::string> seen;
    // The init action moves on to Second at once, and the null update action shows that a single
    // action may be left out.
    machine.AddState(eStep::First, std::make_shared<VxPattern::VxBasicState>(
                                       [&] { machine.SetState(eStep::Second); }, nullptr,
                                       [&] { seen.push_back("First.fin"); }));
    machine.AddState(eStep::Second, std::make_shared<VxPattern::VxBasicState>([&] { seen.push_back("Second.init"); }));
    machine.SetState(eStep::First);
    // First's finalize comes before Second's init although both happen inside First's own init,
    // the same nested order as in the newer machine.
    EXPECT_EQ(seen, (Calls{"First.fin", "Second.init"}));
    EXPECT_EQ(machine.State(), eStep::Second);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Missing VxState for VxStateMachine state:Third"));
}

} // namespace
