#pragma once
// The shared ticker of auto-ticked timers: one component on a scene object named
// "VxTimerTicker", created on first need in the active scene and gone with that scene. Once a
// frame it ticks every registered timer by the frame's game time, then drops the timers that
// are no longer active. Disabling or destroying it forgets every registered timer.

#include "engine/core/Component.h"
#include "foundation/timing/VxTimer.h"

#include <memory>
#include <vector>

namespace Vx_Timers {

class VxTimerTicker : public engine::MonoBehaviour {
    ENGINE_CLASS(VxTimerTicker, engine::MonoBehaviour)
public:
    /// The live ticker; creates its object in the active scene when there is none.
    static VxTimerTicker* Instance();
    /// Forgets the ticker and every registered timer (tests start from a clean state).
    static void ResetForTesting();

    /// Appends the timer unless it is registered already; an empty reference is ignored with a warning.
    void AddTimer(std::shared_ptr<VxTimer<>> newTimer);
    /// Removes every registration of the timer.
    void RemoveTimer(const VxTimer<>* oldTimer);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Handle<VxTimerTicker>& InstanceSlot();
    /// Registered timers in registration order; shared by every ticker component.
    static std::vector<std::shared_ptr<VxTimer<>>>& Timers();
};

} // namespace Vx_Timers
