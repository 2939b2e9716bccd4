/*
 * Gives the car its own reverb zone and switches it by trigger name. Awake builds the zone and
 * keeps a handle to it; the trigger handler, Reset and OnGameEnd all work through that handle and
 * do nothing while it is empty.
 */
#include "vehicle/audio/ReverbController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"

#include <string>

void ReverbController::Describe(engine::ClassBuilder<ReverbController>& c) {
    c.Method("OnGameEnd", &ReverbController::OnGameEnd);
}

void ReverbController::Awake() {
    const auto* effectTemplate = engine::Resources::Load<engine::GameObject>(REVERB_TEMPLATE);
    // Checked before instantiating, so a bad template leaves no effect object under the car.
    if (!effectTemplate || !effectTemplate->GetComponentInChildren<engine::AudioReverbZone>(true)) {
        engine::Log::Error("ReverbController.Awake: car " + GetName() + " has no reverb zone: the template \"" +
                               REVERB_TEMPLATE + (effectTemplate ? "\" holds none" : "\" is missing") +
                               "; the car drives without reverb.",
                           this);
        return;
    }
    engine::GameObject* effect = engine::Object::Instantiate(effectTemplate);
    effect->SetName("ReverbEffect");
    effect->GetTransform()->SetParent(GetTransform(), false);
    effect->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    // Looked up in the new instance, not the template, so switching affects this car's copy.
    m_reverbZone = effect->GetComponentInChildren<engine::AudioReverbZone>(true);
    // Off until the car drives into a reverb area.
    Reset();
}

void ReverbController::OnTriggerEnter(engine::Collider* other) {
    const engine::GameObject* trigger = other ? other->GetGameObject() : nullptr;
    if (!trigger || trigger->GetLayer() != REVERB_LAYER) return;
    engine::AudioReverbZone* zone = m_reverbZone.Get();
    if (!zone) return;
    // The last trigger wins, with no counting of nested areas: "rev_on", "rev_on", "rev_off"
    // leaves the zone off.
    if (trigger->GetName() == "rev_on") zone->SetEnabled(true);
    else if (trigger->GetName() == "rev_off") zone->SetEnabled(false);
}

void ReverbController::Reset() {
    if (engine::AudioReverbZone* zone = m_reverbZone.Get()) zone->SetEnabled(false);
}

void ReverbController::OnGameEnd(const QvEvent& /*evt*/) { Reset(); }
