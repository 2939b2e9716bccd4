#pragma once
// A head-tracking view placeholder: it keeps its settings and, at start, the player car and the
// head position to start from; it moves nothing.

#include "vehicle/driving/carController.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class HeadTracking : public engine::MonoBehaviour {
    ENGINE_CLASS(HeadTracking, engine::MonoBehaviour)
public:
    HeadTracking() = default;
    static void Describe(engine::ClassBuilder<HeadTracking>& c);

    float ScreenDistance = 12.0f;
    float PerspectiveScale = 1.0f;
    float Smoothing = 0.5f;
    engine::Handle<engine::Transform> HeadPosOverride;
    engine::Vector3 TargetHeadPosition;
    engine::Vector3 currentHeadPosition;
    float trackingController = 0.0f;
    /// The first carController in the scene at start.
    engine::Handle<carController> playerRef;

    void Start() override;
};
