/*
 * Moves a camera's field of view toward a value looked up by car type. Selecting an index stores
 * the car type and restarts the clock, and each late update turns the elapsed time into a weight
 * and mixes the goal with the camera's present value. Creation fills the table and starts the
 * clock too, so the default car's value is approached even before a selection.
 */
#include "race/camera/IndexToFOV.h"

#include "content/cars/CAR_SPECS.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/text/NumberFormat.h"

#include <string>

namespace {

// Last valid position of the unlock order, matching the 21 cars in the table.
constexpr int kLastIndex = 20;

} // namespace

void IndexToFOV::Describe(engine::ClassBuilder<IndexToFOV>& c) {
    c.Field("m_smoothTime", &IndexToFOV::m_smoothTime);
    // Registered under the property's name but bound to the setter, so calling it by name selects
    // a car.
    c.Method("CurrentIndex", &IndexToFOV::SetCurrentIndex);
}

void IndexToFOV::Awake() {
    m_camera = GetComponent<engine::Camera>();
    if (!m_camera.Get()) {
        engine::Log::Error("No camera or no fov values set.", this);
        engine::Object::Destroy(this);
    }
    using C = eCarType;
    CAR_FOVS = {
        {C::car_mizuchi_srz, {26.5f, 25.0f, 32.4f, 29.5f}},    {C::car_rohr_turbo, {26.5f, 25.0f, 32.8f, 29.8f}},
        {C::car_wada_r2, {24.5f, 24.0f, 31.0f, 27.2f}},        {C::car_hydra_gsr, {24.0f, 23.0f, 29.0f, 26.5f}},
        {C::car_vampire_svx, {26.5f, 25.0f, 32.8f, 29.4f}},    {C::car_stinger_gts, {25.5f, 24.6f, 32.0f, 28.4f}},
        {C::car_tomahawk_69, {29.0f, 27.5f, 35.5f, 31.8f}},    {C::car_vulture, {26.0f, 25.0f, 32.9f, 28.5f}},
        {C::car_tomahawk_600gt, {26.0f, 25.0f, 33.0f, 29.5f}}, {C::car_intenza_gs, {25.5f, 24.2f, 32.0f, 28.5f}},
        {C::car_tensio_gtx, {24.0f, 23.0f, 29.0f, 27.3f}},     {C::car_elixa_m12, {26.0f, 25.0f, 32.6f, 29.0f}},
        {C::car_radia_helix, {26.0f, 24.8f, 32.1f, 28.5f}},    {C::car_kodora_turbo, {26.5f, 25.0f, 33.0f, 30.0f}},
        {C::car_kommando_gto, {26.0f, 25.0f, 33.0f, 29.5f}},   {C::car_kunna_zxr, {26.5f, 25.0f, 34.1f, 29.5f}},
        {C::car_avaneo_turbo, {27.0f, 25.3f, 33.0f, 29.5f}},   {C::car_combusta_ls, {25.5f, 24.5f, 32.0f, 28.7f}},
        {C::car_macero_gt, {26.5f, 25.5f, 34.0f, 30.2f}},      {C::car_oceana_lx, {25.0f, 24.0f, 30.5f, 27.7f}},
        {C::car_namazu_gts, {26.0f, 25.0f, 32.9f, 29.5f}},
    };
    // Picks the first of the four values in each row, so the default car aims at 26.5 degrees.
    m_platformIndex = 0;
    startTime = engine::Time::GameTime();
}

void IndexToFOV::SetCurrentIndex(int value) {
    startTime = engine::Time::GameTime();
    if (value < 0 || value > kLastIndex) {
        engine::Log::Error("Index out of range.", this);
        return;
    }
    m_currentIndex = value;
    m_carType = CAR_SPECS::GetCarUnlockOrder(value);
    // A car type without a row is logged as "none", and the late update then leaves the field of
    // view alone.
    const auto fov = CAR_FOVS.find(m_carType);
    const std::string slot =
        fov != CAR_FOVS.end() ? engine::FormatFloat(fov->second[static_cast<std::size_t>(m_platformIndex)]) : "none";
    engine::Log::Info("Car: " + std::string(CarTypeName(m_carType)) + " FOV: " + slot +
                      " carIndex: " + std::to_string(value));
}

void IndexToFOV::LateUpdate() {
    // Also called in the frame it removed itself, without a camera.
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    const auto fov = CAR_FOVS.find(m_carType);
    if (fov == CAR_FOVS.end() || m_platformIndex < 0 || m_platformIndex > 3) return; // skip the frame
    const float goal = fov->second[static_cast<std::size_t>(m_platformIndex)];
    // A smooth time of zero or less skips the division and gives full weight at once, so the goal
    // is set in a single frame.
    const float t = m_smoothTime > 0.0f ? engine::Mathf::Clamp01((engine::Time::GameTime() - startTime) / m_smoothTime)
                                        : 1.0f;
    // The curve is flat at both ends: t of 0.1 gives 0.03 - 0.002 = 0.028, and 0.5 gives 0.5. With
    // goal 26.5 and a present value of 40, a weight of 0.028 yields about 39.62.
    const float w = 3.0f * t * t - 2.0f * t * t * t;
    // The mix starts from the camera's present value, not from one saved at selection, so the
    // pulls of successive frames add up. At weight 1 the result is exactly the goal, and a change
    // made to the field of view elsewhere is overwritten.
    camera->SetFieldOfView(goal * w + camera->FieldOfView() * (1.0f - w));
}
