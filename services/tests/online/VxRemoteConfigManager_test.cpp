/*
 * Exercises the remote-config base class through a minimal concrete subclass whose getters return
 * constants. The completion event is reached through a static accessor, so the fixture resets the
 * class's static state on both sides of the test. The single test walks one component from
 * creation through the fetch flag to the completion event, then calls further state hooks and
 * expects neither a new event nor a log line.
 */
#include "services/online/VxRemoteConfigManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

#include <string>

namespace {

using VxPlugin::VxRemoteConfigManager;

// The smallest back-end: fixed answers, no state actions of its own.
class FixedRemoteConfig : public VxRemoteConfigManager {
    ENGINE_CLASS(FixedRemoteConfig, VxRemoteConfigManager)
public:
    std::string GetActiveMediator() override { return "pellin"; }
    std::int64_t GetParameterValueLong(const std::string&) override { return 0; }
    double GetParameterValueDouble(const std::string&) override { return 0.0; }
    bool GetParameterValueBool(const std::string&) override { return false; }
    std::string GetParameterValue(const std::string&) override { return ""; }
    void InitIdle() override {}
    void UpdateIdle() override {}
};

class VxRemoteConfigManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxRemoteConfigManager::ResetForTesting();
    }
    void TearDown() override {
        VxRemoteConfigManager::ResetForTesting();
        EngineTest::TearDown();
    }
};

TEST_F(VxRemoteConfigManagerTest, EnteringCompleteRaisesOnInitCompleteAndTheFlagStartsClear) {
    // Asks the class record and needs no object, so the check can come before anything is created.
    EXPECT_FALSE(VxRemoteConfigManager::StaticClass().CanCreate()) << "abstract: only a back-end is created";
    auto* config = engine::GameObject::Create("config")->AddComponent<FixedRemoteConfig>();
    EXPECT_FALSE(config->IsImplemented());
    EXPECT_FALSE(config->IsFetchComplete());
    config->SetIsFetchComplete(true);
    EXPECT_TRUE(config->IsFetchComplete());

    config->InitComplete(); // no listener yet: nothing to raise
    int raised = 0;
    VxRemoteConfigManager::OnInitComplete().BindCallable(this, [&] { ++raised; });
    // The count ends at 1, not 2: the call made before binding is not replayed to a late listener.
    config->InitComplete();
    EXPECT_EQ(raised, 1);

    // The empty state actions change nothing.
    config->InitBackendInit();
    config->UpdateBackendInit();
    config->UpdateComplete();
    config->UpdateError();
    EXPECT_EQ(raised, 1);
    // Covers the whole test, so creating the component and setting the flag must also log nothing.
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_STREQ(VxRemoteConfigManager::ACTIVE_MEDIATORS, "active_mediators");
}

} // namespace
