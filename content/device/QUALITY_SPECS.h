#pragma once
// How the game looks, sounds and runs on each device class: shader names, texture folders,
// which effects exist, particle counts and lifetimes, the track scene variant, the physics
// step and the frame rate. Constant tables with one column per eDeviceClassQvn (0..17); every
// lookup reads the column of CONST::DEVICE_CLASS, and the class-and-mode lookups also the game
// state's play mode (GameManager::GetDevicePlaymodeOffset), so a value reflects the play mode
// at the moment of the call.
//
// A device class outside 0..17 reads class 0 with a logged warning; a missing play mode is set
// to career with a warning. Main thread only.

#include "content/cars/eCarDriver.h"
#include "content/cars/eCarType.h"
#include "content/device/eTextureQuality.h"

#include <array>
#include <string>
#include <string_view>

class QUALITY_SPECS final {
public:
    QUALITY_SPECS() = delete;

    /// The kinds of car texture; rows of the car texture grids.
    enum class eCarTextureType : int {
        main = 0,
        blend = 1,
        mask = 2,
        lightmap = 3,
        cubemap = 4,
        spheremap = 5,
        window = 6,
        spoiler = 7,
        shadow = 8,
        interior = 9,
        wheels = 10,
        wheelsmask = 11,
        lights = 12,
        qty = 13,
    };
    /// The scene variant of a track.
    enum class eTrackQuality : int { normal = 0, lowres = 1, lowres_large = 2, qty = 3 };
    /// How the car model finds the ground under its wheels.
    enum class eSuspensionQualityType : int {
        /// Each wheel on the ground with its own probe.
        full = 0,
        /// One ground probe per axle.
        front_rear = 1,
        /// No ground probes; the car counts as grounded.
        none = 2,
    };

    /// Texture folder names by eTextureQuality 0..4.
    static constexpr std::array<std::string_view, 5> arTextureQualityFolderNames = {"Small", "Medium", "Large",
                                                                                     "XLarge", "Lowres"};
    /// Scene-name suffix of each eTrackQuality.
    static constexpr std::array<std::string_view, 3> arTrackQualitySuffix = {"", "_lowres", "_lowres_large"};
    /// Window shader of every car but car_vulture outside a race.
    static constexpr std::string_view szHasDriverWindowShaderShowroom = "Tolmek/Windows/ColorMask_Cube";

    // ---- Shaders (names in the engine's shader list) ----
    static std::string GetCarShader();
    static std::string GetShowroomCarShader();
    static std::string GetShadowShader();
    static std::string GetTrackRoadShader();
    /// From the showroom table when isShowroom.
    static std::string GetWheelShader(bool isShowroom);
    static std::string GetSpoilerShader(bool isShowroom);
    /// In a race (neither showroom nor main menu) the class's window shader; otherwise
    /// "Tolmek/Windows/ColorMask_Cube_Opaque" for car_vulture and szHasDriverWindowShaderShowroom
    /// for every other car. The driver does not matter.
    static std::string GetWindowShader(bool isShowroom, eCarDriver driver, eCarType cartype, bool isMainMenu);
    /// Whether the car shows its driver figure: never for car_vulture, always in the main menu,
    /// otherwise the player's or the other cars' table.
    static bool GetHasDriver(eCarDriver driver, eCarType cartype, bool isMainMenu);

    // ---- Texture folders ----
    /// "REMOVED" for Removed, else the folder name; any other value "REMOVED" with a warning.
    static std::string GetTextureQualityFolderName(eTextureQuality quality);
    /// The race or showroom grid's quality; a type outside the grid gives Medium with a warning.
    static eTextureQuality GetCarTextureQuality(eCarTextureType type, bool isShowroom);
    /// The folder name of that quality: a path component of every car texture load.
    static std::string GetCarTextureQualityFolder(eCarTextureType type, bool isShowroom);

    // ---- Car effects (isOpponent: the car is not the player's) ----
    static bool HasVolumetricConeLight(bool isOpponent);
    /// By class and play mode.
    static bool HasTireSmoke(bool isOpponent);
    static bool HasDirtParticles(bool isOpponent);
    static bool HasSkidMarks(bool isOpponent);
    /// Particles per second, in a race or in the replay; by class and play mode.
    static float GetTireSmokeEmissionRate(bool isReplay, bool isOpponent);
    /// Seconds, in a race or in the replay; by class and play mode.
    static float GetTireSmokeLifetime(bool isReplay, bool isOpponent);
    /// Most skid marks one car keeps, in a race or in the replay; by class and play mode.
    static int GetSkidMarkQuantity(bool isReplay, bool isOpponent);
    /// The player's table for player, the AI table for ai, false for remote.
    static bool HasGroundLight(eCarDriver driver);
    static bool HasLightBeams(eCarDriver driver);
    /// none for remote, else the class's value.
    static eSuspensionQualityType GetSuspensionQuality(eCarDriver driver);

    // ---- Particle templates ----
    /// "tireSmoke_shuriken" + the class's tire-smoke suffix.
    static std::string GetTiresmokeTemplateName();
    /// The race track's off-track particle prefix + "_offtrack_shuriken" + the class's suffix.
    static std::string GetTiresmokeOfftrackTemplateName();
    /// "" when the race track has no snow, else its snow particle + "_offtrack_shuriken" + the class's suffix.
    static std::string GetTiresmokeSnowTemplateName();

    // ---- Track scene variant ----
    static eTrackQuality GetTrackQuality();
    /// The suffix of `quality`; a value outside eTrackQuality gives "" with a warning.
    static std::string GetTrackQualitySuffix(eTrackQuality quality);
    /// The suffix of the class's track quality, appended to every track and tutorial scene name.
    static std::string GetTrackQualitySuffix();

    // ---- Switches and numbers by class ----
    static bool HasFakeLighting();
    /// Achievements are evaluated when a combo is banked in a career race.
    static bool HasInGameAchievementReporting();
    static bool HasSparks();
    static bool HasBackfire();
    static bool HasDynamicShadow();
    static bool HasDynamicBumpers();
    /// False: scene objects marked animate-or-remove are removed.
    static bool HasAnimatedObjects();
    /// The track's dynamic objects are set up (never in multiplayer).
    static bool HasDynamicObjects();
    static bool HasExtraTrees();
    static bool HasExtraCrowd();
    static bool HasExtraGlows();
    static bool HasRailingAlpha();
    static bool HasSun();
    static bool HasHUDBonusSlidingEffect();
    /// Seconds between refreshes of the current combo's display.
    static float GetCurrentComboRefreshTime();
    /// The high-quality car sound folder is used.
    static bool IsSoundHighQuality();
    static bool HasReverbSound();
    static int GetCurrentMaskMapFrameSkip();
    static bool HasMaskMapFullSize();
    /// The engine's texture filter mode of fonts: 0 point, 1 bilinear.
    static int GetFontFilterMode();
    static bool HasIngameGlow();
    /// Target frames per second.
    static int GameFPS();
    static bool HasFog();
    /// Multisampling samples (0 none).
    static int GetAntiAliasing();
    /// Never: the race and replay screens offer no screen recording.
    static bool HasVideoRecorder() { return false; }

    // ---- Physics step ----
    /// Seconds of game time per physics step, with the warning "REMINDER: We need to test on
    /// AndroidSlow if we want to put a 0.05 fixed update delta to improve performance.".
    static float GetFixedUpdateDelta();
    /// Sets the engine's physics step to GetFixedUpdateDelta(), sets CONST::FIXED_UPDATE_RATIO
    /// to the engine's step / 0.02 and logs "FIXED_UPDATE_RATIO=" + the ratio. Called once by the start-up.
    static void InitGlobalQualitySpecs();

private:
    static std::string GetTiresmokeTemplateSuffix();
    static std::string GetOfftrackTemplateSuffix();
    static std::string GetSnowTemplateSuffix();
};
