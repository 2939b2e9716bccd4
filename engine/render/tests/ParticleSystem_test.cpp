/*
 * Checks the particle system by running whole engine frames and then reading the particle count,
 * the particles themselves and the play state. The tests share a fixture whose systems emit 10
 * particles per second, so expected counts follow from elapsed time, rate and lifetime. A frame
 * advances real time by 1/60 s, which turns frame counts into seconds. A system starts by itself
 * on its first frame, so a test that wants it idle has to say so before then.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;

namespace {

class ParticleSystemTest : public engine::testing::EngineTest {
protected:
    ParticleSystem* MakeSystem(const char* name = "tireSmoke") {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->SetRateOverTime(10.0f);
        return ps;
    }
};

struct RateCase {
    const char* name;
    float timeScale;
    bool unscaled;
    int expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures, where it would otherwise fall back to the struct's raw bytes.
inline void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class ParticleRateTest : public ParticleSystemTest, public ::testing::WithParamInterface<RateCase> {};

// 2 s of real time at 60 frames per second, emitting 10 per second on the chosen clock.
TEST_P(ParticleRateTest, EmitsTheRateOverItsClock) {
    const RateCase& c = GetParam();
    ParticleSystem* ps = MakeSystem();
    ps->SetUseUnscaledTime(c.unscaled);
    Time::SetTimeScale(c.timeScale);
    Frames(120);
    // At half speed the 2 s of real time are 1 s of game time, so 1 x 10 = 10 particles. The
    // tolerance of 1 allows for a particle that falls due right at the last frame.
    EXPECT_NEAR(ps->ParticleCount(), c.expected, 1);
    EXPECT_TRUE(ps->IsPlaying());
}

// The lambda turns the case name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clocks, ParticleRateTest,
                         ::testing::Values(RateCase{"gameTime", 1.0f, false, 20}, RateCase{"halfSpeed", 0.5f, false, 10},
                                           RateCase{"paused", 0.0f, false, 0},
                                           RateCase{"unscaledWhilePaused", 0.0f, true, 20}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeEnds) {
    ParticleSystem* ps = MakeSystem();
    // Keeps the steady rate out of the test, so the count below is the burst of 5 alone.
    ps->Stop();
    ps->SetStartLifetime(1.0f);
    ps->SetStartSpeed(4.0f);
    ps->GetTransform()->SetPosition(Vector3(0, 1, 0));
    ps->Emit(5);
    ASSERT_EQ(ps->ParticleCount(), 5);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frames(30); // 0.5 s
    ASSERT_EQ(ps->ParticleCount(), 5);
    // After 0.5 s of a 1 s lifetime 0.5 s is left, and 4 units per second have carried the
    // particle 2 units.
    EXPECT_NEAR(ps->Particles()[0].remainingLifetime, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->Particles()[0].position.z, 2.0f, 1e-3f); // along the object's forward
    EXPECT_EQ(ps->Particles()[0].position.y, 1.0f);
    // 30 + 31 = 61 frames, one more than the lifetime needs, so rounding cannot leave a particle
    // barely alive.
    Frames(31);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsForItsDurationThenStops) {
    ParticleSystem* ps = MakeSystem();
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.5f);
    Frames(61); // just past the duration
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()); // its last particles are still alive
    // Only particles born in the last 0.5 s are still alive: 0.5 x 10 = 5 of the 10 emitted.
    EXPECT_NEAR(ps->ParticleCount(), 5, 1);
    Frames(31);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, PlayOnAwakeUnlessControlledFirst) {
    ParticleSystem* automatic = MakeSystem("smoke");
    ParticleSystem* stopped = MakeSystem("sparks_shuriken");
    // An explicit Stop before the first frame also cancels the automatic start.
    stopped->Stop();
    ParticleSystem* manual = MakeSystem("dirt");
    manual->SetPlayOnAwake(false);
    Frame();
    EXPECT_TRUE(automatic->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_FALSE(manual->IsPlaying());
}

TEST_F(ParticleSystemTest, StopPauseClearAndEmissionSwitch) {
    ParticleSystem* ps = MakeSystem();
    Frames(60);
    const int count = ps->ParticleCount();
    ASSERT_NEAR(count, 10, 1);

    ps->SetEmissionEnabled(false); // still playing, nothing new
    Frames(30);
    // The comparison is exact because nothing is emitted and nothing has reached the end of its
    // lifetime.
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_TRUE(ps->IsPlaying());

    ps->SetEmissionEnabled(true);
    ps->Pause();
    const float remaining = ps->Particles()[0].remainingLifetime;
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_EQ(ps->Particles()[0].remainingLifetime, remaining);

    ps->Play(); // resumes
    ps->Stop(); // live particles keep running
    Frames(6);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    Frames(60);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheirParentAndInactiveOnesStandStill) {
    ParticleSystem* parent = MakeSystem("backfire01_shuriken");
    ParticleSystem* child = MakeSystem("flame");
    // The parenting must come before the Stop, which reaches the child only through the hierarchy.
    child->GetTransform()->SetParent(parent->GetTransform());
    parent->Stop();
    Frame();
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    // Passing false leaves the children out, so the child plays on.
    parent->Stop(false);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive()); // through the child

    child->GetGameObject()->SetActive(false);
    // No frame ran between Play and the deactivation, so a count of 0 shows that the inactive
    // child never emitted.
    Frames(60);
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheParticleLimitCapsEmission) {
    ParticleSystem* ps = MakeSystem();
    ps->SetMaxParticles(3);
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 3);
    // A second at 10 per second would add 10 more, but the limit holds for the steady rate as it
    // does for bursts.
    Frames(60);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->SetRateOverTime(-5.0f);
    EXPECT_EQ(ps->RateOverTime(), 0.0f);
}

} // namespace
