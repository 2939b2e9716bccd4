#pragma once
// The replay view from the nearest fixed track camera: every frame the main view jumps to the
// track's replay camera point ("replayCam") nearest the player car and looks at the car. At
// start it collects the points, sorts them by name, gives each a ReplayCamera and links them
// into a ring. The replay director asks it for the nearest point and whether the car is
// almost straight below the view. Main thread only, in the late-frame pass.
//
// A track without points: the start moves nothing (one warning), the frame step only turns
// the view to the car, and the nearest-point query finds none at 999999.

#include "race/camera/CameraBase.h"
#include "race/camera/ReplayCamera.h"

#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CameraClosest : public CameraBase {
    ENGINE_CLASS(CameraClosest, CameraBase)
public:
    CameraClosest() = default;
    static void Describe(engine::ClassBuilder<CameraClosest>& c);

    /// The distance reported when no point is found.
    static constexpr float kNoCameraDistance = 999999.0f;
    /// The car counts as too close when the direction from the view to it lies within this
    /// many degrees of straight down.
    static constexpr float kTooCloseAngle = 20.0f;

    /// The point nearest the car (the first in name order of equally near ones) and its
    /// distance in `closestDist`; none, with 999999, before the start, on a track without
    /// points or without a car.
    ReplayCamera* GetClosestReplayCamera(float& closestDist) const;
    ReplayCamera* GetClosestReplayCamera() const;
    /// True when the direction from the main view to the car lies less than 20 degrees from
    /// straight down; false without a car or a main view.
    bool IsCarTooClose() const;
    /// Put the main view at the point's (or transform's) position and rotation; none does nothing.
    void SetClosestCamera(const ReplayCamera* camera);
    void SetClosestTransform(const engine::Transform* t);

    /// Height above the car's origin, along the car's up, that the view looks at (metres).
    float m_upOffset = 2.0f;
    /// The track's points in name order, and their markers in the same order.
    std::vector<engine::Handle<engine::GameObject>> m_cameras;
    std::vector<engine::Handle<ReplayCamera>> m_replayCameras;
    /// The points' world positions, read at start: the track cameras stand still, and the
    /// nearest-point query runs twice a frame over all of them.
    std::vector<engine::Vector3> m_cameraPositions;
    /// The main view's near clip plane, saved at each activation.
    float m_initNear = 0.3f;

protected:
    void StartImpl() override;
    void UpdateImpl() override;
    /// The view is placed by the frame step alone.
    void UpdateCollisionDetect(float speed) override;
    bool HasLensFlares() const override { return true; }
    bool HasVolumetricLight() const override { return true; }
    /// The nearest point's position; the view's own without one.
    engine::Vector3 GetGoalPosition() const override;
    void OnActivateImpl() override;

private:
};
