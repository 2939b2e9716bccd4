#pragma once
// The views of the end-of-race replay director (ReplayCameraController): the four chase styles
// it picks at random (0..3, qty the count) and the nearest fixed track camera.

enum class eReplayCamType : int {
    None = -1,
    /// The race's chase camera (CameraFollow) on the main view.
    Follow = 0,
    /// A camera node on the car (CameraNode).
    Node = 1,
    /// The high overhead view (CameraMyspace).
    MySpace = 2,
    /// The view from ahead of the car looking back (CameraLookBack).
    LookBack = 3,
    qty = 4,
    /// The nearest fixed track camera (CameraClosest).
    ClosestToTarget = 5,
};
