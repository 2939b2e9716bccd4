/*
 * Registers the head-tracking settings and, at start, copies the target head position into the
 * current one and looks up the car controller.
 */
#include "race/camera/HeadTracking.h"

void HeadTracking::Describe(engine::ClassBuilder<HeadTracking>& c) {
    c.Field("ScreenDistance", &HeadTracking::ScreenDistance);
    c.Field("PerspectiveScale", &HeadTracking::PerspectiveScale);
    c.Field("Smoothing", &HeadTracking::Smoothing);
    c.Field("HeadPosOverride", &HeadTracking::HeadPosOverride);
    c.Field("TargetHeadPosition", &HeadTracking::TargetHeadPosition);
}

void HeadTracking::Start() {
    currentHeadPosition = TargetHeadPosition;
    playerRef = engine::FindObjectOfType<carController>();
}
