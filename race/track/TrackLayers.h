#pragma once
// Engine layers and tags the track builder gives the objects of a track scene (the collision
// matrix between the layers is in the engine's physics settings).

#include "content/cars/CarLayers.h"

namespace TrackLayers {

/// Generic collision: road, ground, box colliders, props that are not walls. Ground rays hit only this.
inline constexpr int kGround = 10;
/// Checkpoint triggers.
inline constexpr int kCheckPoint = 12;
/// Drift bonus zones.
inline constexpr int kBonusZone = 13;
/// Replay camera points.
inline constexpr int kReplayCamera = 15;
/// Ditches (off track).
inline constexpr int kDitch = 18;
/// Reverb zone triggers (the car's reverb controller listens for them).
inline constexpr int kReverb = CarLayers::kReverb;
/// Loose physics props.
inline constexpr int kLooseProp = 20;
/// Lap and finish triggers.
inline constexpr int kLap = 21;
/// Walls and tutorial task nodes.
inline constexpr int kWall = 25;
/// Lens-flare occluders (car windows share the layer).
inline constexpr int kFlareOccluder = CarLayers::kFlareOccluder;
/// Obstacles that push the race cameras.
inline constexpr int kCameraObstacle = 30;
/// Terrain surfaces, tagged with their surface.
inline constexpr int kTerrain = 31;

inline constexpr const char* kTagReplayCamera = "replayCam";
inline constexpr const char* kTagCheckPoint = "CheckPoint";
inline constexpr const char* kTagCollision = "collision";
inline constexpr const char* kTagTutorial = "tutorial";
inline constexpr const char* kTagSnow = "snow";
inline constexpr const char* kTagRoad = "road";
inline constexpr const char* kTagDirt = "dirt";

} // namespace TrackLayers
