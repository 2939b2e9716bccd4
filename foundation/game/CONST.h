#pragma once
// Process-wide constants and run-time globals of the game. The fields are plain statics
// that live for the whole process, so values written before a scene change (the race's car
// and stage, for one) are still there after it. Main thread only.
//
// Every value field is constant-initialised (constinit or constexpr), and the text fields
// are function-local statics behind accessors, so no static initialiser of another file can
// see them unset. ResetForTesting() restores every default.

#include "content/cars/eCarStage.h"
#include "content/cars/eCarType.h"
#include "content/device/eDeviceClass.h"
#include "content/device/eDeviceClassQvn.h"
#include "content/tracks/eTrack.h"
#include "foundation/settings/PlayingHand.h"
#include "foundation/game/UIType.h"
#include "foundation/settings/eCameraMode.h"
#include "foundation/game/eUIResourceLoader.h"
#include "multiplayer/GameKitSessionMode.h"
#include "multiplayer/eMMType.h"
#include "vehicle/driving/CarCostume.h"

#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

class CONST final {
public:
    CONST() = delete;

    /// How the menus are driven on this device right now (GetInputMode).
    enum class eUIInputMode : int {
        TOUCH = 0,
        GAMEPAD = 1,
        /// Never reported.
        KEYBOARD = 2,
    };

    // ---- Launch and screen ----
    /// InitGlobal has run.
    static constinit inline bool isGlobalInit = false;
    /// Launches of the application, this one included (start-up).
    static constinit inline int APP_RUN_COUNT = 0;
    /// Platform name that selects the UI layout family ("android").
    static std::string& APP_PLATFORM();
    /// Scale the UI by pixel size instead of aspect ratio.
    static constinit inline bool PIXEL_PERFECT = false;
    /// Design resolution of every screen layout, in pixels.
    static constinit inline float BASE_WIDTH = 1280.0f;
    static constinit inline float BASE_HEIGHT = 760.0f;
    /// Physics step divided by 0.02 s (start-up).
    static constinit inline float FIXED_UPDATE_RATIO = 1.0f;
    /// Horizontal and vertical UI scale (start-up, RefreshScreenRatio).
    static constinit inline float WIDTH_RATIO = 1.0f;
    static constinit inline float HEIGHT_RATIO = 1.0f;
    /// Screen aspect divided by BASE_WIDTH / BASE_HEIGHT (start-up).
    static constinit inline float DELTA_RATIO = 1.0f;
    /// Reserved UI factors, not read.
    static constexpr float UI_WIDTH_FACTOR = 1.0f;
    static constexpr float UI_HEIGHT_FACTOR = 1.0f;
    /// UI layout family of this device (start-up).
    static constinit inline UIType GAME_UI = UIType::UIRetina;
    /// Where screen templates are loaded from (start-up).
    static constinit inline eUIResourceLoader UI_LOADER_TYPE = eUIResourceLoader::None;
    /// The loader of each resolution family; start-up copies one of them into UI_LOADER_TYPE.
    static constinit inline eUIResourceLoader UI_LOADER_TYPE_480 = eUIResourceLoader::ResourcesDirectory;
    static constinit inline eUIResourceLoader UI_LOADER_TYPE_960 = eUIResourceLoader::ResourcesDirectory;
    static constinit inline eUIResourceLoader UI_LOADER_TYPE_1136 = eUIResourceLoader::ResourcesDirectory;
    static constinit inline eUIResourceLoader UI_LOADER_TYPE_1024 = eUIResourceLoader::ResourcesDirectory;
    static constinit inline eUIResourceLoader UI_LOADER_TYPE_2048 = eUIResourceLoader::ResourcesDirectory;
    static constinit inline eUIResourceLoader UI_LOADER_TYPE_1280 = eUIResourceLoader::ResourcesDirectory;
    /// Fixed resources folder of the screen templates.
    static constexpr const char* UI_TEMPLATE_BASE_DEFAULT_RESOURCES_PATH = "Prefabs/UI/";
    /// Resources folder of this device's screen templates ("Prefabs/UI/", completed at start-up).
    static std::string& UI_TEMPLATE_BASE_RESOURCES_PATH();
    /// Streaming-asset folders of this device's screen templates ("" until start-up).
    static std::string& UI_TEMPLATE_BASE_STREAMING_PATH();
    static std::string& UI_TEMPLATE_BASE_LOCAL_PATH();
    /// When not empty, replaces every resolution text (folders included).
    static std::string& s_hackTemplateName();
    /// Quality class of this device, the column of every quality table; 0 until start-up.
    static constinit inline eDeviceClassQvn DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    /// Vertical offset, in pixels, used when fitting full-screen pictures.
    static constinit inline int UI_Y_OFFSET = 0;
    /// Reserved, not read.
    static constexpr float TEXT_Y_OFFSET = 0.05f;
    /// Tablet-layout flag of the text fitting routine.
    static constinit inline bool IS_IPAD = false;
    /// Shortest touch movement, in pixels, that counts as a swipe on the track selection screen.
    static constinit inline float SHORT_SWIPE_LEN = 15.0f;

    // ---- Screen record (InitScreenResolutionsVariables; nothing else reads it) ----
    /// Screen size in pixels.
    static constinit inline int SCREEN_RESOLUTION_WIDTH = 0;
    static constinit inline int SCREEN_RESOLUTION_HEIGHT = 0;
    /// Screen width / BASE_WIDTH and height / BASE_HEIGHT.
    static constinit inline float WIDTH_FACTOR = 0.0f;
    static constinit inline float HEIGHT_FACTOR = 0.0f;
    /// Screen width / height.
    static constinit inline float SCREEN_RESOLUTION_RATIO = 0.0f;
    /// BASE_HEIGHT x aspect and BASE_WIDTH / aspect, truncated.
    static constinit inline int MODIFIED_WIDTH_WITH_RATIO = 0;
    static constinit inline int MODIFIED_HEIGHT_WITH_RATIO = 0;
    /// The two above divided by BASE_WIDTH and BASE_HEIGHT.
    static constinit inline float SCREEN_WIDTH_DIFFERENCE_RATIO = 0.0f;
    static constinit inline float SCREEN_HEIGHT_DIFFERENCE_RATIO = 0.0f;

    // ---- Version ----
    static constexpr const char* DEFAULT_VERSION = "1.0";
    /// The build information's game version; DEFAULT_VERSION (with a logged warning) while
    /// the build information or its version is missing.
    static std::string APP_VERSION();

    // ---- Time-outs and service parameters (seconds unless said otherwise) ----
    /// The leaderboards screen's wait for the score server.
    static constinit inline float LB_TIME_OUT = 60.0f;
    static constinit inline float LOCAL_MM_TIME_OUT = 20.0f;
    static constinit inline float ONLINE_MM_TIME_OUT = 20.0f;
    /// Photo upload from the garage.
    static constinit inline float IMAGE_UPLOAD_TIME = 60.0f;
    /// The review prompt is offered on the launch whose APP_RUN_COUNT equals this.
    static constinit inline int SHOW_POP_UP_AFTER = 8;
    /// This device's role in a multiplayer match.
    static constinit inline GameKitSessionMode SESSION_MODE = GameKitSessionMode::Server;
    /// Crowd animation step.
    static constinit inline float CROWD_ANIM_RATE = 0.2f;

    // ---- Cash and unlock guards (must never change: stored guards are checked against them) ----
    /// Ceiling of the player's cash.
    static constexpr int MAX_CASH_LIMIT = 9999999;
    /// Secret of the cash guard digest (20 characters).
    static const std::string& CASH_SECRET_KEY();
    /// Secret and marker value of the unlock guard (22 characters).
    static const std::string& UNLOCK_SECRET_KEY();
    static constexpr int UNLOCK_VALUE = 73519;

    // ---- Race session (written by the screens before a race scene loads) ----
    /// The player's car; the developer switches overwrite it when they force one.
    static constinit inline eCarType CAR_TYPE = eCarType::car_mizuchi_srz;
    /// The player car's body-kit stage.
    static constinit inline eCarStage CAR_STAGE = eCarStage::stage_default;
    /// The ghost opponent's car and stage.
    static constinit inline eCarType AICAR_TYPE = eCarType::car_mizuchi_srz;
    static constinit inline eCarStage AICAR_STAGE = eCarStage::stage_default;
    /// Reserved, not read.
    static constexpr eCarType DEFAULT_CAR = eCarType::car_mizuchi_srz;
    static constexpr eCarStage DEFAULT_CAR_COLOR = eCarStage::stage_default;
    /// The track of the session.
    static constinit inline eTrack TRACK_TYPE = eTrack::japan1;
    /// Matchmaking kind of the session.
    static constinit inline eMMType MM_TYPE = eMMType::local;
    /// The car of the tutorial.
    static constinit inline eCarType TUTORIAL_CAR = eCarType::car_combusta_ls;
    /// Scene that opened the tutorial, to return to it ("" when none).
    static std::string& TUTORIAL_LOADED_BY();
    /// The opponent's costume, when it has one.
    static constinit inline bool AI_HAS_COSTUME = false;
    static constinit inline CarCostume AI_CAR_COSTUME{};
    /// Race length in seconds; the track catalogue sets it per track.
    static constinit inline float RACE_TIME = 300.0f;
    /// Cup thresholds in points; the track catalogue sets them per track and difficulty.
    static constinit inline std::int64_t BRONZE_CUP_PTS = 50000;
    static constinit inline std::int64_t SILVER_CUP_PTS = 75000;
    static constinit inline std::int64_t GOLDEN_CUP_PTS = 100000;
    /// The track is driven with headlights; set per track.
    static constinit inline bool HAS_HEADLIGHTS = true;
    /// Values of the "DriftType" preference (KEY_DRIFT_TYPE).
    static constexpr const char* DRIFT_TYPE1 = "CAREER";
    static constexpr const char* DRIFT_TYPE2 = "PRACTICE";
    static constexpr const char* DEFAULT_DRIFT_TYPE = "CAREER";
    /// Reserved, not read.
    static constexpr PlayingHand PLAYING_HAND = PlayingHand::RightHanded;
    static constexpr bool EDIT_MODE = false;
    static constexpr bool NORMAL_MODE = true;

    // ---- Race camera (InitCameraProperty rewrites the mode and the group down to CAMERA_MAX_DISTANCE) ----
    /// The chase-camera mode the race camera uses.
    static constinit inline eCameraMode CAMERA_MODE = eCameraMode::Normal;
    /// Chase-camera placement, in world units.
    static constinit inline float CAMERA_HEIGHT = -5.0f;
    static constinit inline float CAMERA_DIST = 13.0f;
    static constinit inline float CAMERA_SMOOTH = 20.0f;
    static constinit inline float CAMERA_X_FACTOR = -13.0f;
    /// Reserved, not read.
    static constexpr engine::Vector3 CAMERA_HOOD_OFFSET{0.0f, -7.0f, 11.5f};
    /// Field of view at rest and its largest widening with speed, in degrees.
    static constinit inline float CAMERA_INIT_FOV = 53.0f;
    static constinit inline float CAMERA_MAX_FOV_OFFSET = 20.0f;
    static constinit inline float CAMERA_MAX_DISTANCE = 0.0f;
    /// Field of view of the replay cameras, in degrees; stored under KEY_REPLAY_CAM_FOV.
    static constinit inline int REPLAY_CAM_FOV = 15;
    /// Largest camera tilt, in degrees, and the tilt and steer smoothing.
    static constinit inline float MAX_CAMERA_TILT = 70.0f;
    static constinit inline float CAMERA_TILT_SMOOTH = 0.3f;
    static constinit inline float CAMERA_STEER_SMOOTH = 0.3f;
    /// Normalises the car's speed for skid marks, the camera's field of view and the side suspension.
    static constinit inline float CAR_MAX_POSSIBLE_SPEED = 100.0f;

    // ---- Car and drift defaults (the player car's start rewrites the race constants) ----
    static constinit inline float TURN_SPEED = 0.18f;
    static constinit inline float WHEEL_GRIP = 0.6f;
    static constinit inline float DRIVE_RATIO = 5.0f;
    static constinit inline float HAND_BRAKE = 0.0f;
    static constinit inline int MAX_TORQUE = 110;
    /// Drivetrain torque shaping, set per race by the car catalogue.
    static constinit inline float TORQUE_MULTI_1 = 0.0f;
    static constinit inline float TORQUE_MULTI_2 = 0.0f;
    static constinit inline float TORQUE_ADD_1 = 0.0f;
    /// Engine speeds of the gear shifts, in revolutions per minute.
    static constinit inline int SHIFT_DOWN_RPM = 2500;
    static constinit inline int SHIFT_UP_RPM = 4500;
    static constinit inline float TOP_SPEED = 9000.0f;
    static constinit inline float ACCELERATION = 0.1f;
    static constinit inline float STEERING_FACTOR = 1.0f;
    static constinit inline float STEERING_MIN = 4.0f;
    static constinit inline float STEERING_MAX = 9.0f;
    static constinit inline float STEERING_WHEEL_FACTOR = 1.0f;
    static constinit inline float TILT_FACTOR = 1.0f;
    static constinit inline float MAX_SUSPENSION_SIDE = 0.7f;
    static constinit inline float STIFFNESS_SIDE = 0.5f;
    static constinit inline bool USE_WHEEL_COLLIDERS = true;
    /// Drift-scoring delays, in seconds.
    static constinit inline float OFFTRACK_DELAY = 2.0f;
    static constinit inline float LOWPOINTLOST_DELAY = 0.5f;
    static constinit inline float POINTLOST_DELAY = 2.0f;
    /// Chance (0..1) that a combo plays its sound, and the combo points from which it may.
    static constinit inline float COMBO_SOUND_PLAY_PROBABILITY = 0.5f;
    static constinit inline std::int64_t COMBO_SOUND_THES = 3500;

    // ---- Physics constants ----
    static constexpr float MASS_LIGHT = 1.0f;
    static constexpr float MASS_MEDIUM = 100.0f;
    static constexpr float MASS_HEAVY = 5.0f;
    static constexpr float MASS_CAR = 2000.0f;
    static constexpr float MASS_BUMPER = 4.0f;
    static constexpr float DRAG_NORMAL = 0.3f;
    static constexpr float DRAG_IDLE = 5.0f;
    static constexpr float DRAG_ANGULAR_NORMAL = 1.0f;
    static constexpr float DRAG_ANGULAR_IDLE = 500.0f;
    static constexpr float DYNAMIC_SLEEP_VEL = 5.0f;
    static constexpr float DYNAMIC_SLEEP_ANGVEL = 5.0f;
    static constexpr float DAMAGE_RB = 0.025f;
    static constexpr float DAMAGE_CAR = 0.05f;
    static constexpr float DAMAGE_WALL = 0.05f;
    static constexpr float DAMAGE_BUMPER = 0.0f;

    // ---- Scene names (the full table is GameManager's) ----
    static constexpr const char* MAIN_MENU = "main_menu";
    static constexpr const char* INTRO_LOADING = "introloading";
    static constexpr const char* DUMMY_SCENE = "dummy_loader";

    // ---- Preference key names ----
    /// Launch counter; the profile reset keeps it.
    static constexpr const char* KEY_APP_RUN_COUNT = "KEY_APP_RUN_COUNT";
    /// Scene history, kept in the engine's preferences store directly.
    static constexpr const char* KEY_CURRENT_SCENE = "CurrentScene";
    static constexpr const char* KEY_PREV_SCENE = "PrevScene";
    static constexpr const char* KEY_DRIFT_TYPE = "DriftType";
    static constexpr const char* KEY_TRACK_INDEX = "PLAYER_Track_Index";
    static constexpr const char* KEY_CAR_INDEX = "PLAYER_CAR_Index";
    static constexpr const char* KEY_PLAYER_HAS_CAR = "PLAYER_HAS_CAR";
    static constexpr const char* KEY_PROFILE_NAME = "KEY_PROFILE_NAME";
    static constexpr const char* KEY_PLAYER_MONEY = "KEY_PLAYER_MONEY";
    /// The profile's progress percentage, written at every screen change.
    static constexpr const char* KEY_GAME_PROGRESS = "KEY_GAME_PROGRESS";
    static constexpr const char* KEY_LOADING_INDEX = "KEY_LOADING_INDEX";
    static constexpr const char* KEY_CAMERA_LEVEL = "Camera_Level";
    static constexpr const char* KEY_STEERING_SENSITIVITY = "Steering_Sensitivity";
    static constexpr const char* KEY_CROWD_SOUND_STATE = "Crowd_Sound_State";
    /// Written by InitCameraProperty.
    static constexpr const char* KEY_REPLAY_CAM_FOV = "ReplayCamFov";
    /// Stored positions of the touch controls (3D vectors of the array store).
    static constexpr const char* KEY_EBREAK_BUTTON = "KEY_EBREAK_BUTTON";
    static constexpr const char* KEY_GASPEDAL_BUTTON = "KEY_GASPEDAL_BUTTON";
    static constexpr const char* KEY_GASPEDALREV_BUTTON = "KEY_GASPEDALREV_BUTTON";
    static constexpr const char* KEY_THROTTLEA_BUTTON = "KEY_THROTTLEA_BUTTON";
    static constexpr const char* KEY_THROTTLEB_BUTTON = "KEY_THROTTLEB_BUTTON";
    static constexpr const char* KEY_STEERING_BUTTON = "KEY_STEERING_BUTTON";
    /// Preferences key of the saved device id (GameUtil::GetSavedUDID), kept in the engine's
    /// store directly.
    static constexpr const char* UUID_KEY = "iAD_ID_MAJOR_MINOR";
    /// The saved device id's value that means no id is saved yet.
    static constexpr const char* DEFAULT_UUID = "12345678900987654321";
    /// Declared keys that nothing reads.
    static constexpr const char* KEY_APP_INSTALL = "AppInstallCount";
    static constexpr const char* KEY_CAREER_TOATL = "CareerTotal";
    static constexpr const char* KEY_TRACK_NAME = "TrackName";
    static constexpr const char* KEY_LOADED_TRACK = "LoadedTrack";
    static constexpr const char* KEY_UNLOCKED_TRACK = "UnlockedTrack";
    static constexpr const char* KEY_LAST_SELECTED_CAR = "LastSelectedCar";
    static constexpr const char* KEY_LAST_SELECTED_TRACK = "LastSelectedTrack";
    static constexpr const char* KEY_LAST_SELECTED_COLOR = "LastSelectedColor";
    static constexpr const char* KEY_UI_LAYOUT = "KEY_UI_LAYOUT";
    static constexpr const char* KEY_UI_OPACITY = "KEY_UI_OPACITY";
    static constexpr const char* KEY_UI_PLAYING_HAND = "KEY_UI_PLAYING_HAND";
    static constexpr const char* KEY_CAR_NAME = "CarName";
    static constexpr const char* KEY_DIFFICULTY_LEVEL = "Diff_Level";
    static constexpr const char* KEY_MUSIC_LIBRARY_USE = "Music_Library_use";
    static constexpr const char* KEY_MUSIC_VOLUME_LEVEL = "Music_Volume_Level";
    static constexpr const char* KEY_SFX_VOLUME_LEVEL = "SFX_Volume_Level";
    static constexpr const char* KEY_LEADER_BOARD_TYPE = "Leader_Board_Type";
    static constexpr const char* KEY_GAS_SOURCE = "Gas_Source";
    static constexpr const char* KEY_CAMERA_STABILIZER_STATE = "Camera_Stabilizer_State";
    static constexpr const char* KEY_GAME_QUALITY = "Game_Quality";
    static constexpr const char* KEY_USE_CHEAT = "CheatToUnlock";
    static constexpr const char* KEY_SHOW_TUTORIAL = "ShowTutorial";
    static constexpr const char* KEY_SHOW_CONGRATS = "ShowCongtas";
    static constexpr const char* KEY_BUNDEL_ID = "Current_Bundel";
    static constexpr const char* KEY_APP_VERSION = "App_Version";
    static constexpr const char* OSVERSION_KEY = "iAD_VERSION_MAJOR_MINOR";
    static constexpr const char* DEFAULT_OSVERSION = "";

    // ---- Share links (the makers' sharing page of each channel) ----
    static std::string FacebookAppURL();
    static std::string TwitterAppURL();
    static std::string EmailAppURL();

    // ---- Operations ----
    /// The one-time start-up of the process: forced language, physics-step ratio, core object,
    /// launch counter, screen record, GameManager::Initialize (the profile), language and speed
    /// unit, UI ratios, device class, UI layout family and template folders, never-sleep
    /// screen, sprite scale, quality settings and target frame rate. Call when the first scene
    /// starts (and from a race scene opened directly); only the first call does anything.
    static void InitGlobal();
    /// The game's device class of a raw profiler class; `largeOrTablet` (the device services
    /// report a large screen or a tablet) only matters for AndroidUltraDevice. Classes the
    /// game has no column for give UltraDevice.
    static eDeviceClassQvn DeviceClassOf(eDeviceClass raw, bool largeOrTablet);
    /// The member names of a device class and a UI layout family ("AndroidFastLargeDevice",
    /// "UIAndroidTablet"), as the start-up logs them; the number for any other value.
    static std::string DeviceClassName(eDeviceClassQvn value);
    static std::string UITypeName(UIType type);
    /// Fills the screen record from the current screen size.
    static void InitScreenResolutionsVariables();
    /// Recomputes WIDTH_RATIO from the current screen size; call after a screen-size change.
    static void RefreshScreenRatio();
    /// The resolution text of a UI layout family ("1280" for UIAndroidTablet); UIInvalid
    /// means the current GAME_UI. A non-empty s_hackTemplateName() replaces it; an unknown
    /// family gives "OTHER".
    static std::string GetResolutionText(UIType type = UIType::UIInvalid);
    /// The resources folder of a family's screen templates: "Prefabs/UI/" + resolution text + "/".
    static std::string GetTemplateBaseResourcePath(UIType type);
    /// The full resources name of one screen template: folder + baseName + "_" + resolution
    /// text + the settings' template language suffix (empty for every language).
    static std::string GetTemplateNameComplete(UIType type, const std::string& baseName);
    /// The scale of sprite sizes: 2 for UIIpadRetina, else 1.
    static float GetUIScale();
    /// GAMEPAD on a TV box or while a game controller is the active input, else TOUCH.
    static eUIInputMode GetInputMode();
    /// Selects a race-camera mode: stores REPLAY_CAM_FOV under KEY_REPLAY_CAM_FOV, sets
    /// CAMERA_MODE and, for Low, Hood, Normal and High, that mode's camera fields (any other
    /// value changes nothing more). Call when the race starts or the player switches cameras.
    static void InitCameraProperty(eCameraMode mode);
    /// Sets the camera fields of the replay view; CAMERA_MODE and CAMERA_MAX_DISTANCE keep their values.
    static void InitReplayCameraProperty();

    /// Restores every default (tests).
    static void ResetForTesting();
};
