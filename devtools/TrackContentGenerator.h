#pragma once
// The track half of the content generator: the scenes "track_1" .. "track_13" of the track
// catalogue, the meshes they draw and collide with, their materials and placeholder textures
// (the crowd material's frames come from the dressing generator, run first).
//
// Each course is laid out from the catalogue's length and curve count: a road 12 m wide
// between verges and walls, cut into sections of about 500 m (three on the car park), with
// one fork into two roads that merge again, checkpoint gates across the road, lap gates
// (the last at the finish), start points, cameras, surfaces, zones, props and the named
// objects the track builder, the section visibility, the light-map projection and the track
// maps look up. Point-to-point courses wind left and right, and their road runs on level past
// the finish, in the last section, far enough for a car to brake to a stop there; the car
// park is one loop. Beside the track, each scene holds the race: its controller, the display
// it waits for (with the race clock on the display's time text) and the scene loader.
//
// Output below the assets root:
//   Scenes/track_N.scene
//   Resources/Meshes/Tracks/track_N/section_NN_{road,ground,walls}.glb
//   Resources/Meshes/Tracks/Common/*.glb            (gates, ground patches, a unit box)
//   Resources/Materials/Tracks/track_N/<material>.mat
//   Resources/Textures/Tracks/<Large|XLarge>/*.png and *.cubemap   (placeholders)
//   Resources/Textures/Tracks/<every quality folder>/trackNN_carlightmap.png
// The materials and their textures are the records of the texture-quality tables
// (TRACKS_QUALITY): every texture a device class's swap loads is written.
// The same catalogue always gives the same bytes: no clock, no random numbers, no unordered
// iteration, floats through the engine's writers.

#include <array>
#include <string>
#include <vector>

namespace drift::content {

/// One track scene's course seen from above, for the track maps: its centre line every 5 m
/// as (x east, z north) world points, and the area that the scene's "locator_nw" (minX,
/// maxZ) and "locator_se" (maxX, minZ) mark.
struct TrackMapOutline {
    std::vector<std::array<float, 2>> centreLine;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    int scene = 0;
};
/// The outlines of the scenes "track_1" .. "track_13", in scene order, as the scenes are
/// generated.
std::vector<TrackMapOutline> TrackMapOutlines();

/// Root objects of the race in every track scene.
inline constexpr const char* kRaceControllerObject = "GameController";
inline constexpr const char* kRaceDisplayObject = "HUD";
inline constexpr const char* kSceneLoaderObject = "LevelLoading";
/// The display's child that shows the race clock.
inline constexpr const char* kRaceTimeTextObject = "TEXT_TIME";

/// Removes the race objects above from the active scene at once (DestroyImmediate), with what
/// the race controller's creation made (the black screen, the tutorial and network-clock
/// objects), for runs and tests that set up a bare race of their own on a track scene: a second
/// race controller would destroy itself, and the scene's display would start the scene's race.
/// Call right after the scene has loaded, before a frame starts them. The number of race
/// objects removed.
int RemoveSceneRaceObjects();

/// Loads the track scene `scene` (by name) or the scene file `filePath` for a bare race of the
/// caller's own, and removes its race objects (RemoveSceneRaceObjects). The process counts as
/// started up (CONST::isGlobalInit), as it is when a menu opens a race, so that the scene's race
/// controller keeps the caller's track, device class and profile while it is created. False
/// when the scene brought no "rootenv".
bool LoadBareTrackScene(const std::string& scene);
bool LoadBareTrackSceneFile(const std::string& filePath);

/// Writes every track file listed above under `assetsRoot` (an existing or new folder),
/// replacing files of the same names. Uses the engine runtime to build and write the scene
/// trees (they are destroyed again) and points Resources at `assetsRoot` while it works; the
/// previous Resources root is restored afterwards. Main thread only.
void GenerateTrackContent(const std::string& assetsRoot);

} // namespace drift::content
