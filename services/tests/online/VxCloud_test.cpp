/*
 * Checks the cloud service that moves save records between a game and its storage. The game
 * registers static callbacks; SaveData and LoadData check these, the state and the storage before
 * they start a transfer, and SaveData checks the mode as well. A transfer then ends through a
 * completion call, a native error or a time-out, and returns the state to idle. On a completed
 * download the service compares ids and histories with the local save and raises the outcome or
 * keeps the record as a conflict. The fixture records each callback, so tests read its vectors
 * instead of waiting for events.
 */
#include "services/online/VxCloud.h"
#include "services/online/VxCloudGooglePlayAndroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/math/Guid.h"
#include "services/tests/ServiceTest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::eVxCloudMode;
using VxPlugin::eVxCloudSaveDownloadError;
using VxPlugin::eVxCloudSaveState;
using VxPlugin::eVxCloudSaveUploadError;
using VxPlugin::eVxCloudState;
using VxPlugin::VxCloud;
using VxPlugin::VxCloudSave;

// Text of the error that the base service reports when there is no storage behind it.
const std::string kNotImplemented = "The method or operation is not implemented.";

// The base service with the two hooks a storage back-end overrides that these tests watch.
class CloudProbe : public VxCloud {
    ENGINE_CLASS(CloudProbe, VxCloud)
public:
    // Answer given by IsAvailable; tests clear it to act as storage that cannot be reached.
    bool available = true;
    // Counts refused saves, since OnSaveDataFail is the hook SaveData calls on a refusal.
    int saveFails = 0;
    bool IsAvailable() const override { return available; }
    void OnSaveDataFail() override { ++saveFails; }
};

using VxPlugin::testing::IsGuid;

// Creates the service for each test and records what it reports. The game callbacks are static and
// capture this fixture, so they are reset before and after each test. RegisterGame is left to the
// tests, because some need a service without callbacks.
class VxCloudTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxCloud::ResetForTesting();
        cloud = engine::GameObject::Create("VxPlugin.VxCloud")->AddComponent<CloudProbe>();
        // Drops lines logged during creation, so tests that compare the whole log see only their
        // own.
        log.Clear();
    }
    void TearDown() override {
        VxCloud::ResetForTesting();
        EngineTest::TearDown();
    }

    // A new service on a clean runtime, with the game registered and nothing recorded yet.
    void Restart() {
        // The component belongs to the runtime, so `cloud` must be assigned again after this
        // reset. RegisterGame comes last because ResetForTesting removes the callbacks.
        engine::Runtime::Get().Reset();
        VxCloud::ResetForTesting();
        cloud = engine::GameObject::Create("VxPlugin.VxCloud")->AddComponent<CloudProbe>();
        localSaves.clear();
        downloads.clear();
        downloadErrors.clear();
        uploadErrors.clear();
        errorTimes.clear();
        downloadCalls.clear();
        cancels = 0;
        RegisterGame();
    }

    // What a game registers before it uses the service, recording every call.
    void RegisterGame() {
        // These accessors return references to static slots, so assigning replaces the former
        // function; tests use this to override single answers later.
        VxCloud::PerformLocalSaveWithGUID() = [this](const std::string& guid) { localSaves.push_back(guid); };
        VxCloud::GetLocalSaveGUID() = [] { return std::string("11111111-2222-4333-8444-555555555555"); };
        VxCloud::GetLocalSaveHasUserProgress() = [] { return true; };
        // With this default neither a local id nor a cloud id is ever found in the local history;
        // tests about histories replace it.
        VxCloud::DoesLocalSaveHistoryContainGuid() = [](const std::string&) { return false; };
        VxCloud::OnCloudSaveDownloaded().BindCallable(
            this, [this](eVxCloudSaveState state, std::shared_ptr<VxCloudSave> record) {
                downloads.emplace_back(state, std::move(record));
            });
        VxCloud::OnCloudSaveDownloadError().BindCallable(this, [this](eVxCloudSaveDownloadError e, std::string m) {
            downloadErrors.emplace_back(e, std::move(m));
            // Download and upload errors share this list. It holds unscaled time, so the values
            // stay meaningful while the game is paused.
            errorTimes.push_back(engine::Time::UnscaledTime());
        });
        VxCloud::OnCloudSaveUploadError().BindCallable(this, [this](eVxCloudSaveUploadError e, std::string m) {
            uploadErrors.emplace_back(e, std::move(m));
            errorTimes.push_back(engine::Time::UnscaledTime());
        });
    }

    // Debug mode with a stand-in storage that only records what it is asked.
    void UseStandInStorage() {
        cloud->isDebug = true;
        // The function records the request and never answers, so a download stays open until it
        // times out or a test calls the completion itself.
        VxCloud::DebugSimulation().simulateDownload = [this](const std::string& key) {
            EXPECT_EQ(key, "CLOUD_KEY_LITE.txt");
            downloadCalls.push_back(engine::Time::UnscaledTime());
        };
        VxCloud::DebugSimulation().cancelSimulation = [this] { ++cancels; };
    }

    // Returns the error texts in the order they were logged, without lines of other levels, so a
    // test can compare the full list.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& m : log.Messages())
            if (m.level == LogLevel::Error) lines.push_back(m.text);
        return lines;
    }

    // Not owned here: the game object holds the component, and Restart replaces the pointer.
    CloudProbe* cloud = nullptr;
    std::vector<std::string> localSaves;
    std::vector<std::pair<eVxCloudSaveState, std::shared_ptr<VxCloudSave>>> downloads;
    std::vector<std::pair<eVxCloudSaveDownloadError, std::string>> downloadErrors;
    std::vector<std::pair<eVxCloudSaveUploadError, std::string>> uploadErrors;
    std::vector<float> errorTimes;
    std::vector<float> downloadCalls;
    int cancels = 0;
};

TEST_F(VxCloudTest, IsImplementedOnlyInDebugMode) {
    EXPECT_TRUE(cloud->HasValidatedDependencies());
    // The base class has no storage of its own, so it counts as implemented only while debugging.
    EXPECT_FALSE(cloud->IsImplemented());
    cloud->isDebug = true;
    EXPECT_TRUE(cloud->IsImplemented());
    auto* play = engine::GameObject::Create("VxPlugin.VxCloudGooglePlayAndroid")
                     ->AddComponent<VxPlugin::VxCloudGooglePlayAndroid>();
    EXPECT_EQ(VxPlugin::VxCloudGooglePlayAndroid::StaticClass().Name(), "VxPlugin.VxCloudGooglePlayAndroid");
    EXPECT_TRUE(play->HasValidatedDependencies());
}

TEST_F(VxCloudTest, EachMissingGameCallbackIsNamed) {
    // Each entry but the last removes one callback from a full set and names the message expected
    // for it.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { VxCloud::PerformLocalSaveWithGUID() = nullptr; }, "Local save with GUID has not been assigned!"},
        {[] { VxCloud::OnCloudSaveDownloaded().Clear(); }, "On cloud save downloaded event has not been assigned!"},
        {[] { VxCloud::GetLocalSaveGUID() = nullptr; }, "Local save GUID getter is not assigned!"},
        {[] { VxCloud::GetLocalSaveHasUserProgress() = nullptr; }, "GetLocalSaveHasProgress is not assigned!"},
        {[] { VxCloud::DoesLocalSaveHistoryContainGuid() = nullptr; }, "Local save history checker is not assigned!"},
        {[] { VxCloud::OnCloudSaveDownloadError().Clear(); }, "OnCloudSaveDownloadError not assigned!"},
        // With everything missing only the first check is reported.
        {[] { VxCloud::ResetForTesting(); }, "Local save with GUID has not been assigned!"},
    };
    for (const auto& [remove, expected] : cases) {
        SCOPED_TRACE(expected);
        // Restores the full set, so a callback removed by the previous case cannot affect this
        // one.
        VxCloud::ResetForTesting();
        RegisterGame();
        EXPECT_TRUE(cloud->HasValidEvents());
        remove();
        log.Clear();
        EXPECT_FALSE(cloud->HasValidEvents());
        // The list must hold this one line and no other, so the check stops at the first callback
        // it finds unset.
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{expected});
    }
}

TEST_F(VxCloudTest, SaveDataRefusesWithItsReasonsAndCallsOnSaveDataFail) {
    struct Case {
        const char* name;
        std::function<void(CloudProbe&)> arrange;
        std::vector<std::string> lines;
    };
    // Builds the five lines of a refusal. All four conditions are printed, including those that
    // hold, so each case differs from the others in the value it breaks.
    auto refusal = [](const char* events, const char* state, const char* available, const char* mode) {
        return std::vector<std::string>{"!!!VxCloud::SaveData cannot run!!!", std::string("HasValidEvents()=") + events,
                                        std::string("m_state=") + state, std::string("IsAvailable()=") + available,
                                        std::string("m_mode=") + mode};
    };
    std::vector<std::string> missing = refusal("False", "idle", "True", "synchronizing");
    // The callback check logs its own error before the refusal header, so that line comes first.
    missing.insert(missing.begin(), "Local save with GUID has not been assigned!");
    const std::vector<Case> cases = {
        {"no game callbacks", [](CloudProbe&) { VxCloud::ResetForTesting(); }, missing},
        {"mode none", [](CloudProbe& c) { c.SetMode(eVxCloudMode::none); }, refusal("True", "idle", "True", "none")},
        {"mode ingame_unsynched", [](CloudProbe& c) { c.SetMode(eVxCloudMode::ingame_unsynched); },
         refusal("True", "idle", "True", "ingame_unsynched")},
        {"mode ingame_conflicted", [](CloudProbe& c) { c.SetMode(eVxCloudMode::ingame_conflicted); },
         refusal("True", "idle", "True", "ingame_conflicted")},
        {"busy downloading", [](CloudProbe& c) { c.SetState(eVxCloudState::downloading, 0.0f); },
         refusal("True", "downloading", "True", "synchronizing")},
        {"storage unavailable", [](CloudProbe& c) { c.available = false; },
         refusal("True", "idle", "False", "synchronizing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VxCloud::ResetForTesting();
        RegisterGame();
        cloud->Reset();
        cloud->available = true;
        cloud->saveFails = 0;
        cloud->SetMode(eVxCloudMode::synchronizing);
        // Runs after everything is set to a state in which saving is allowed, so each case breaks
        // one condition only.
        c.arrange(*cloud);
        // Read after `arrange`, since one case makes the service busy and the refusal must leave
        // that state alone.
        const eVxCloudState stateBefore = cloud->State();
        localSaves.clear();
        log.Clear();

        cloud->SaveData("P", "<save/>", 10.0f, 0.5f, {}, 5.0f);

        EXPECT_EQ(ErrorLines(), c.lines);
        // A refusal is reported through this hook and the log, not through the upload error event.
        EXPECT_EQ(cloud->saveFails, 1);
        EXPECT_EQ(cloud->State(), stateBefore);
        // The game must not be told to save under a new id when no transfer was tried.
        EXPECT_TRUE(localSaves.empty());
        EXPECT_TRUE(uploadErrors.empty());
    }
}

TEST_F(VxCloudTest, LoadDataRefusesWithInformationLinesAndReturnsFalse) {
    struct Case {
        const char* name;
        std::function<void(CloudProbe&)> arrange;
        std::vector<std::string> lines;
    };
    // The lines have no mode entry, unlike those of SaveData, because the mode does not decide
    // whether a download may start.
    const std::vector<Case> cases = {
        {"no game callbacks", [](CloudProbe&) { VxCloud::ResetForTesting(); },
         {"!!!VxCloud::LoadData cannot run!!!", "HasValidEvents()=False", "m_state=idle", "IsAvailable()=True"}},
        {"busy uploading", [](CloudProbe& c) { c.SetState(eVxCloudState::uploading, 0.0f); },
         {"!!!VxCloud::LoadData cannot run!!!", "HasValidEvents()=True", "m_state=uploading", "IsAvailable()=True"}},
        {"storage unavailable", [](CloudProbe& c) { c.available = false; },
         {"!!!VxCloud::LoadData cannot run!!!", "HasValidEvents()=True", "m_state=idle", "IsAvailable()=False"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VxCloud::ResetForTesting();
        RegisterGame();
        UseStandInStorage();
        cloud->Reset();
        cloud->available = true;
        // An accepted download switches to `synchronizing`, so starting from another mode lets the
        // check below show that a refusal changes nothing.
        cloud->SetMode(eVxCloudMode::ingame_synched);
        c.arrange(*cloud);
        const eVxCloudState stateBefore = cloud->State();
        downloadCalls.clear();
        log.Clear();

        EXPECT_FALSE(cloud->LoadData(5.0f));

        std::vector<std::string> info;
        // Only information lines are collected. In the case without callbacks the callback check
        // also logs an error, which is left out here.
        for (const auto& m : log.Messages())
            if (m.level == LogLevel::Info) info.push_back(m.text);
        EXPECT_EQ(info, c.lines);
        EXPECT_EQ(cloud->Mode(), eVxCloudMode::ingame_synched);
        EXPECT_EQ(cloud->State(), stateBefore);
        EXPECT_TRUE(downloadCalls.empty());
    }
}

TEST_F(VxCloudTest, WithoutStorageTransfersEndAtOnceWithTheNativeError) {
    RegisterGame();
    cloud->SetMode(eVxCloudMode::synchronizing);

    // LoadData returns false here too, though the request passed its checks. The download error
    // event tells this failure apart from a refusal.
    EXPECT_FALSE(cloud->LoadData(5.0f));
    EXPECT_EQ(cloud->State(), eVxCloudState::idle);
    EXPECT_EQ(cloud->Mode(), eVxCloudMode::synchronizing);
    ASSERT_EQ(downloadErrors.size(), 1u);
    EXPECT_EQ(downloadErrors[0], std::make_pair(eVxCloudSaveDownloadError::native, kNotImplemented));
    EXPECT_TRUE(log.Has(LogLevel::Error, "StartDownloadStringFromCloud error:" + kNotImplemented));

    const std::vector<std::string> history = {"aaaaaaaa-0000-4000-8000-000000000001"};
    // The upload ends within the call: the error is raised and the state is idle again without a
    // frame having run.
    cloud->SaveData("P", "<save/>", 10.0f, 0.5f, history, 5.0f);
    EXPECT_EQ(cloud->State(), eVxCloudState::idle);
    ASSERT_EQ(uploadErrors.size(), 1u);
    EXPECT_EQ(uploadErrors[0], std::make_pair(eVxCloudSaveUploadError::native, kNotImplemented));
    EXPECT_TRUE(log.Has(LogLevel::Error, "SaveStringToCloud exception:" + kNotImplemented));
    // The local save takes the record's new id even though the upload failed.
    ASSERT_EQ(localSaves.size(), 1u);
    EXPECT_TRUE(IsGuid(localSaves[0])) << localSaves[0];
    // The id is new, not the last one of the history passed in: SaveData adds an id to the record
    // for each save.
    EXPECT_NE(localSaves[0], history[0]);
}

TEST_F(VxCloudTest, DownloadPollsTheStorageOnceARealSecond) {
    RegisterGame();
    UseStandInStorage();
    // A time-out of 0 means no limit, so the polling can go on for as long as the frames run.
    ASSERT_TRUE(cloud->LoadData(0.0f));
    EXPECT_EQ(cloud->Mode(), eVxCloudMode::synchronizing);
    EXPECT_EQ(cloud->State(), eVxCloudState::downloading);
    // 18 frames of 0.25 seconds cover 4.5 seconds, enough for polls at 0, 1, 2, 3 and 4 but not at
    // 5. Quarters are exact in binary, so the times can be compared for equality.
    Frames(18, 0.25);
    EXPECT_EQ(downloadCalls, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(cloud->State(), eVxCloudState::downloading);
}

TEST_F(VxCloudTest, TransfersTimeOutOnRealTimeEvenWhilePaused) {
    struct Case {
        const char* name;
        eVxCloudState state;
        float timeScale;
        float timeout;
        bool timesOut;
    };
    // At time scale 2 game time reaches 3 seconds after 1.5 real ones, and at scale 0 it never
    // does. Only a limit measured in real time passes both.
    const std::vector<Case> cases = {
        {"download at game speed", eVxCloudState::downloading, 2.0f, 3.0f, true},
        {"download while paused", eVxCloudState::downloading, 0.0f, 3.0f, true},
        {"upload while paused", eVxCloudState::uploading, 0.0f, 3.0f, true},
        {"upload without a time-out", eVxCloudState::uploading, 2.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseStandInStorage();
        engine::Time::SetTimeScale(c.timeScale);
        // Lets some time pass first, so the limit has to be counted from the start of the transfer
        // and not from time zero.
        Frames(2, 0.5);
        const float start = engine::Time::UnscaledTime();
        if (c.state == eVxCloudState::downloading) {
            ASSERT_TRUE(cloud->LoadData(c.timeout));
        } else {
            // The upload state is set directly, which tests its time-out without preparing a save.
            cloud->SetState(eVxCloudState::uploading, c.timeout);
        }
        EXPECT_EQ(cloud->StateTime(), start);
        EXPECT_EQ(cloud->StateTimeoutTime(), c.timeout);

        // 20 frames of 0.5 seconds are 10 seconds, well past the limit of 3.
        Frames(20, 0.5);

        if (!c.timesOut) {
            EXPECT_TRUE(errorTimes.empty());
            EXPECT_EQ(cloud->State(), c.state);
            // Without a limit the state stays as it was, and there is no error or cancel to check.
            continue;
        }
        ASSERT_EQ(errorTimes.size(), 1u);
        // A download poll takes its frame, so the time-out may come one frame late.
        EXPECT_GE(errorTimes[0], start + c.timeout);
        // One frame lasts 0.5 seconds, which is the delay allowed here.
        EXPECT_LE(errorTimes[0], start + c.timeout + 0.5f);
        if (c.state == eVxCloudState::downloading) {
            ASSERT_EQ(downloadErrors.size(), 1u);
            EXPECT_EQ(downloadErrors[0], std::make_pair(eVxCloudSaveDownloadError::timeout, std::string()));
        } else {
            ASSERT_EQ(uploadErrors.size(), 1u);
            EXPECT_EQ(uploadErrors[0], std::make_pair(eVxCloudSaveUploadError::timeout, std::string()));
        }
        // The storage is told once to stop, and then the state is idle and the limit is back to 0,
        // so later frames raise no second error.
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(cloud->State(), eVxCloudState::idle);
        EXPECT_EQ(cloud->StateTimeoutTime(), 0.0f);
    }
}

TEST_F(VxCloudTest, CompletionComparesTheRecordWithTheLocalSave) {
    const std::string local = "11111111-2222-4333-8444-555555555555";
    const std::string cloudId = "cccccccc-2222-4333-8444-555555555555";
    const std::string older = "00000000-aaaa-4333-8444-555555555555";
    const std::string zero(VxCloud::NO_SAVE_GUID);
    using History = std::vector<std::string>;
    // One completed download: what the local save answers, what the cloud delivers, and what the
    // service must raise, log and keep.
    struct Case {
        const char* name;
        // Mode at completion. It matters when the saves conflict, since only `synchronizing`
        // raises that outcome.
        eVxCloudMode mode;
        std::string localId;
        bool progress;
        History localHistory;
        // The record's history; nullopt sends the text below instead of a record.
        std::optional<History> cloudHistory;
        std::string text;
        // The raised outcome; nullopt when nothing is raised.
        std::optional<eVxCloudSaveState> outcome;
        // True when the text cannot be read, which raises the download error event instead of an
        // outcome.
        bool deserializationError;
        eVxCloudMode modeAfter;
        // True when the record must be available afterwards from LastCloudSaveConflict.
        bool keptAsConflict;
        const char* errorLine;
    };
    const auto S = eVxCloudMode::synchronizing;
    // The cases follow the order of the decision. Empty text means no cloud save and unreadable
    // text is an error. A local save without progress or with the all-zero id counts as none. Then
    // equal current ids mean synchronized, then the cloud history is searched for the local id,
    // then the local history for the cloud id. If nothing matches, the saves conflict.
    const std::vector<Case> cases = {
        {"no saved game", S, local, true, {local}, std::nullopt, "", eVxCloudSaveState::NoCloudSave, false, S, false,
         nullptr},
        {"unreadable text", S, local, true, {local}, std::nullopt, "<VxCloudSave><GameProgress>most</GameProgress>",
         std::nullopt, true, S, false, nullptr},
        // The two ids are equal, yet a local save that does not count is never compared.
        {"local save without progress", S, local, false, {local}, History{local}, "", eVxCloudSaveState::NoLocalSave,
         false, S, false, nullptr},
        {"local save with the all-zero id", S, zero, true, {zero}, History{zero}, "", eVxCloudSaveState::NoLocalSave,
         false, S, false, nullptr},
        {"same current id, empty local history", S, local, true, {}, History{older, local}, "",
         eVxCloudSaveState::Synchronized, false, S, false, nullptr},
        {"same current id, each history holds the other", eVxCloudMode::none, local, true, {cloudId, local},
         History{local, cloudId, local}, "", eVxCloudSaveState::Synchronized, false, eVxCloudMode::none, false,
         nullptr},
        {"cloud history holds the local id", S, local, true, {older, local}, History{older, local, cloudId}, "",
         eVxCloudSaveState::CloudSaveContainsLocalSave, false, S, false, nullptr},
        // Asked first, so it wins when the local history holds the cloud id as well.
        {"both histories hold the other's id", S, local, true, {cloudId, local}, History{local, cloudId}, "",
         eVxCloudSaveState::CloudSaveContainsLocalSave, false, S, false, nullptr},
        {"local history holds the cloud id", S, local, true, {older, cloudId, local}, History{older, cloudId}, "",
         eVxCloudSaveState::LocalSaveContainsCloudSave, false, S, false, nullptr},
        {"conflict while synchronizing", S, local, true, {older, local}, History{older, cloudId}, "",
         eVxCloudSaveState::Conflicted, false, S, false, nullptr},
        {"conflict in game, synched", eVxCloudMode::ingame_synched, local, true, {local}, History{cloudId}, "",
         std::nullopt, false, eVxCloudMode::ingame_conflicted, true, nullptr},
        {"conflict in game, unsynched", eVxCloudMode::ingame_unsynched, local, true, {local}, History{cloudId}, "",
         std::nullopt, false, eVxCloudMode::ingame_conflicted, true, nullptr},
        {"conflict in game, already conflicted", eVxCloudMode::ingame_conflicted, local, true, {local},
         History{cloudId}, "", std::nullopt, false, eVxCloudMode::ingame_conflicted, true, nullptr},
        {"conflict in mode none", eVxCloudMode::none, local, true, {local}, History{cloudId}, "", std::nullopt, false,
         eVxCloudMode::ingame_conflicted, false, "Invalid VxCloud mode!ingame_conflicted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // These replace the answers Restart has just registered, so they have to come after it.
        VxCloud::GetLocalSaveGUID() = [&c] { return c.localId; };
        VxCloud::GetLocalSaveHasUserProgress() = [&c] { return c.progress; };
        VxCloud::DoesLocalSaveHistoryContainGuid() = [&c](const std::string& guid) {
            return std::find(c.localHistory.begin(), c.localHistory.end(), guid) != c.localHistory.end();
        };
        std::string text = c.text;
        // The last id in the history becomes the record's current id. History{older, cloudId}, for
        // example, is compared as cloudId.
        if (c.cloudHistory) text = VxCloudSave("ACE", "<save/>", 30.0f, 0.5f, *c.cloudHistory).ToXML();
        // Puts the service in the middle of a download with a limit set, so the checks below can
        // see both cleared.
        cloud->SetState(eVxCloudState::downloading, 10.0f);
        cloud->SetMode(c.mode);
        log.Clear();

        cloud->OnGetCloudStringComplete(text);

        EXPECT_EQ(cloud->State(), eVxCloudState::idle);
        EXPECT_EQ(cloud->StateTimeoutTime(), 0.0f);
        EXPECT_TRUE(log.Has(LogLevel::Info, "OnGetCloudStringComplete::aGameSaveXML:" + text));
        // An outcome is raised once and carries the record, or null when the cloud had no save.
        if (c.outcome) {
            ASSERT_EQ(downloads.size(), 1u);
            EXPECT_EQ(downloads[0].first, *c.outcome);
            if (c.cloudHistory) {
                ASSERT_NE(downloads[0].second, nullptr);
                EXPECT_EQ(downloads[0].second->GUIDHistory, *c.cloudHistory);
                EXPECT_EQ(downloads[0].second->PlayerName, "ACE");
            } else {
                EXPECT_EQ(downloads[0].second, nullptr);
            }
        } else {
            EXPECT_TRUE(downloads.empty());
        }
        if (c.deserializationError) {
            EXPECT_EQ(downloadErrors,
                      (std::vector{std::make_pair(eVxCloudSaveDownloadError::deserialization, std::string())}));
        } else {
            EXPECT_TRUE(downloadErrors.empty());
        }
        EXPECT_EQ(cloud->Mode(), c.modeAfter);
        // A conflict during play is not raised. The record is kept and the mode becomes
        // `ingame_conflicted`, so the game can deal with it later.
        if (c.keptAsConflict) {
            ASSERT_NE(cloud->LastCloudSaveConflict(), nullptr);
            EXPECT_EQ(cloud->LastCloudSaveConflict()->GUIDHistory, *c.cloudHistory);
        } else {
            EXPECT_EQ(cloud->LastCloudSaveConflict(), nullptr);
        }
        // Checks both directions: the line must appear in the case that expects it and in no
        // other. It names `ingame_conflicted` because the mode has already changed when it is
        // written.
        EXPECT_EQ(log.HasContaining(LogLevel::Error, "Invalid VxCloud mode!"), c.errorLine != nullptr);
        if (c.errorLine) {
            EXPECT_TRUE(log.Has(LogLevel::Error, c.errorLine));
        }
    }
}

TEST_F(VxCloudTest, CompletionAfterTheTimeOutStillReportsTheRecord) {
    RegisterGame();
    UseStandInStorage();
    ASSERT_TRUE(cloud->LoadData(2.0f));
    // Eight frames of 0.5 seconds are 4 seconds, past the limit of 2, so the time-out comes first
    // and the service is idle.
    Frames(8, 0.5);
    ASSERT_EQ(downloadErrors.size(), 1u);
    EXPECT_EQ(downloadErrors[0].first, eVxCloudSaveDownloadError::timeout);
    ASSERT_EQ(cloud->State(), eVxCloudState::idle);

    // The storage answers late, with the local save's own id.
    const VxCloudSave late("ACE", "<save/>", 1.0f, 0.1f, {"11111111-2222-4333-8444-555555555555"});
    // Completion does not depend on the downloading state: a late answer is still compared and
    // raised, and the earlier time-out remains the only error.
    cloud->DEBUG_OnSyncComplete(late.ToXML());

    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].first, eVxCloudSaveState::Synchronized);
    EXPECT_EQ(downloadErrors.size(), 1u);
    EXPECT_EQ(cloud->State(), eVxCloudState::idle);
}

TEST_F(VxCloudTest, UploadOfAFullHistoryDropsTheOldestAndDownloadsAsSynchronized) {
    RegisterGame();
    UseStandInStorage();
    std::vector<std::string> uploads;
    // Keeps each uploaded text for reading back, and checks that the text and the record passed
    // beside it are the same save.
    VxCloud::DebugSimulation().simulateUpload = [&uploads](const std::string& key, const std::string& text,
                                                           const VxCloudSave& record) {
        EXPECT_EQ(key, "CLOUD_KEY_LITE.txt");
        EXPECT_EQ(record.ToXML(), text);
        uploads.push_back(text);
    };
    std::vector<std::string> history;
    for (int i = 0; i < 1000; ++i) history.push_back(engine::NewGuid());
    cloud->SetMode(eVxCloudMode::synchronizing);

    // The history is already at the cap of 1000, so adding this save's id pushes out the oldest
    // entry.
    cloud->SaveData("ACE", "<save/>", 30.0f, 0.5f, history, 5.0f);

    EXPECT_EQ(cloud->State(), eVxCloudState::uploading);
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(localSaves.size(), 1u);
    const std::unique_ptr<VxCloudSave> sent = VxCloudSave::FromXML(uploads[0]);
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->GUIDHistory.size(), 1000u);
    // Compares 999 ids: history[1] to history[999] must stand at positions 0 to 998, which leaves
    // position 999 for the new id.
    EXPECT_TRUE(std::equal(history.begin() + 1, history.end(), sent->GUIDHistory.begin()));
    // The local save and the uploaded record must get the same id; otherwise the next download
    // could not recognize them as the same save.
    EXPECT_EQ(sent->GUIDHistory.back(), localSaves[0]);
    EXPECT_FALSE(sent->HistoryContainsGUID(history.front()));

    // The local save now carries the new id, so the uploaded record reads back as the same save.
    cloud->DEBUG_OnUploadComplete();
    // Acts as a game that stored the id it was given. The default answer would be another id, and
    // the comparison would not end as synchronized.
    VxCloud::GetLocalSaveGUID() = [&localSaves = localSaves] { return localSaves[0]; };
    cloud->DEBUG_OnSyncComplete(uploads[0]);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].first, eVxCloudSaveState::Synchronized);
}

TEST_F(VxCloudTest, LevelLoadWhileSynchronizingIsAnError) {
    const std::string message = "Level is loading but VxCloud is synchronizing. Did you forget to change the VxCloud mode?";
    // Runs through the modes, since the error belongs to `synchronizing` alone; the others must
    // load a level without this line.
    for (eVxCloudMode mode : {eVxCloudMode::none, eVxCloudMode::synchronizing, eVxCloudMode::ingame_synched,
                              eVxCloudMode::ingame_unsynched, eVxCloudMode::ingame_conflicted}) {
        SCOPED_TRACE(VxPlugin::ToString(mode));
        log.Clear();
        cloud->SetMode(mode);
        // The level number plays no part in the expected message.
        cloud->OnLevelLoad(3);
        EXPECT_EQ(log.Has(LogLevel::Error, message), mode == eVxCloudMode::synchronizing);
    }
}

} // namespace
