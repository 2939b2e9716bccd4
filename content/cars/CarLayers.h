#pragma once
// Engine layers of the car objects (the collision matrix between them is in the engine's
// physics settings).

namespace CarLayers {

/// The player's "car_col" while CHEATS::s_clipThroughWalls is on: it passes through walls.
inline constexpr int kClipThroughWalls = 0;
/// The player's root and "car_col"; the wheel meshes of every car.
inline constexpr int kPlayer = 11;
/// The track's reverb triggers "rev_on" and "rev_off".
inline constexpr int kReverb = 19;
/// The bumper holders "FrontBumper" and "RearBumper".
inline constexpr int kBumper = 20;
/// The player's "car_body" trigger box.
inline constexpr int kPlayerBodyTrigger = 24;
/// Lens-flare occluders; they collide with nothing.
inline constexpr int kFlareOccluder = 26;
/// The ghost's and the online opponent's root and "car_col".
inline constexpr int kOpponent = 28;
/// Their "car_body" trigger box.
inline constexpr int kOpponentBodyTrigger = 29;

} // namespace CarLayers
