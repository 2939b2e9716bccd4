/*
 * Decides whether the overhead view may be shown at the car's present track progress, and keeps
 * that view aimed at the car. The update itself is empty. The work happens in the collision step,
 * where the base handling runs first and the look-at follows. Activation runs that same step once
 * at a very high rate, then switches the car's light shader.
 */
#include "race/camera/CameraMyspace.h"

#include "foundation/game/CONST.h"
#include "race/camera/CarAxes.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"

#include <string>

namespace {
// Passed as the speed argument of the collision step on activation.
constexpr float kSnapRate = 3000.0f;
constexpr const char* kOverheadLightShader = "Tolmek/Lights/NoOffset";
} // namespace

const std::array<std::array<int, CameraMyspace::kZoneValues>, CameraMyspace::kTrackRows> CameraMyspace::c_arNoMyspaceZones = {{
    {18, 20, 34, 35, 38, 42, 57, 62}, // canyon2
    {12, 14, 0, 0, 0, 0, 0, 0},       // sanfrancisco2
    {60, 62, 0, 0, 0, 0, 0, 0},       // japan2
    {76, 87, 0, 0, 0, 0, 0, 0},       // sanfrancisco3
    {4, 12, 61, 71, 0, 0, 0, 0},      // alps2
    {10, 13, 25, 29, 34, 39, 58, 54}, // alps1
    {63, 66, 0, 0, 0, 0, 0, 0},       // canyon3
    {17, 19, 22, 25, 27, 36, 44, 47}, // alps3
    {3, 5, 42, 45, 50, 53, 98, 100},  // japan1
    {21, 26, 58, 66, 0, 0, 0, 0},     // sanfrancisco1
    {14, 22, 65, 86, 0, 0, 0, 0},     // japan3
    {2, 4, 12, 15, 39, 42, 55, 59},   // canyon1
    {0, 0, 0, 0, 0, 0, 0, 0},         // parking
}};

void CameraMyspace::Describe(engine::ClassBuilder<CameraMyspace>& c) {
    c.Field("m_rightOffset", &CameraMyspace::m_rightOffset);
    c.Field("m_forwardOffset", &CameraMyspace::m_forwardOffset);
    c.Field("m_upOffset", &CameraMyspace::m_upOffset);
    c.Field("m_YOffset", &CameraMyspace::m_YOffset);
}

float CameraMyspace::LayoutLookHeight() {
    // Either of the two layouts gives 1, because the comparisons and the "or" bind tighter than
    // the conditional.
    return CONST::GAME_UI == UIType::UIIphone5 || CONST::GAME_UI == UIType::UIIphone5Retina ? 1.0f : 0.5f;
}

bool CameraMyspace::CanBeActive() const {
    const carBase* car = Car();
    if (!car) return false;
    const int row = static_cast<int>(CONST::TRACK_TYPE);
    // The row is checked before it is used as an index. The warning flag is mutable because this
    // query is const and would otherwise log on every call.
    if (row < 0 || row >= static_cast<int>(c_arNoMyspaceZones.size())) {
        if (!m_warnedTrack) {
            m_warnedTrack = true;
            engine::Log::Warning("CameraMyspace.CanBeActive: track " + std::to_string(row) + " is out of range 0..12; " +
                                     "the overhead view is not allowed.",
                                 this);
        }
        return false;
    }
    const int p = car->GetCurrentTrackPercent();
    const auto& zones = c_arNoMyspaceZones[static_cast<std::size_t>(row)];
    // Values are read two at a time as start and end. In the first row, progress 19 lies in 18..20
    // and refuses the view, while 21 passes all four pairs. The last row holds only (0, 0) pairs,
    // so it refuses the view at progress 0 and allows it from 1 on.
    for (std::size_t i = 0; i < zones.size(); i += 2)
        if (zones[i] <= p && p <= zones[i + 1]) return false;
    return true;
}

void CameraMyspace::StartImpl() { m_YOffset = LayoutLookHeight(); }

engine::Vector3 CameraMyspace::GetGoalPosition() const {
    const carBase* car = Car();
    if (!car) return engine::Vector3::zero;
    const engine::Transform* t = car->GetTransform();
    return AlongAxes(*t, t->Position(), m_rightOffset, m_forwardOffset, m_upOffset);
}

void CameraMyspace::UpdateCollisionDetect(float speed) {
    // The base step comes first because the look-at needs the final position; aiming earlier would
    // leave the view turned for the place it has just left.
    CameraBase::UpdateCollisionDetect(speed);
    const carBase* car = Car();
    engine::Transform* view = MainViewTransform();
    if (!car || !view) return;
    const engine::Transform* t = car->GetTransform();
    view->LookAt(t->Position() + t->Up() * m_YOffset);
}

void CameraMyspace::OnActivateImpl() {
    UpdateCollisionDetect(kSnapRate);
    if (carBase* car = Car()) car->SetLightSystemShader(engine::Shader::Find(kOverheadLightShader));
}
