/*
 * Creates the car's reverb effect once, on waking, from a template that may be absent. The new
 * object is named, centred on the car and silenced before its handle is kept.
 */
#include "vehicle/ReverbController.h"

#include "engine/audio/AudioReverbZone.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

void ReverbController::Awake() {
    const auto* effectTemplate = engine::Resources::Load<engine::GameObject>(REVERB_TEMPLATE);
    if (!effectTemplate) {
        engine::Log::Warning(std::string("ReverbController.Awake: no template \"") + REVERB_TEMPLATE +
                                 "\"; the car has no reverb.",
                             this);
        return;
    }
    engine::GameObject* effect = engine::Object::Instantiate(effectTemplate, GetTransform());
    effect->SetName("ReverbEffect");
    effect->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    // Off until the car drives into a reverb area.
    for (auto* zone : effect->GetComponentsInChildren<engine::AudioReverbZone>(true)) zone->SetEnabled(false);
    // Set last, so the early return above leaves the handle empty.
    m_effect = effect;
}
