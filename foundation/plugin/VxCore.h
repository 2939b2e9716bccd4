#pragma once
// The process-wide core object: made on first use, it owns the persistent core scene
// object "TolmekCore" (with the core component and the input hub) and offers five app-wide
// events. Listeners bind to an event field and unbind the same handler when they go away;
// handlers run in the order they were bound. Main thread only.
//
//   VxCore::Instance().onVolumeChanged.Bind(this, &RaceAudio::OnVolumeChanged);
//   VxCore::Instance().OnVolumeChange();

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <string_view>

class VxCoreComponent;
class VxInput;

class VxCore {
public:
    /// Listeners take nothing and return nothing.
    using OnEvent = engine::Event<>;
    /// Listeners take one flag and return nothing.
    using OnEventBool = engine::Event<bool>;

    /// Name of the core scene object.
    static constexpr std::string_view Vx_CORE_NAME = "TolmekCore";
    static constexpr std::string_view Vx_GLOBAL_OBJECTS_NAME = "_GLOBAL_OBJECT";

    /// The single core object, made on the first call; it lives to the end of the process.
    static VxCore& Instance();

    ~VxCore();
    VxCore(const VxCore&) = delete;
    VxCore& operator=(const VxCore&) = delete;

    /// Makes the core scene object with the core component and the input hub and keeps it
    /// across scene loads; does nothing when an active object named "TolmekCore" exists.
    void Create();

    /// The input hub on the core scene object; nullptr before Create made it.
    VxInput* Input() const;

    /// Raises onScreenResize (nothing happens without listeners).
    void ForceResize();
    /// Raises onVolumeChanged; call after the music or effects volume changed.
    void OnVolumeChange();
    /// Raises onIngameSettingsChanged; call after an in-race setting changed.
    void OnIngameSettingsChange();
    /// Raises onLanguageChange; call after the language was switched.
    void OnLanguageChange();
    /// Raises onScreenNeverSleep with the flag unchanged (true: keep the display awake).
    void SetScreenNeverSleep(bool isNeverSleep);

    /// The screen size changed (raised by the core component after a frame).
    OnEvent onScreenResize;
    OnEvent onVolumeChanged;
    /// A setting of the race (controls, camera, gestures) changed.
    OnEvent onIngameSettingsChanged;
    OnEvent onLanguageChange;
    /// Someone wants the display kept awake (true) or back on the system setting (false).
    OnEventBool onScreenNeverSleep;

    /// Forgets the core object, so the next Instance() makes a fresh one without listeners (tests).
    static void ResetForTesting();

private:
    VxCore() = default;

    engine::Handle<VxCoreComponent> m_vxCore;
    engine::Handle<VxInput> m_vxInput;
};
