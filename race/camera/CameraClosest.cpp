/*
 * At start the tagged points are turned into three parallel vectors, where one index means the
 * same object, marker and position. The nearest-point search compares the stored positions with
 * the car's current one and uses the index it finds to pick the marker. Each active frame the base
 * runs UpdateImpl, which first moves the view to that marker and then aims it at the car.
 */
#include "race/camera/CameraClosest.h"

#include "foundation/game/GameManager.h"
#include "race/track/TrackLayers.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

void CameraClosest::Describe(engine::ClassBuilder<CameraClosest>& c) {
    c.Field("m_upOffset", &CameraClosest::m_upOffset);
    c.Field("m_initNear", &CameraClosest::m_initNear);
}

void CameraClosest::StartImpl() {
    // Emptied together, so a second run neither duplicates points nor lets the indexes drift
    // apart.
    m_cameras.clear();
    m_replayCameras.clear();
    m_cameraPositions.clear();
    std::vector<engine::GameObject*> points = engine::GameObject::FindGameObjectsWithTag(TrackLayers::kTagReplayCamera);
    // Plain text order of the names; stable, so points of one name keep the scene's order.
    std::stable_sort(points.begin(), points.end(), [](const engine::GameObject* a, const engine::GameObject* b) {
        return a->GetName() < b->GetName();
    });
    for (engine::GameObject* point : points) {
        ReplayCamera* marker = point->GetComponent<ReplayCamera>();
        if (!marker) marker = point->AddComponent<ReplayCamera>();
        m_cameras.emplace_back(point);
        m_replayCameras.emplace_back(marker);
        m_cameraPositions.push_back(point->GetTransform()->Position());
    }
    const std::size_t count = m_replayCameras.size();
    for (std::size_t i = 0; i < count; ++i) {
        ReplayCamera* marker = m_replayCameras[i].Get();
        // Adding count before subtracting 1 keeps the unsigned index from wrapping below zero:
        // with 3 points, point 0 gets (0 + 3 - 1) % 3 = 2 as previous and 1 as next. A single
        // point links to itself.
        marker->SetPreviousCamera(m_replayCameras[(i + count - 1) % count].Get());
        marker->SetNextCamera(m_replayCameras[(i + 1) % count].Get());
    }
    if (count == 0) {
        engine::Log::Warning("CameraClosest.Start: the track has no \"replayCam\" points; the view stays where it is "
                             "and only turns to the car.",
                             this);
        return;
    }
    SetClosestCamera(m_replayCameras.front().Get());
}

ReplayCamera* CameraClosest::GetClosestReplayCamera(float& closestDist) const {
    closestDist = kNoCameraDistance;
    const carBase* car = Car();
    if (!car) return nullptr;
    const engine::Vector3 at = car->GetTransform()->Position();
    // Squared distances while searching; a point whose object is gone is passed over.
    float closestSqr = closestDist * closestDist;
    std::size_t closestIndex = m_cameraPositions.size();
    for (std::size_t i = 0; i < m_cameraPositions.size(); ++i) {
        const float sqr = (m_cameraPositions[i] - at).SqrMagnitude();
        // The strict comparison keeps the earlier of two equally near points, and the handle is
        // resolved only for a point that would win.
        if (sqr < closestSqr && m_replayCameras[i].Get()) {
            closestSqr = sqr;
            closestIndex = i;
        }
    }
    // An index equal to the size means no point won; closestDist then still holds
    // kNoCameraDistance.
    if (closestIndex == m_cameraPositions.size()) return nullptr;
    closestDist = std::sqrt(closestSqr);
    return m_replayCameras[closestIndex].Get();
}

ReplayCamera* CameraClosest::GetClosestReplayCamera() const {
    float distance = 0.0f;
    return GetClosestReplayCamera(distance);
}

bool CameraClosest::IsCarTooClose() const {
    const carBase* car = Car();
    const engine::Transform* view = MainViewTransform();
    if (!car || !view) return false;
    const engine::Vector3 toCar = car->GetTransform()->Position() - view->Position();
    // Straight below gives 0 degrees, level gives 90. With the view 10 m above the car, 3 m
    // sideways is about 16.7 degrees and too close, 4 m is about 21.8 and not.
    return engine::Vector3::Angle(engine::Vector3::down, toCar) < kTooCloseAngle;
}

void CameraClosest::SetClosestCamera(const ReplayCamera* camera) {
    if (camera) SetClosestTransform(camera->GetTransform());
}

void CameraClosest::SetClosestTransform(const engine::Transform* t) {
    engine::Transform* view = MainViewTransform();
    if (t && view) view->SetPositionAndRotation(t->Position(), t->Rotation());
}

void CameraClosest::UpdateImpl() {
    const carBase* car = Car();
    engine::Transform* view = MainViewTransform();
    if (!car || !view) return;
    // The tutorial places the view itself; the replay follows the nearest point.
    if (GameManager::Instance().PlayMode() != ePlayMode::playmode_tutorial) SetClosestCamera(GetClosestReplayCamera());
    const engine::Transform* carT = car->GetTransform();
    // Must follow the move, since the aim depends on the view's position; it also replaces the
    // rotation copied from the point.
    view->LookAt(carT->Position() + carT->Up() * m_upOffset);
}

// The base version would run after UpdateImpl and set the view to the goal plus an offset, even in
// the tutorial.
void CameraClosest::UpdateCollisionDetect(float) {}

engine::Vector3 CameraClosest::GetGoalPosition() const {
    if (const ReplayCamera* closest = GetClosestReplayCamera()) return closest->GetTransform()->Position();
    const engine::Transform* view = MainViewTransform();
    return view ? view->Position() : engine::Vector3::zero;
}

void CameraClosest::OnActivateImpl() {
    // Without a camera the earlier value stays.
    if (const engine::Camera* camera = MainViewCamera()) m_initNear = camera->NearClipPlane();
}
