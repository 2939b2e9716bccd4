#include "race/track/EnvironmentSection.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Only real changes: SetActive runs the subtree's enable or disable callbacks.
void SwitchObject(engine::GameObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}

} // namespace

void EnvironmentSection::SetVisible(bool visible, bool force) {
    isVisible = visible;
    if (!force) return;
    engine::GameObject* go = section.Get();
    if (!go) return;
    const std::vector<engine::Transform*>& children = go->GetTransform()->Children();
    // By index: a child's callbacks may change the list.
    for (std::size_t i = 0; i < children.size(); ++i) SwitchObject(children[i]->GetGameObject(), visible);
    m_visibleChildrenPercent = visible ? 1.0f : 0.0f;
}

void EnvironmentSection::SetCollidersActive(bool isActive) {
    SwitchObject(groundCol.Get(), isActive);
    SwitchObject(wallCol.Get(), isActive);
}

void EnvironmentSection::UpdateVisibility() {
    engine::GameObject* go = section.Get();
    if (!go) return;
    // In whole steps, so that a fraction such as 0.6 of 5 children is exactly 3 and not a
    // float a hair above or below it.
    int steps = std::clamp(static_cast<int>(std::lround(m_visibleChildrenPercent * kSwitchFrames)), 0, kSwitchFrames);
    // The children are counted every frame: the race puts loose props under sections.
    const std::vector<engine::Transform*>& children = go->GetTransform()->Children();
    const int count = static_cast<int>(children.size());
    const int reached = steps * count / kSwitchFrames; // floor(fraction x count)
    if (isVisible && reached != count) {
        steps = std::min(steps + 1, kSwitchFrames);
        // On: every child with index < fraction x count.
        for (int i = 0; i < static_cast<int>(children.size()) && i * kSwitchFrames < steps * count; ++i)
            SwitchObject(children[static_cast<std::size_t>(i)]->GetGameObject(), true);
    } else if (!isVisible && reached > 0) {
        steps = std::max(steps - 1, 0);
        // Off: every child with index < count - fraction x count.
        const int limit = (kSwitchFrames - steps) * count;
        for (int i = 0; i < static_cast<int>(children.size()) && i * kSwitchFrames < limit; ++i)
            SwitchObject(children[static_cast<std::size_t>(i)]->GetGameObject(), false);
    } else {
        return;
    }
    m_visibleChildrenPercent = static_cast<float>(steps) / static_cast<float>(kSwitchFrames);
}
