#pragma once
// Busy spinner service: screens show it while they wait and hide it afterwards. A show may
// ask for an automatic close after a delay of real (unscaled) seconds; the base closes it
// itself in the first frame after the delay, a platform subclass may leave that to the
// native spinner.

#include "services/plugins/VxPluginBase.h"

namespace VxPlugin {

class VxActivityView : public VxPluginBase {
    ENGINE_CLASS(VxActivityView, VxPluginBase)
public:
    /// Shows (true) or hides (false) the spinner; `aAutoCloseDelay` is real seconds until it
    /// closes itself, 0 to stay until switched off.
    void SetActivityViewEnabled(bool aIsEnabled, float aAutoCloseDelay);
    /// Closes the spinner once its automatic-close delay has passed.
    void Update() override;

protected:
    /// The platform's part of SetActivityViewEnabled; nothing to show in the base.
    virtual void SetActivityViewEnabledImpl(bool /*aIsEnabled*/, float /*aAutoCloseDelay*/) {}

    /// Unscaled time (seconds) of the last switch.
    float m_lastActiveTime = 0.0f;
    /// Seconds after m_lastActiveTime at which the spinner closes itself; 0 = never.
    float m_autoCloseDelay = 0.0f;
};

} // namespace VxPlugin
