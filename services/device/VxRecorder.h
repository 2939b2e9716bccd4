#pragma once
// Gameplay video recording and sharing. Not available on this platform: the null object on
// every build. Callers start and stop recording only when IsSupported() and
// IsRecorderEnabled() both answer true, which they never do here.

#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"

#include <map>
#include <string>
#include <vector>

namespace VxPlugin {

class VxRecorder : public VxPluginBase {
    ENGINE_CLASS(VxRecorder, VxPluginBase)
public:
    static engine::Event<>& OnRecordingStartedEvent();
    static engine::Event<>& OnRecordingStoppedEvent();
    /// Carries the recorder's upload code.
    static engine::Event<int>& OnUploadStartedEvent();
    /// The sharing view was closed.
    static engine::Event<>& OnRecorderHideEvent();
    /// Drops every listener of the four events.
    static void ResetForTesting();

    /// Called by the registry right after creating the service.
    virtual void Initialize();
    /// Marks the device as too weak for high-quality recording.
    virtual void SetLowQualityDevice(bool state);
    virtual bool IsSupported() const { return false; }
    // Stored flags; the engine's SetEnabled/IsEnabled already mean the component's own flag,
    // hence the longer names.
    virtual bool IsRecorderEnabled() const { return m_enabled; }
    virtual void SetRecorderEnabled(bool value) { m_enabled = value; }
    virtual bool IsRecorderBlocked() const { return m_blocked; }
    virtual void SetRecorderBlocked(bool value) { m_blocked = value; }
    /// Device model names on which recording stays off.
    virtual void SetDeviceBlackList(const std::vector<std::string>& list);
    virtual bool IsBlackListedDevice(const std::string& /*device*/) const { return false; }
    /// Longest recording, in minutes.
    virtual void SetMaximumRecordMinutes(int aMinutes);
    virtual void StartRecording();
    virtual void PauseRecording();
    virtual void ResumeRecording();
    virtual void StopRecording();
    /// Shows the recorder's own view.
    virtual void Show();
    /// Shows the view that shares the last recording.
    virtual void ShowSharingModal();
    /// Text tags attached to the next shared recording (numbers as decimal text).
    virtual void SetMetadata(const std::map<std::string, std::string>& dict);

    // Plain state of a recorder; no operation of this class reads or writes it.
    bool isRecording = false;
    bool isPaused = false;
    bool isRecordingFinished = false;
    bool isBlocked = false;
    bool isEnabled = true;
    std::vector<std::string> deviceBlackList;

private:
    bool m_enabled = false;
    bool m_blocked = false;
};

} // namespace VxPlugin
