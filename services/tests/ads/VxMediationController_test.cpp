/*
 * Takes the mediation controller through its states: before its first frame, after it, without an
 * ad system, and with one or two installed. Requests go in through the controller and are judged
 * by the static events they raise, the log lines they leave and the size of the last banner. The
 * events, the full-version flag, the banner-size providers and the current instance are reached
 * through static functions, so the fixture resets the class around each test to keep one test from
 * colouring the next.
 */
#include "services/ads/VxMediationController.h"

#include "services/plugins/PluginDatabase.h"
#include "services/ads/VxPellinAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::NetworkReachability;
using VxMediation::eMediator;
using VxMediation::eSceneAdSize;
using VxMediation::VxMediationController;

class VxMediationControllerTest : public engine::testing::EngineTest {
protected:
    // The resets come before the component is created, so it starts from clean static state. No
    // frame is run here: a test that needs the controller as the current instance has to call
    // Frame itself. The log is cleared last, so lines from the creation don't count.
    void SetUp() override {
        EngineTest::SetUp();
        VxMediationController::ResetForTesting();
        engine::Application::ResetForTesting();
        controller = engine::GameObject::Create(VxMediationController::StaticClass().Name())
                         ->AddComponent<VxMediationController>();
        log.Clear();
    }
    // The controller, the plug-in database and the application state outlive the fixture object,
    // so each is put back by hand before the base class cleans up.
    void TearDown() override {
        VxMediationController::ResetForTesting();
        VxPlugin::PluginDatabase::SetInstanceForTesting(nullptr);
        engine::Application::ResetForTesting();
        EngineTest::TearDown();
    }

    // Counts the raises of one parameterless event for the rest of the test.
    int& Count(engine::Event<>& event) {
        // Each count has its own heap allocation because both the event callback and the returned
        // reference point at it. When the vector grows, only the owning pointers move, and counts
        // handed out earlier stay valid.
        counters.push_back(std::make_unique<int>(0));
        int* counter = counters.back().get();
        event.BindCallable(this, [counter] { ++*counter; });
        return *counter;
    }

    static void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable);
    }

    VxMediationController* controller = nullptr;
    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(VxMediationControllerTest, BecomesTheInstanceOnItsFirstFrame) {
    auto database = std::make_unique<VxPlugin::PluginDatabase>();
    // Differs from the 250 the controller starts with, so the test can tell which of the two a
    // reward amount came from.
    database->GooglePlay.defaultReward = 400;
    VxPlugin::PluginDatabase::SetInstanceForTesting(std::move(database));
    EXPECT_EQ(VxMediationController::StaticClass().Name(), "VxMediation.VxMediationController");
    EXPECT_TRUE(controller->HasValidatedDependencies());
    EXPECT_EQ(VxMediationController::INSTANCE(), nullptr);
    EXPECT_FALSE(VxMediationController::IsVaild());
    EXPECT_FALSE(controller->IsImplemented());
    // The database already says 400 at this point, but the controller doesn't take it over before
    // its first frame.
    EXPECT_EQ(controller->RewardAmount(), 250);
    EXPECT_FALSE(controller->HasRewardSupport());

    Frame();

    EXPECT_EQ(VxMediationController::INSTANCE(), controller);
    EXPECT_TRUE(VxMediationController::IsVaild());
    EXPECT_TRUE(controller->IsImplemented());
    EXPECT_EQ(controller->RewardAmount(), 400);

    // DestroyImmediate takes effect within the call, so the instance has to be invalid without
    // another frame.
    engine::Object::DestroyImmediate(controller->GetGameObject());
    EXPECT_FALSE(VxMediationController::IsVaild());
}

TEST_F(VxMediationControllerTest, RequestsWithoutAnAdSystemFailAtOnce) {
    VxMediationController::AdDebug = true;
    int& videoFailed = Count(VxMediationController::videoAdRequestFailedEevent());
    int& fullscreenFailed = Count(VxMediationController::fullscreenAdRequestFailedEvent());

    controller->RequestVideoAd(0);
    EXPECT_EQ(videoFailed, 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "[VxMediationController::[RequestVideoAd]]"));

    struct Case {
        bool fullVersion;
        int failures;
        bool logsNoMediator;
    };
    // The full version still logs that the request was made, but raises no failure and doesn't
    // mention a missing mediator. The normal version goes on to look for a mediator, finds none
    // and fails once.
    for (const Case& c : {Case{false, 1, true}, Case{true, 0, false}}) {
        SCOPED_TRACE(c.fullVersion);
        VxMediationController::SetIsFullVersion(c.fullVersion);
        // Count returns a reference to the live counter, so assigning to it restarts the count for
        // this case.
        fullscreenFailed = 0;
        log.Clear();
        controller->RequestInterstitialAd();
        EXPECT_EQ(fullscreenFailed, c.failures);
        EXPECT_TRUE(log.Has(LogLevel::Info, "[VxMediationController::[RequestInterstitialAd]]"));
        EXPECT_EQ(log.Has(LogLevel::Info, "No mediator to request interstitial ad!"), c.logsNoMediator);
    }
    // Still 1 from the video request above: interstitial failures go to their own event. From here
    // on the full-version flag is true, left so by the last case.
    EXPECT_EQ(videoFailed, 1);
    EXPECT_FALSE(controller->ShowFullScreenAd());
    EXPECT_FALSE(controller->IsVideoAdLoaded(0));
    EXPECT_EQ(controller->ConsumePendingReward(), 0);
}

TEST_F(VxMediationControllerTest, RewardSupportNeedsTheInternet) {
    // The database is set and the first frame run before the loop, so the connection is the only
    // thing that differs between the two passes.
    VxPlugin::PluginDatabase::SetInstanceForTesting(std::make_unique<VxPlugin::PluginDatabase>());
    Frame();
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        SetOnline(online);
        EXPECT_EQ(controller->HasRewardSupport(), online);
        EXPECT_EQ(controller->HasVideoRewardSupport(), online);
    }
}

TEST_F(VxMediationControllerTest, ShowOfferRaisesTheFailureAndReturnsFalse) {
    int& offerFailed = Count(VxMediationController::offerRequestFailedEevent());
    // The connection makes no difference here: online or offline, each call raises the failure
    // once.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        SetOnline(online);
        offerFailed = 0;
        EXPECT_FALSE(controller->ShowOffer());
        EXPECT_EQ(offerFailed, 1);
    }
}

TEST_F(VxMediationControllerTest, TheBannerSizeComesFromTheLastAddedProvider) {
    // Only the addresses of these two are used, as the keys under which providers are added and
    // removed.
    int screenA = 0;
    int screenB = 0;
    struct Step {
        std::function<void()> change;
        eSceneAdSize expected;
    };
    // The steps build on each other: with A and then B added, B answers. Removing B brings A's
    // SmallBanner back, removing B a second time changes nothing, and with A gone the size falls
    // back to FullBanner.
    const std::vector<Step> steps = {
        {[] {}, eSceneAdSize::FullBanner},
        {[&] { VxMediationController::AddGetBannerTypeForScene(&screenA, [] { return eSceneAdSize::SmallBanner; }); },
         eSceneAdSize::SmallBanner},
        {[&] { VxMediationController::AddGetBannerTypeForScene(&screenB, [] { return eSceneAdSize::NoBanner; }); },
         eSceneAdSize::NoBanner},
        {[&] { VxMediationController::RemoveGetBannerTypeForScene(&screenB); }, eSceneAdSize::SmallBanner},
        {[&] { VxMediationController::RemoveGetBannerTypeForScene(&screenB); }, eSceneAdSize::SmallBanner},
        {[&] { VxMediationController::RemoveGetBannerTypeForScene(&screenA); }, eSceneAdSize::FullBanner},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].change();
        log.Clear();
        controller->ShowBannerAd();
        EXPECT_EQ(controller->LastAdSize(), steps[i].expected);
        EXPECT_TRUE(log.Has(LogLevel::Info, "There is no mediator to request banner ad!"));
    }

    // Offline or in the full version the providers are not asked.
    VxMediationController::AddGetBannerTypeForScene(&screenA, [] { return eSceneAdSize::NoBanner; });
    SetOnline(false);
    controller->ShowBannerAd();
    // Back online before the full version is switched on, so each of the two conditions is met by
    // itself.
    SetOnline(true);
    VxMediationController::SetIsFullVersion(true);
    controller->ShowBannerAd();
    // The provider would have answered NoBanner, so FullBanner shows that its answer was not used.
    EXPECT_EQ(controller->LastAdSize(), eSceneAdSize::FullBanner);
}

TEST_F(VxMediationControllerTest, AddMediatorInstallsOnlyThePublisherAdSystem) {
    struct Case {
        eMediator mediator;
        const char* fatal;
    };
    // Both of these are refused with an error line and leave no ad system behind, which is why
    // StartMediation below has nothing to initialize.
    for (const Case& c : {Case{eMediator::MoPub, "MoPub"}, Case{eMediator::IronSource, "IronSource"}}) {
        log.Clear();
        controller->AddMediator(c.mediator);
        EXPECT_TRUE(log.Has(LogLevel::Error,
                            std::string(c.fatal) + " <color=red>Fatal error:</color> Mediation network not defined yet!"));
    }
    EXPECT_EQ(controller->GetComponent<VxMediation::VxPellinAds>(), nullptr);
    controller->StartMediation();
    EXPECT_FALSE(controller->IsInitialized());

    log.Clear();
    controller->AddMediator(eMediator::Pellin);
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Pellin added as Ad System: VxMediation.VxMediationController (VxMediation.VxPellinAds)"));
    EXPECT_FALSE(log.Has(LogLevel::Exception, "ONLY 1 MEDIATOR SUPPORTED"));
    // The ad system is a component on the controller's own object, so counting the components
    // counts the installations.
    EXPECT_EQ(controller->GetComponents<VxMediation::VxPellinAds>().size(), 1u);

    log.Clear();
    controller->AddMediator(eMediator::Pellin, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Exception, "ONLY 1 MEDIATOR SUPPORTED"));
    // The complaint is logged at the Exception level, which Count keeps apart from Error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The error is only logged: the second call installs its own ad system all the same.
    EXPECT_EQ(controller->GetComponents<VxMediation::VxPellinAds>().size(), 2u);

    // Adding an ad system doesn't initialize it, not even the second time. That takes
    // StartMediation.
    EXPECT_FALSE(controller->IsInitialized());
    controller->StartMediation();
    EXPECT_TRUE(controller->IsInitialized());

    // An installed ad system takes the video request, so the failure event stays quiet.
    int& videoFailed = Count(VxMediationController::videoAdRequestFailedEevent());
    controller->RequestVideoAd(0);
    EXPECT_EQ(videoFailed, 0);
}

} // namespace
