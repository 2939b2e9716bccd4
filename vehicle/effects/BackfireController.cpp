/*
 * Hangs one stopped particle emitter on each exhaust node found in a car body and fires them
 * together on request. The constructor does all the searching and copying; afterwards the slots
 * are only read, through handles resolved at each use, and a slot that yields nothing is skipped.
 */
#include "vehicle/effects/BackfireController.h"

#include "foundation/game/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

#include <string>

BackfireController::BackfireController(engine::Transform& carBody) {
    const engine::GameObject* effect = nullptr;
    for (std::size_t i = 0; i < c_arEmitterNames.size(); ++i) {
        engine::GameObject* node = GameUtil::FindChildByName(carBody.GetGameObject(), c_arEmitterNames[i]);
        if (!node) continue;
        // Loaded at the first exhaust found and reused for the others, so a body without exhausts
        // loads nothing and a bad template ends the set-up before a slot is filled.
        if (!effect) effect = engine::Resources::Load<engine::GameObject>(BACKFIRE_TEMPLATE);
        auto* templateSystem = effect ? effect->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
        if (!templateSystem) {
            m_templateMissing = true;
            return;
        }
        engine::GameObject* emitter = engine::Object::Instantiate(effect);
        emitter->SetName(std::string(c_arEmitterNames[i]) + "_emitter");
        engine::Transform* transform = emitter->GetTransform();
        engine::Transform* exhaust = node->GetTransform();
        transform->SetParent(exhaust);
        transform->SetPosition(exhaust->Position());
        const engine::Vector3 euler = transform->LocalEulerAngles();
        // Flames point out of the car's rear.
        transform->SetLocalEulerAngles(engine::Vector3(euler.x, 180.0f, euler.z));
        auto* system = emitter->GetComponentInChildren<engine::ParticleSystem>(true);
        // Keeps the copy quiet until DoBackfire. The pointer needs no check, because the template
        // was already found to hold a particle system.
        system->Stop();
        m_arBackfires[i] = system;
    }
}

void BackfireController::DoBackfire() {
    for (const engine::Handle<engine::ParticleSystem>& slot : m_arBackfires)
        if (engine::ParticleSystem* system = slot.Get()) system->Play();
}

engine::ParticleSystem* BackfireController::Emitter(eBackfireEmitter slot) const {
    const int index = static_cast<int>(slot);
    if (index < 0 || index >= static_cast<int>(m_arBackfires.size())) return nullptr;
    return m_arBackfires[static_cast<std::size_t>(index)].Get();
}
