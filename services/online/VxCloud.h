#pragma once
// Cloud save: keeps one saved game ("CLOUD_KEY_LITE.txt") in the platform's cloud storage and
// compares a downloaded record with the local save by id history. This base class holds the
// mode and state machine with time-outs, the comparison and the events; it has no storage of
// its own. Outside debug mode every upload and download ends at once with the native error;
// in debug mode the stand-in storage of DebugSimulation() takes the texts. Storage back-ends
// derive from it and override the storage operations.
//
// The game must register the four game callbacks and the two download events before
// SaveData or LoadData run (see HasValidEvents). Ids are engine::NewGuid texts. Main thread only.

#include "services/online/VxCloudSave.h"
#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VxPlugin {

enum class eVxCloudMode : int {
    none = 0,
    synchronizing = 1,
    ingame_synched = 2,
    ingame_unsynched = 3,
    ingame_conflicted = 4,
};

enum class eVxCloudState : int { idle = 0, downloading = 1, uploading = 2 };

enum class eVxCloudSaveUploadError : int { none = -1, serialization = 0, native = 1, nointernet = 2, timeout = 3 };

enum class eVxCloudSaveDownloadError : int {
    none = -1,
    deserialization = 0,
    native = 1,
    nointernet = 2,
    timeout = 3,
};

/// Enumerator names ("ingame_conflicted", "uploading").
const char* ToString(eVxCloudMode mode);
const char* ToString(eVxCloudState state);
const char* ToString(eVxCloudSaveUploadError error);
const char* ToString(eVxCloudSaveDownloadError error);

class VxCloud : public VxPluginBase {
    ENGINE_CLASS(VxCloud, VxPluginBase)
public:
    /// The all-zero id: "no local save".
    static constexpr std::string_view NO_SAVE_GUID = "00000000-0000-0000-0000-000000000000";
    /// Name of the saved game in the storage.
    static constexpr std::string_view CLOUD_KEY = "CLOUD_KEY_LITE.txt";
    /// When true, uploads and downloads first test the network reachability.
    static constexpr bool CHECK_NETWORK = false;
    /// Real seconds between two reads of the storage while downloading.
    static constexpr float CLOUD_STRING_DOWNLOAD_DELTA = 1.0f;
    /// Logging switch read by the player profile.
    inline static bool s_doLogs = false;

    // ---- Events (raised only when they have listeners; the state is idle again first) ----
    /// A download finished: the outcome and the cloud record (nullptr when there is none).
    static engine::Event<eVxCloudSaveState, std::shared_ptr<VxCloudSave>>& OnCloudSaveDownloaded();
    static engine::Event<eVxCloudSaveDownloadError, std::string>& OnCloudSaveDownloadError();
    static engine::Event<>& OnCloudSaveUploaded();
    static engine::Event<eVxCloudSaveUploadError, std::string>& OnCloudSaveUploadError();
    /// Raised by CloudLoginStart, CloudLoginEnd (signed in or not) and CloudSignOut.
    static engine::Event<>& OnCloudLoginStart();
    static engine::Event<bool>& OnCloudLoginEnd();
    static engine::Event<>& OnCloudSignOut();

    // ---- Game callbacks (assign to register, reset to remove) ----
    /// The game writes its local save stamped with this id (appended to the local history).
    static std::function<void(const std::string&)>& PerformLocalSaveWithGUID();
    /// Current id of the local save.
    static std::function<std::string()>& GetLocalSaveGUID();
    /// Whether the local save holds any progress.
    static std::function<bool()>& GetLocalSaveHasUserProgress();
    /// Whether the local save's history holds the id.
    static std::function<bool(const std::string&)>& DoesLocalSaveHistoryContainGuid();

    /// Stand-in storage of debug mode (the cloud test screen). Every hook may stay empty.
    struct DebugStorage {
        /// Receives an upload: key, record text, record. Completes later through
        /// DEBUG_OnUploadComplete or DEBUG_OnCloudSaveUploadError.
        std::function<void(const std::string&, const std::string&, const VxCloudSave&)> simulateUpload;
        /// Asked for the saved game (at the start of a download and at each poll); answers
        /// later through DEBUG_OnSyncComplete or DEBUG_OnCloudSaveDownloadError.
        std::function<void(const std::string&)> simulateDownload;
        /// Drops the pending simulated completions; called when a transfer times out.
        std::function<void()> cancelSimulation;
    };
    static DebugStorage& DebugSimulation();

    /// Drops every listener, game callback and stand-in hook and clears s_doLogs.
    static void ResetForTesting();

    // ---- Service ----
    /// Debug mode: the stand-in storage serves uploads and downloads.
    bool isDebug = false;
    /// The value of isDebug.
    bool IsImplemented() const override { return isDebug; }

    /// Per-frame step: polls the storage once a second while downloading and ends a transfer
    /// whose time-out (real seconds, so a paused game still times out) has passed.
    void Update() override;
    /// Whether the storage can be used now (true in the base).
    virtual bool IsAvailable() const { return true; }
    virtual void Synchronize() {}
    virtual void SignOut() {}
    /// Called when SaveData refuses to run.
    virtual void OnSaveDataFail() {}
    virtual void OnLoadDataFail() {}
    /// Writes the record text under the key; throws NotImplementedError outside debug mode.
    virtual void SetCloudString(const std::string& aKey, const std::string& aString, const VxCloudSave& aCloudSave);
    /// Starts reading the text under the key; throws NotImplementedError outside debug mode.
    virtual void GetCloudString(const std::string& aKey);
    /// A read finished with this text (empty: no saved game): compares it with the local save
    /// and raises OnCloudSaveDownloaded or OnCloudSaveDownloadError. Returns to idle first.
    virtual void OnGetCloudStringComplete(const std::string& aGameSaveXML);

    eVxCloudMode Mode() const { return m_mode; }
    void SetMode(eVxCloudMode aMode) { m_mode = aMode; }
    eVxCloudState State() const { return m_state; }
    /// Time-out of the current state, real seconds; 0 means none.
    float StateTimeoutTime() const { return m_stateTimeoutTime; }
    /// Real time (unscaled seconds) when the state was last set.
    float StateTime() const { return m_setStateTime; }
    /// The cloud record of the last conflict found outside synchronizing, or nullptr.
    const std::shared_ptr<VxCloudSave>& LastCloudSaveConflict() const { return m_lastCloudSaveConflict; }

    /// Uploads a new record made of the arguments with a new id appended to the history, then
    /// has the game write its local save with that id (also when the upload failed). Runs only
    /// with valid events, in state idle, with the storage available and in mode synchronizing
    /// or ingame_synched; otherwise logs why and calls OnSaveDataFail. aTimeout: real seconds, 0 none.
    void SaveData(const std::string& aPlayerName, const std::string& aGameDataXML, float aTotalSecondsPlayed,
                  float aGameProgress, const std::vector<std::string>& aGUIDHistory, float aTimeout);
    /// Starts a download in mode synchronizing; true when it started. Runs only with valid
    /// events, in state idle and with the storage available. aTimeout: real seconds, 0 none.
    bool LoadData(float aTimeout);
    /// Back to idle and mode none.
    void Reset();
    /// Changes the state and stamps the time; setting the current state changes nothing.
    void SetState(eVxCloudState aVxCloudState, float aStateTimeoutTime);
    /// Call when a level loads: logs an error while the mode is still synchronizing.
    void OnLevelLoad(int aLevel);
    /// True when every required game callback and event is registered; else logs the first missing one.
    bool HasValidEvents() const;

    // ---- For storage back-ends ----
    void OnUploadComplete();
    void OnUploadError(eVxCloudSaveUploadError aError, const std::string& aMessage);
    void OnDownloadError(eVxCloudSaveDownloadError aError, const std::string& aMessage);
    /// The back-end started reading.
    void OnGetCloudStringDownloading() { m_isCloudStringDownloading = true; }
    /// Restarts the time-out clock of the current state.
    void ResetStateTime();
    void CloudLoginStart();
    void CloudLoginEnd(bool isLoggedIn);
    void CloudSignOut();

    // ---- For the cloud test screen ----
    void DEBUG_OnCloudSaveUploadError(eVxCloudSaveUploadError aError, const std::string& aMessage);
    void DEBUG_OnCloudSaveDownloadError(eVxCloudSaveDownloadError aError, const std::string& aMessage);
    void DEBUG_OnSyncComplete(const std::string& aGameSaveXML) { OnGetCloudStringComplete(aGameSaveXML); }
    void DEBUG_OnUploadComplete() { OnUploadComplete(); }
    /// The local save's id from the game callback, or NO_SAVE_GUID when none is registered.
    static std::string DEBUG_GetLocalSaveGUID();

protected:
    /// To idle with no time-out, stamping the time; nothing when already idle.
    void ReturnToIdle();

    eVxCloudMode m_mode = eVxCloudMode::none;
    eVxCloudState m_state = eVxCloudState::idle;
    float m_setStateTime = 0.0f;
    float m_stateTimeoutTime = 0.0f;
    bool m_isCloudStringDownloading = false;
    float m_lastCloudStringDownloadTime = 0.0f;
    std::shared_ptr<VxCloudSave> m_lastCloudSaveConflict;

private:
    bool HasStateTimedOut(float now) const;
    static void CancelSimulation();
};

} // namespace VxPlugin
