/*
 * Shapes a car's shadow from the sun's position and then places it under the car. Start collects
 * the sun, the clip states and the car, and sets up the material; Update reads the sun and the
 * states, LateUpdate the car. A missing sun or animation player stops only the shaping, a missing
 * car only the placing. Both steps also rest while delta time is zero, so the shadow keeps its
 * last pose.
 */
#include "race/dressing/ShadowControl.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/GameManager.h"
#include "race/track/TrackLayers.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <string>

namespace {

// Drops the height so that angles compare headings only; otherwise a high sun would pull every
// angle towards 90 degrees and every weight towards one half.
engine::Vector3 Flat(const engine::Vector3& v) { return engine::Vector3(v.x, 0.0f, v.z); }

// A clip missing at start has a null state and is skipped, so the other clips still get their
// pose.
void Pose(engine::AnimationState* state, float normalizedTime, float weight) {
    if (!state) return;
    state->SetNormalizedTime(normalizedTime);
    state->SetWeight(weight);
}

} // namespace

void ShadowControl::Awake() {
    if (QUALITY_SPECS::HasDynamicShadow()) return;
    // The mesh then stays as authored.
    if (engine::Animation* animation = GetComponent<engine::Animation>()) engine::Object::Destroy(animation);
    engine::Object::Destroy(this);
    // Makes Start, Update and LateUpdate return at once should they still be called after the
    // removal was requested.
    m_removed = true;
}

void ShadowControl::Start() {
    if (m_removed) return;
    engine::Transform* self = GetTransform();
    engine::GameObject* sun = engine::GameObject::Find("SUN");
    if (!sun) {
        engine::Log::Warning("SUN gameobject missing ... creating fake sun.", this);
        // Made once, where the shadow is now: it does not follow the car.
        sun = engine::GameObject::Create("FakeSun");
        // Straight above the start position the top angle is 0 for an upright shadow; once the car
        // is 100 units away on level ground it is 45 degrees, which gives 0.5.
        sun->GetTransform()->SetPosition(self->Position() + engine::Vector3(0.0f, 100.0f, 0.0f));
    }
    m_sun = sun;

    engine::Animation* animation = GetComponent<engine::Animation>();
    m_shadowAnimation = animation;
    if (animation) {
        // The times are set by hand every frame; a default clip must not take the layer over.
        animation->SetPlayAutomatically(false);
        for (std::size_t i = 0; i < arAnimations.size(); ++i) {
            const std::string_view name = arAnimations[i];
            engine::AnimationState* state = animation->GetState(name);
            m_clipStates[i] = state;
            if (!state) {
                engine::Log::Warning("ShadowControl.Start: the animation player of " + GetGameObject()->GetName() +
                                         " has no clip \"" + std::string(name) +
                                         "\" (expected front, left, rear, right); that part of the shape stays.",
                                     this);
                continue;
            }
            state->SetLayer(kAnimationLayer);
            state->SetBlendMode(engine::AnimationBlendMode::Blend);
            state->SetEnabled(true);
            state->SetWeight(1.0f);
            // GetTopAngle can go up to 2 with the sun below the horizon, so the time set may pass
            // the clip's end; clamping then holds the last frame instead of wrapping round.
            state->SetWrapMode(engine::WrapMode::ClampForever);
            // Speed 0 keeps the player from advancing the time that Update sets.
            state->SetSpeed(0.0f);
        }
    } else {
        engine::Log::Warning("ShadowControl.Start: " + GetGameObject()->GetName() +
                                 " has no animation player; the shadow keeps its authored shape.",
                             this);
    }

    // Only the direct parent is searched for the car.
    if (const engine::Transform* parent = self->GetParent()) m_car = parent->GetGameObject()->GetComponent<carBase>();
    if (engine::Renderer* renderer = GetComponentInChildren<engine::Renderer>(true)) {
        if (engine::Material* material = renderer->SharedMaterial()) {
            const std::string shader =
                GameManager::Instance().IsInMenu() ? std::string("Tolmek/CarShadow") : QUALITY_SPECS::GetShadowShader();
            // When the shader is not found the material keeps its current one, but the track's
            // alpha is still applied.
            if (engine::Shader* found = engine::Shader::Find(shader)) material->SetShader(found);
            const float alpha = TRACKS::GetTrackSpec(eTrack::current).m_shadowAlpha;
            material->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, alpha));
        }
    }
}

float ShadowControl::GetTopAngle() const {
    const engine::GameObject* sun = m_sun.Get();
    if (!sun) return 0.0f;
    const engine::Transform* self = GetTransform();
    return engine::Vector3::Angle(self->Up(), sun->GetTransform()->Position() - self->Position()) / 90.0f;
}

void ShadowControl::Update() {
    engine::Animation* animation = m_shadowAnimation.Get();
    const engine::GameObject* sun = m_sun.Get();
    if (m_removed || !animation || !sun || engine::Time::DeltaTime() == 0.0f) return;
    const engine::Transform* self = GetTransform();
    const engine::Vector3 toSun = Flat(sun->GetTransform()->Position() - self->Position());
    // Each opposite pair of weights sums to 1. With the sun 60 degrees to the right of the
    // heading, wF is 60 / 180 = 0.33 and wR is 30 / 180 = 0.17, so rear gets 0.67 and left 0.83.
    // The clip times are these weights multiplied by the top angle.
    const float wF = engine::Vector3::Angle(Flat(self->Forward()), toSun) / 180.0f;
    const float wR = engine::Vector3::Angle(Flat(self->Right()), toSun) / 180.0f;
    const float top = GetTopAngle();
    // The sun ahead puts the whole front-rear weight on "rear": the shadow falls behind the car.
    const auto state = [this](eShadowAnimation clip) { return m_clipStates[static_cast<std::size_t>(clip)]; };
    Pose(state(eShadowAnimation::anim_front), top * wF, wF);
    Pose(state(eShadowAnimation::anim_rear), top * (1.0f - wF), 1.0f - wF);
    Pose(state(eShadowAnimation::anim_right), top * wR, wR);
    Pose(state(eShadowAnimation::anim_left), top * (1.0f - wR), 1.0f - wR);
}

void ShadowControl::LateUpdate() {
    const carBase* car = m_car.Get();
    if (m_removed || !car || engine::Time::DeltaTime() == 0.0f) return;
    engine::Transform* self = GetTransform();
    const engine::Transform* parent = self->GetParent();
    if (!parent) return;
    // One wheel on the ground is enough to take over the car's full position and rotation without
    // a ray cast.
    if (car->HasWheelOnGround()) {
        const engine::Transform* body = car->GetTransform();
        self->SetPositionAndRotation(body->Position(), body->Rotation());
        return;
    }
    engine::RaycastHit hit;
    // The start is moved one unit along the parent's up so that, with the car upright, ground
    // level with its origin is still below the ray's start. The mask limits hits to the ground
    // layer.
    if (!engine::Physics::Raycast(parent->Position() + parent->Up(), engine::Vector3::down, hit, kGroundRayLength,
                                  1 << TrackLayers::kGround))
        return; // nothing below: the shadow keeps its last place
    const engine::Vector3 p = parent->Position();
    // The lift keeps the shadow from lying in the same plane as the ground: a hit at height 2 puts
    // it at 2.08.
    self->SetPosition(engine::Vector3(p.x, hit.point.y + kGroundLift, p.z));
    // The normal is flipped when it points away from the shadow's present up, so the shadow does
    // not turn over.
    const engine::Vector3 up = engine::Vector3::Dot(hit.normal, self->Up()) > 0.0f ? hit.normal : -hit.normal;
    self->SetUp(up);
    engine::Vector3 angles = self->EulerAngles();
    // SetUp fixes only the up direction, so the heading is taken from the parent afterwards;
    // setting it earlier would let SetUp change it again.
    angles.y = parent->EulerAngles().y;
    self->SetEulerAngles(angles);
}
