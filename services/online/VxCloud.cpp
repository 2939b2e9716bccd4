#include "services/online/VxCloud.h"

#include "services/plugins/NotImplementedError.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/math/Guid.h"

#include <exception>

namespace VxPlugin {

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

bool IsOnline() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace

// There is no default label, so a compiler that warns about unhandled enumerators can point out a
// new one; the final "?" serves values cast from outside the enum.
const char* ToString(eVxCloudMode mode) {
    switch (mode) {
    case eVxCloudMode::none: return "none";
    case eVxCloudMode::synchronizing: return "synchronizing";
    case eVxCloudMode::ingame_synched: return "ingame_synched";
    case eVxCloudMode::ingame_unsynched: return "ingame_unsynched";
    case eVxCloudMode::ingame_conflicted: return "ingame_conflicted";
    }
    return "?";
}

const char* ToString(eVxCloudState state) {
    switch (state) {
    case eVxCloudState::idle: return "idle";
    case eVxCloudState::downloading: return "downloading";
    case eVxCloudState::uploading: return "uploading";
    }
    return "?";
}

const char* ToString(eVxCloudSaveUploadError error) {
    switch (error) {
    case eVxCloudSaveUploadError::none: return "none";
    case eVxCloudSaveUploadError::serialization: return "serialization";
    case eVxCloudSaveUploadError::native: return "native";
    case eVxCloudSaveUploadError::nointernet: return "nointernet";
    case eVxCloudSaveUploadError::timeout: return "timeout";
    }
    return "?";
}

const char* ToString(eVxCloudSaveDownloadError error) {
    switch (error) {
    case eVxCloudSaveDownloadError::none: return "none";
    case eVxCloudSaveDownloadError::deserialization: return "deserialization";
    case eVxCloudSaveDownloadError::native: return "native";
    case eVxCloudSaveDownloadError::nointernet: return "nointernet";
    case eVxCloudSaveDownloadError::timeout: return "timeout";
    }
    return "?";
}

// ---- Statics ----------------------------------------------------------------------------

engine::Event<eVxCloudSaveState, std::shared_ptr<VxCloudSave>>& VxCloud::OnCloudSaveDownloaded() {
    // Built on the first call, so a listener may register during static initialization whatever
    // the order of source files. The accessors below follow the same pattern.
    static engine::Event<eVxCloudSaveState, std::shared_ptr<VxCloudSave>> event;
    return event;
}

engine::Event<eVxCloudSaveDownloadError, std::string>& VxCloud::OnCloudSaveDownloadError() {
    static engine::Event<eVxCloudSaveDownloadError, std::string> event;
    return event;
}

engine::Event<>& VxCloud::OnCloudSaveUploaded() {
    static engine::Event<> event;
    return event;
}

engine::Event<eVxCloudSaveUploadError, std::string>& VxCloud::OnCloudSaveUploadError() {
    static engine::Event<eVxCloudSaveUploadError, std::string> event;
    return event;
}

engine::Event<>& VxCloud::OnCloudLoginStart() {
    static engine::Event<> event;
    return event;
}

engine::Event<bool>& VxCloud::OnCloudLoginEnd() {
    static engine::Event<bool> event;
    return event;
}

engine::Event<>& VxCloud::OnCloudSignOut() {
    static engine::Event<> event;
    return event;
}

std::function<void(const std::string&)>& VxCloud::PerformLocalSaveWithGUID() {
    static std::function<void(const std::string&)> callback;
    return callback;
}

std::function<std::string()>& VxCloud::GetLocalSaveGUID() {
    static std::function<std::string()> callback;
    return callback;
}

std::function<bool()>& VxCloud::GetLocalSaveHasUserProgress() {
    static std::function<bool()> callback;
    return callback;
}

std::function<bool(const std::string&)>& VxCloud::DoesLocalSaveHistoryContainGuid() {
    static std::function<bool(const std::string&)> callback;
    return callback;
}

VxCloud::DebugStorage& VxCloud::DebugSimulation() {
    static DebugStorage storage;
    return storage;
}

// Touches static data only; an existing VxCloud object keeps its mode, state and times.
void VxCloud::ResetForTesting() {
    OnCloudSaveDownloaded().Clear();
    OnCloudSaveDownloadError().Clear();
    OnCloudSaveUploaded().Clear();
    OnCloudSaveUploadError().Clear();
    OnCloudLoginStart().Clear();
    OnCloudLoginEnd().Clear();
    OnCloudSignOut().Clear();
    PerformLocalSaveWithGUID() = nullptr;
    GetLocalSaveGUID() = nullptr;
    GetLocalSaveHasUserProgress() = nullptr;
    DoesLocalSaveHistoryContainGuid() = nullptr;
    DebugSimulation() = DebugStorage{};
    s_doLogs = false;
}

std::string VxCloud::DEBUG_GetLocalSaveGUID() {
    if (!GetLocalSaveGUID()) return std::string(NO_SAVE_GUID);
    return GetLocalSaveGUID()();
}

void VxCloud::CancelSimulation() {
    if (DebugSimulation().cancelSimulation) DebugSimulation().cancelSimulation();
}

// ---- State machine ----------------------------------------------------------------------

void VxCloud::SetState(eVxCloudState aVxCloudState, float aStateTimeoutTime) {
    // Repeating the current state leaves its time-out and start time alone, so a running transfer
    // cannot be extended this way; ResetStateTime does that.
    if (m_state == aVxCloudState) return;
    m_stateTimeoutTime = aStateTimeoutTime;
    m_setStateTime = engine::Time::UnscaledTime();
    m_state = aVxCloudState;
}

void VxCloud::ReturnToIdle() {
    if (m_state == eVxCloudState::idle) return;
    m_stateTimeoutTime = 0.0f;
    m_setStateTime = engine::Time::UnscaledTime();
    m_state = eVxCloudState::idle;
}

// Moves the deadline without changing its length: with a time-out of 10 set at 5 the deadline is
// 15, and a call at 12 moves it to 22.
void VxCloud::ResetStateTime() {
    m_setStateTime = engine::Time::UnscaledTime();
}

void VxCloud::Reset() {
    ReturnToIdle();
    m_mode = eVxCloudMode::none;
}

bool VxCloud::HasStateTimedOut(float now) const {
    // The first test makes 0 mean no time-out; without it such a state would expire at once. A
    // state set at 12 with a time-out of 5 expires from 17 on.
    return m_stateTimeoutTime > 0.0f && now >= m_setStateTime + m_stateTimeoutTime;
}

void VxCloud::Update() {
    const float now = engine::Time::UnscaledTime();
    switch (m_state) {
    case eVxCloudState::idle:
        return;
    case eVxCloudState::downloading:
        // Polling goes before the time-out within a frame: after a poll at 10.0 the next is due at
        // 11.0, and a deadline of 10.5 is noticed by a frame in between. LoadData does not stamp
        // this time, so the first Update after it may read again at once.
        if (now >= m_lastCloudStringDownloadTime + CLOUD_STRING_DOWNLOAD_DELTA) {
            m_lastCloudStringDownloadTime = now;
            GetCloudString(std::string(CLOUD_KEY));
            return;
        }
        if (HasStateTimedOut(now)) {
            // Pending simulated answers are dropped first so that they do not arrive after the
            // time-out was reported. Idle comes before the event because a listener may call
            // LoadData again, which refuses to run in another state.
            CancelSimulation();
            ReturnToIdle();
            OnCloudSaveDownloadError().Raise(eVxCloudSaveDownloadError::timeout, "");
        }
        return;
    case eVxCloudState::uploading:
        if (HasStateTimedOut(now)) {
            CancelSimulation();
            ReturnToIdle();
            OnCloudSaveUploadError().Raise(eVxCloudSaveUploadError::timeout, "");
        }
        return;
    }
}

void VxCloud::OnLevelLoad(int /*aLevel*/) {
    if (m_mode == eVxCloudMode::synchronizing) {
        engine::Log::Error("Level is loading but VxCloud is synchronizing. Did you forget to change the VxCloud mode?");
    }
}

bool VxCloud::HasValidEvents() const {
    // The chain stops at the first gap, so filling one may reveal the next. The upload and login
    // events are not tested, so a game may leave them without listeners.
    const char* missing = nullptr;
    if (!PerformLocalSaveWithGUID()) missing = "Local save with GUID has not been assigned!";
    else if (OnCloudSaveDownloaded().IsEmpty()) missing = "On cloud save downloaded event has not been assigned!";
    else if (!GetLocalSaveGUID()) missing = "Local save GUID getter is not assigned!";
    else if (!GetLocalSaveHasUserProgress()) missing = "GetLocalSaveHasProgress is not assigned!";
    else if (!DoesLocalSaveHistoryContainGuid()) missing = "Local save history checker is not assigned!";
    else if (OnCloudSaveDownloadError().IsEmpty()) missing = "OnCloudSaveDownloadError not assigned!";
    if (missing == nullptr) return true;
    engine::Log::Error(missing);
    return false;
}

// ---- Upload and download ----------------------------------------------------------------

void VxCloud::SaveData(const std::string& aPlayerName, const std::string& aGameDataXML, float aTotalSecondsPlayed,
                       float aGameProgress, const std::vector<std::string>& aGUIDHistory, float aTimeout) {
    // Each condition is evaluated once, so a missing callback is logged once.
    const bool validEvents = HasValidEvents();
    const bool available = IsAvailable();
    const bool modeAllowsUpload = m_mode == eVxCloudMode::synchronizing || m_mode == eVxCloudMode::ingame_synched;
    // Modes none, ingame_unsynched and ingame_conflicted refuse uploads, so a cloud record in
    // conflict is not overwritten. A refusal raises no upload event and writes no local save;
    // besides the log, OnSaveDataFail is the only notice.
    if (!validEvents || m_state != eVxCloudState::idle || !available || !modeAllowsUpload) {
        engine::Log::Error("!!!VxCloud::SaveData cannot run!!!");
        engine::Log::Error(std::string("HasValidEvents()=") + TrueFalse(validEvents));
        engine::Log::Error(std::string("m_state=") + ToString(m_state));
        engine::Log::Error(std::string("IsAvailable()=") + TrueFalse(available));
        engine::Log::Error(std::string("m_mode=") + ToString(m_mode));
        OnSaveDataFail();
        return;
    }

    // Must come before the transfer: the storage may answer inside SetCloudString, and setting
    // uploading afterwards would undo that return to idle.
    SetState(eVxCloudState::uploading, aTimeout);
    VxCloudSave record(aPlayerName, aGameDataXML, aTotalSecondsPlayed, aGameProgress, aGUIDHistory);
    // The fresh id joins the older ones so that a save left behind can be recognised: history A, B
    // becomes A, B, C, and a device still at B later finds its id in the cloud history.
    record.AddGUIDToHistory(engine::NewGuid());

    const std::string xml = record.ToXML();
    if (xml.empty()) {
        ReturnToIdle();
        OnCloudSaveUploadError().Raise(eVxCloudSaveUploadError::serialization, "");
        engine::Log::Error("Could not serialize cloud save as XML.");
    } else if (CHECK_NETWORK && !IsOnline()) {
        ReturnToIdle();
        OnCloudSaveUploadError().Raise(eVxCloudSaveUploadError::nointernet, "No internet");
    } else {
        try {
            SetCloudString(std::string(CLOUD_KEY), xml, record);
        } catch (const std::exception& e) {
            // Control goes on past this handler, so the local save below is still written.
            ReturnToIdle();
            OnCloudSaveUploadError().Raise(eVxCloudSaveUploadError::native, e.what());
            engine::Log::Error(std::string("SaveStringToCloud exception:") + e.what());
        }
    }

    // The local save takes the new id even when the upload failed, so both end on the same id.
    PerformLocalSaveWithGUID()(record.GetCurrentGUID());
}

bool VxCloud::LoadData(float aTimeout) {
    const bool validEvents = HasValidEvents();
    const bool available = IsAvailable();
    if (!validEvents || m_state != eVxCloudState::idle || !available) {
        engine::Log::Info("!!!VxCloud::LoadData cannot run!!!");
        engine::Log::Info(std::string("HasValidEvents()=") + TrueFalse(validEvents));
        engine::Log::Info(std::string("m_state=") + ToString(m_state));
        engine::Log::Info(std::string("IsAvailable()=") + TrueFalse(available));
        return false;
    }

    // Mode and state are set before the read because the answer may come inside GetCloudString and
    // is compared under this mode. The mode stays synchronizing after success and failure alike;
    // the game moves it on with SetMode, and OnLevelLoad logs an error if that was missed.
    m_mode = eVxCloudMode::synchronizing;
    SetState(eVxCloudState::downloading, aTimeout);

    if (CHECK_NETWORK && !IsOnline()) {
        ReturnToIdle();
        OnCloudSaveDownloadError().Raise(eVxCloudSaveDownloadError::nointernet, "No internet");
        return false;
    }
    try {
        GetCloudString(std::string(CLOUD_KEY));
        return true;
    } catch (const std::exception& e) {
        ReturnToIdle();
        OnCloudSaveDownloadError().Raise(eVxCloudSaveDownloadError::native, e.what());
        engine::Log::Error(std::string("StartDownloadStringFromCloud error:") + e.what());
        return false;
    }
}

void VxCloud::SetCloudString(const std::string& aKey, const std::string& aString, const VxCloudSave& aCloudSave) {
    if (!isDebug) throw NotImplementedError();
    // With no hook the call does nothing, and the transfer stays in uploading until its time-out
    // or a completion call ends it.
    if (DebugSimulation().simulateUpload) DebugSimulation().simulateUpload(aKey, aString, aCloudSave);
}

void VxCloud::GetCloudString(const std::string& aKey) {
    if (!isDebug) throw NotImplementedError();
    if (DebugSimulation().simulateDownload) DebugSimulation().simulateDownload(aKey);
}

void VxCloud::OnGetCloudStringComplete(const std::string& aGameSaveXML) {
    engine::Log::Info("OnGetCloudStringComplete::aGameSaveXML:" + aGameSaveXML);
    // Ends the transfer before listeners run, so a handler may start SaveData or LoadData at once.
    ReturnToIdle();

    if (aGameSaveXML.empty()) {
        OnCloudSaveDownloaded().Raise(eVxCloudSaveState::NoCloudSave, nullptr);
        return;
    }
    std::shared_ptr<VxCloudSave> record = VxCloudSave::FromXML(aGameSaveXML);
    if (!record) {
        OnCloudSaveDownloadError().Raise(eVxCloudSaveDownloadError::deserialization, "");
        return;
    }

    // Callbacks may be missing when a completion arrives without a prior LoadData; a missing
    // one reads as "no local save".
    const std::string localGuid = GetLocalSaveGUID() ? GetLocalSaveGUID()() : std::string(NO_SAVE_GUID);
    const bool hasProgress = GetLocalSaveHasUserProgress() && GetLocalSaveHasUserProgress()();
    // A save without progress counts as absent even when it has an id, so a fresh install is
    // offered the cloud record rather than a conflict.
    if (!hasProgress || localGuid == NO_SAVE_GUID) {
        OnCloudSaveDownloaded().Raise(eVxCloudSaveState::NoLocalSave, record);
        return;
    }

    const std::string cloudGuid = record->GetCurrentGUID();
    eVxCloudSaveState outcome;
    // Take a cloud history A, B, C with C current. Local C gives Synchronized, local B gives
    // CloudSaveContainsLocalSave, and local D whose own history holds C gives
    // LocalSaveContainsCloudSave; a local X with no link either way falls to the mode switch.
    // Equality comes first because an equal id would also be found in the history.
    if (cloudGuid == localGuid) {
        outcome = eVxCloudSaveState::Synchronized;
    } else if (record->HistoryContainsGUID(localGuid)) {
        outcome = eVxCloudSaveState::CloudSaveContainsLocalSave;
    } else if (DoesLocalSaveHistoryContainGuid() && DoesLocalSaveHistoryContainGuid()(cloudGuid)) {
        outcome = eVxCloudSaveState::LocalSaveContainsCloudSave;
    } else {
        switch (m_mode) {
        case eVxCloudMode::synchronizing:
            OnCloudSaveDownloaded().Raise(eVxCloudSaveState::Conflicted, record);
            return;
        case eVxCloudMode::ingame_synched:
        case eVxCloudMode::ingame_unsynched:
        case eVxCloudMode::ingame_conflicted:
            // During play no event is raised: the record waits in LastCloudSaveConflict, and the
            // new mode makes SaveData refuse until the mode changes.
            m_lastCloudSaveConflict = record;
            m_mode = eVxCloudMode::ingame_conflicted;
            return;
        case eVxCloudMode::none:
            m_mode = eVxCloudMode::ingame_conflicted;
            engine::Log::Error(std::string("Invalid VxCloud mode!") + ToString(m_mode));
            return;
        }
        // Reached only when m_mode holds a value outside the enum; it keeps outcome from being
        // read unset.
        return;
    }
    OnCloudSaveDownloaded().Raise(outcome, record);
}

// ---- Back-end and test-screen hooks -----------------------------------------------------

void VxCloud::OnUploadComplete() {
    // A back-end must report a transfer once: the running state is not checked, so a second call
    // would raise the event again.
    ReturnToIdle();
    OnCloudSaveUploaded().Raise();
}

void VxCloud::OnUploadError(eVxCloudSaveUploadError aError, const std::string& aMessage) {
    ReturnToIdle();
    OnCloudSaveUploadError().Raise(aError, aMessage);
}

void VxCloud::OnDownloadError(eVxCloudSaveDownloadError aError, const std::string& aMessage) {
    ReturnToIdle();
    OnCloudSaveDownloadError().Raise(aError, aMessage);
}

void VxCloud::DEBUG_OnCloudSaveUploadError(eVxCloudSaveUploadError aError, const std::string& aMessage) {
    OnUploadError(aError, aMessage);
}

void VxCloud::DEBUG_OnCloudSaveDownloadError(eVxCloudSaveDownloadError aError, const std::string& aMessage) {
    OnDownloadError(aError, aMessage);
}

// This and the next two only pass on sign-in news; mode and state stay as they are.
void VxCloud::CloudLoginStart() {
    OnCloudLoginStart().Raise();
}

void VxCloud::CloudLoginEnd(bool isLoggedIn) {
    OnCloudLoginEnd().Raise(isLoggedIn);
}

void VxCloud::CloudSignOut() {
    OnCloudSignOut().Raise();
}

} // namespace VxPlugin
