/*
 * Start finds the crowd material and builds the frame paths once; Update then only counts down,
 * and Animate loads a frame and puts it on the material. A set m_crowdMaterial is the sign that
 * there is something to animate.
 */
#include "race/dressing/AnimateCrowd.h"

#include "content/tracks/TRACKS.h"
#include "content/device/eDeviceClassQvn.h"
#include "foundation/game/CONST.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/Renderer.h"

namespace {

// The first object in tree order (the root included, inactive ones too: a hidden section
// still shares the crowd material) whose name contains `part`.
engine::GameObject* FindFirstContaining(engine::GameObject& root, std::string_view part) {
    // Depth first: a parent wins over its children, and one child's whole subtree is searched
    // before the next child.
    if (root.GetName().find(part) != std::string::npos) return &root;
    for (const engine::Transform* child : root.GetTransform()->Children())
        if (engine::GameObject* found = FindFirstContaining(*child->GetGameObject(), part)) return found;
    return nullptr;
}

} // namespace

bool AnimateCrowd::IsValidDevice() {
    switch (CONST::DEVICE_CLASS) {
    case eDeviceClassQvn::SlowDevice:
    case eDeviceClassQvn::AndroidSlowDevice:
    case eDeviceClassQvn::WP8LowDevice: return false;
    // A device class not listed above gets the animation.
    default: return true;
    }
}

void AnimateCrowd::Start() {
    m_currentTrackSpec = TRACKS::GetTrackSpec(eTrack::current);
    engine::GameObject* environment = engine::GameObject::Find("environment");
    engine::GameObject* crowd = environment ? FindFirstContaining(*environment, "animatedtexture") : nullptr;
    engine::Renderer* renderer = crowd ? crowd->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    if (!material || !IsValidDevice()) {
        // m_crowdMaterial is still empty here, so Update does nothing should it be called again.
        engine::Object::Destroy(this);
        return;
    }
    textureTimeLeft = CONST::CROWD_ANIM_RATE;
    m_crowdMaterial = material;
    const std::string suffix = m_currentTrackSpec->m_soundType == eOffroadSoundType::DirtAndSnow ? "_snow" : "";
    // The zero is part of the name, so frame numbers must stay single digits. Index 1 on a snowy
    // track gives "Textures/Tracks/Large/animatedcrowd_02_snow".
    for (std::size_t i = 0; i < m_framePaths.size(); ++i)
        m_framePaths[i] = m_crowdTexturePath + "animatedcrowd_0" + std::to_string(m_animSequence[i]) + suffix;
}

void AnimateCrowd::Update() {
    if (!m_crowdMaterial.Get()) return;
    textureTimeLeft -= engine::Time::DeltaTime();
    if (textureTimeLeft <= 0.0f) Animate();
}

void AnimateCrowd::Animate() {
    textureTimeLeft = CONST::CROWD_ANIM_RATE;
    // Moves on before loading, so a missing frame is passed over and tried again a round later.
    // Index 3 wraps to (3 + 1) % 4 = 0.
    textureIndex = (textureIndex + 1) % static_cast<int>(m_animSequence.size());
    engine::Material* material = m_crowdMaterial.Get();
    const std::string& path = m_framePaths[static_cast<std::size_t>(textureIndex)];
    // The paths are empty until Start has built them, so an earlier call changes no texture.
    if (!material || path.empty()) return;
    if (engine::Texture* frame = engine::Resources::Load<engine::Texture>(path)) {
        material->SetMainTexture(frame);
    } else if (!(m_missingFrames & (1u << textureIndex))) {
        // One bit per index, so each missing frame is warned about once: index 2 sets the value 4.
        m_missingFrames |= 1u << textureIndex;
        engine::Log::Warning("AnimateCrowd.Animate: no crowd frame \"" + path +
                                 "\" in the resources; the crowd keeps its current frame.",
                             this);
    }
}
