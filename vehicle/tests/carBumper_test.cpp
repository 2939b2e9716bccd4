/*
 * Checks that a bumper stores each valid state without a warning, and that a number outside 0 to 4
 * is refused with a warning while the old state stays.
 */
#include "vehicle/carBumper.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace carBumper_test {

class carBumperTest : public drift::testing::GameTest {};

TEST_F(carBumperTest, TheStateIsStoredAndAValueOutsideTheStatesKeepsTheCurrentOne) {
    auto* bumper = engine::GameObject::Create(carBumper::FRONTBUMPERNAME)->AddComponent<carBumper>();
    EXPECT_EQ(bumper->State(), eBumperState::None);
    // The list ends on DamagedRight, number 2, because the refused values below are expected to
    // leave exactly that state in place.
    for (const eBumperState state : {eBumperState::DamagedLeft, eBumperState::DamagedRight, eBumperState::BrokenDelay,
                                     eBumperState::Broken, eBumperState::None, eBumperState::DamagedRight}) {
        bumper->SetState(state);
        EXPECT_EQ(bumper->State(), state);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    // 5 and -1 lie just beyond the two ends of the range; 40 is far outside it.
    for (const int bad : {5, -1, 40}) {
        SCOPED_TRACE("state " + std::to_string(bad));
        log.Clear();
        bumper->SetState(static_cast<eBumperState>(bad));
        EXPECT_EQ(bumper->State(), eBumperState::DamagedRight);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "carBumper.SetState: state " + std::to_string(bad) +
                                                           " of FrontBumper is out of range 0..4; keeping state 2."));
    }
}

} // namespace carBumper_test
