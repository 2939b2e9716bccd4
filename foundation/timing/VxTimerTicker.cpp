#include "foundation/timing/VxTimerTicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Vx_Timers {

engine::Handle<VxTimerTicker>& VxTimerTicker::InstanceSlot() {
    static engine::Handle<VxTimerTicker> ticker;
    return ticker;
}

std::vector<std::shared_ptr<VxTimer<>>>& VxTimerTicker::Timers() {
    static std::vector<std::shared_ptr<VxTimer<>>> list;
    return list;
}

VxTimerTicker* VxTimerTicker::Instance() {
    if (VxTimerTicker* live = InstanceSlot().Get()) return live;
    // Not kept across scene loads: the ticker goes with the scene it was made in.
    engine::GameObject* go = engine::GameObject::Create("VxTimerTicker");
    VxTimerTicker* ticker = go->AddComponent<VxTimerTicker>();
    InstanceSlot() = ticker;
    return ticker;
}

void VxTimerTicker::ResetForTesting() {
    InstanceSlot() = nullptr;
    Timers().clear();
}

void VxTimerTicker::AddTimer(std::shared_ptr<VxTimer<>> newTimer) {
    if (!newTimer) {
        engine::Log::Warning("VxTimerTicker.AddTimer: no timer given");
        return;
    }
    auto& list = Timers();
    if (std::find(list.begin(), list.end(), newTimer) == list.end()) list.push_back(std::move(newTimer));
}

void VxTimerTicker::RemoveTimer(const VxTimer<>* oldTimer) {
    auto& list = Timers();
    std::erase_if(list, [oldTimer](const std::shared_ptr<VxTimer<>>& t) { return t.get() == oldTimer; });
}

void VxTimerTicker::Update() {
    const double dt = engine::Time::DeltaTime();
    auto& list = Timers();
    // By index against the current length: timers that an action registers are ticked in
    // this same pass. The copy keeps a timer alive while its action removes it.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<VxTimer<>> timer = list[i];
        timer->Tick(dt);
    }
    for (std::size_t i = 0; i < list.size();) {
        if (!list[i]->bActive)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void VxTimerTicker::OnDisable() { Timers().clear(); }

void VxTimerTicker::OnDestroy() { Timers().clear(); }

} // namespace Vx_Timers
