/*
 * Keeps the spinner's automatic-close timer: a switch records the time and delay, and Update
 * switches it off once that time has passed.
 */
#include "services/device/VxActivityView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"

namespace VxPlugin {

void VxActivityView::SetActivityViewEnabled(bool aIsEnabled, float aAutoCloseDelay) {
    engine::Log::Info("VxActivityView::SetActivityViewEnabled::aIsEnabled:" + engine::FormatBool(aIsEnabled) +
                      "::aAutoCloseDelay:" + engine::FormatFloat(aAutoCloseDelay));
    m_lastActiveTime = engine::Time::UnscaledTime();
    m_autoCloseDelay = aAutoCloseDelay;
    // Runs last because a subclass may reset m_autoCloseDelay here to stop the base timer; storing
    // the delay afterwards would restart it.
    SetActivityViewEnabledImpl(aIsEnabled, aAutoCloseDelay);
}

void VxActivityView::Update() {
    if (m_autoCloseDelay == 0.0f) return;
    if (engine::Time::UnscaledTime() > m_lastActiveTime + m_autoCloseDelay) {
        engine::Log::Info("VxActivityView::AutoClose");
        m_autoCloseDelay = 0.0f;
        SetActivityViewEnabled(false, 0.0f);
    }
}

} // namespace VxPlugin
