/*
 * Prepares the game-wide values at launch and offers lookups based on them. InitGlobal does its
 * work once, in a fixed order: language, run count, screen sizes, device class, UI type and
 * ratios, template paths, then UI scale and quality settings; several steps read what an earlier
 * one stored. The results stay in static fields shared by the whole game, while the text values
 * live in function-local statics handed out by reference. The camera methods copy a set of numbers
 * into the shared CAMERA_ fields, and ResetForTesting puts the fields back so that a launch can
 * run again.
 */
#include "foundation/game/CONST.h"

#include "content/device/DEVICE.h"
#include "content/device/QUALITY_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/KEYS.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/plugin/VxCore.h"
#include "input/VxInput.h"
#include "services/plugins/VxBuildInfo.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/data/Screen.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/UiManager.h"

#include <array>
#include <limits>

namespace {

// Both the first value and the reset value of APP_PLATFORM, so the two can't drift apart.
constexpr const char* kDefaultAppPlatform = "android";

// Camera fields of one chase-camera mode, in the order of eCameraMode Low..High.
struct CameraProperty {
    float height;
    float dist;
    float smooth;
    float xFactor;
    float initFov;
    float maxFovOffset;
    float maxDistance;
};
// InitCameraProperty uses the mode's number as the index, so the rows must keep the order of the
// enum. A mode added without a row would leave the camera numbers unchanged.
constexpr std::array<CameraProperty, 4> kCameraProperties = {{
    {-3.4f, 0.78f, 20.0f, -12.94f, 53.0f, 20.0f, 8.4f},   // Low
    {4.4f, -0.2f, 2000.0f, -12.2f, 53.0f, 20.0f, 9.0f},   // Hood
    {-3.41f, 1.1f, 20.0f, -14.95f, 53.0f, 20.0f, 12.0f},  // Normal
    {-1.93f, 1.2f, 20.0f, -12.2f, 53.0f, 20.0f, 15.0f},   // High
}};

} // namespace

// Callers can change the text through the reference. A platform other than the default has to be
// set before InitGlobal, which picks the UI type and ratios by it. Being local to the function,
// the text is ready on first use, whatever the order in which other files' statics are built.
std::string& CONST::APP_PLATFORM() {
    static std::string value = kDefaultAppPlatform;
    return value;
}

// Holds the plain root folder until InitGlobal adds the resolution folder to it.
std::string& CONST::UI_TEMPLATE_BASE_RESOURCES_PATH() {
    static std::string value = UI_TEMPLATE_BASE_DEFAULT_RESOURCES_PATH;
    return value;
}

std::string& CONST::UI_TEMPLATE_BASE_STREAMING_PATH() {
    static std::string value;
    return value;
}

std::string& CONST::UI_TEMPLATE_BASE_LOCAL_PATH() {
    static std::string value;
    return value;
}

std::string& CONST::s_hackTemplateName() {
    static std::string value;
    return value;
}

std::string& CONST::TUTORIAL_LOADED_BY() {
    static std::string value;
    return value;
}

// Falls back to DEFAULT_VERSION when there is no build information or its version is empty, and
// logs a warning each time that happens.
std::string CONST::APP_VERSION() {
    const VxPlugin::VxBuildInfo* info = VxPlugin::VxBuildInfo::GetInfo();
    if (info == nullptr || info->gameVersion.empty()) {
        engine::Log::Warning(std::string("CONST: the build information has no game version; using ") +
                             DEFAULT_VERSION + ".");
        return DEFAULT_VERSION;
    }
    return info->gameVersion;
}

std::string CONST::FacebookAppURL() { return "https://drift-share.localhost/share/facebook"; }

std::string CONST::TwitterAppURL() { return "https://drift-share.localhost/share/twitter"; }

std::string CONST::EmailAppURL() { return "https://drift-share.localhost/share/email"; }

// Records the screen size and how it relates to the base size. Both sides must be above zero,
// since each is used as a divisor. With a base of 1280 x 760, a 1920 x 1080 screen gives
// WIDTH_FACTOR 1.5 and HEIGHT_FACTOR about 1.42. The modified width is 760 x 1920 / 1080, cut to
// 1351, and the modified height 1280 x 1080 / 1920 = 720: each is the side that keeps the screen's
// shape when the other has its base length.
void CONST::InitScreenResolutionsVariables() {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    SCREEN_RESOLUTION_WIDTH = width;
    SCREEN_RESOLUTION_HEIGHT = height;
    WIDTH_FACTOR = static_cast<float>(width) / BASE_WIDTH;
    HEIGHT_FACTOR = static_cast<float>(height) / BASE_HEIGHT;
    SCREEN_RESOLUTION_RATIO = static_cast<float>(width) / static_cast<float>(height);
    // Multiplying before dividing, in double, keeps a whole result whole: on a 321 x 2033
    // screen 760 x (321 / 2033) in float is just below 120 and would truncate to 119.
    MODIFIED_WIDTH_WITH_RATIO = static_cast<int>(static_cast<double>(BASE_HEIGHT) * width / height);
    MODIFIED_HEIGHT_WITH_RATIO = static_cast<int>(static_cast<double>(BASE_WIDTH) * height / width);
    SCREEN_WIDTH_DIFFERENCE_RATIO = static_cast<float>(MODIFIED_WIDTH_WITH_RATIO) / BASE_WIDTH;
    SCREEN_HEIGHT_DIFFERENCE_RATIO = static_cast<float>(MODIFIED_HEIGHT_WITH_RATIO) / BASE_HEIGHT;
}

void CONST::RefreshScreenRatio() {
    const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    WIDTH_RATIO = aspect / (BASE_WIDTH / BASE_HEIGHT);
}

// Gives the resolution part of template folders and names. UIInvalid stands for the current
// GAME_UI, and a text in s_hackTemplateName replaces the answer for every type.
std::string CONST::GetResolutionText(UIType type) {
    if (type == UIType::UIInvalid) type = GAME_UI;
    if (!s_hackTemplateName().empty()) return s_hackTemplateName();
    switch (type) {
    case UIType::UIIphone: return "480";
    case UIType::UIRetina: return "960";
    case UIType::UIIpad:
    case UIType::UIIpadRetina: return "1024";
    case UIType::UIAndroidClassic: return "827";
    case UIType::UIAndroidTablet:
    case UIType::UIMetro: return "1280";
    case UIType::UIIphone5: return "1136";
    // Reached by types without templates of their own here, such as UIIphone5Retina and UIOther,
    // and by UIInvalid when GAME_UI is itself UIInvalid.
    default: return "OTHER";
    }
}

// Starts from the default root rather than UI_TEMPLATE_BASE_RESOURCES_PATH(), which already ends
// in a resolution folder after launch. For UIMetro it adds "1280/".
std::string CONST::GetTemplateBaseResourcePath(UIType type) {
    return UI_TEMPLATE_BASE_DEFAULT_RESOURCES_PATH + GetResolutionText(type) + "/";
}

// For UIAndroidTablet and the base name "Menu" this gives the root folder, then "1280/Menu_1280",
// then the language suffix.
std::string CONST::GetTemplateNameComplete(UIType type, const std::string& baseName) {
    return GetTemplateBaseResourcePath(type) + baseName + "_" + GetResolutionText(type) +
           GAME_SETTINGS::TemplateLanguageSuffix();
}

// UIIpadRetina shares the "1024" templates with UIIpad, and the scale of 2 makes up the
// difference.
float CONST::GetUIScale() { return GAME_UI == UIType::UIIpadRetina ? 2.0f : 1.0f; }

// Television devices count as gamepad devices even with no active controller. Elsewhere the
// controllers are asked on each call, so the answer can change while the game runs.
CONST::eUIInputMode CONST::GetInputMode() {
    if (VxPlugin::VxEtcetera::IsAmazonTV() || VxPlugin::VxEtcetera::IsGoogleTV()) return eUIInputMode::GAMEPAD;
    return VxInput::AnyActiveController() ? eUIInputMode::GAMEPAD : eUIInputMode::TOUCH;
}

void CONST::InitCameraProperty(eCameraMode mode) {
    PlayerPrefsExt::SetInt(KEY_REPLAY_CAM_FOV, REPLAY_CAM_FOV);
    CAMERA_MODE = mode;
    const int index = static_cast<int>(mode);
    // A mode outside the table is still recorded in CAMERA_MODE, but the camera numbers keep their
    // former values.
    if (index < 0 || index >= static_cast<int>(kCameraProperties.size())) return;
    const CameraProperty& p = kCameraProperties[static_cast<std::size_t>(index)];
    CAMERA_HEIGHT = p.height;
    CAMERA_DIST = p.dist;
    CAMERA_SMOOTH = p.smooth;
    CAMERA_X_FACTOR = p.xFactor;
    CAMERA_INIT_FOV = p.initFov;
    CAMERA_MAX_FOV_OFFSET = p.maxFovOffset;
    CAMERA_MAX_DISTANCE = p.maxDistance;
}

// Overwrites the numbers of the race camera but leaves CAMERA_MODE and CAMERA_MAX_DISTANCE alone.
// Call InitCameraProperty(CAMERA_MODE) to get the race view back.
void CONST::InitReplayCameraProperty() {
    CAMERA_HEIGHT = -13.5f;
    CAMERA_DIST = 1.2f;
    CAMERA_SMOOTH = 25.0f;
    CAMERA_X_FACTOR = -6.08f;
    CAMERA_INIT_FOV = 53.0f;
    CAMERA_MAX_FOV_OFFSET = 20.0f;
}

std::string CONST::UITypeName(UIType type) {
    switch (type) {
    case UIType::UIInvalid: return "UIInvalid";
    case UIType::UIIphone: return "UIIphone";
    case UIType::UIRetina: return "UIRetina";
    case UIType::UIIpad: return "UIIpad";
    case UIType::UIIpadRetina: return "UIIpadRetina";
    case UIType::UIAndroidClassic: return "UIAndroidClassic";
    case UIType::UIAndroidTablet: return "UIAndroidTablet";
    case UIType::UIMetro: return "UIMetro";
    case UIType::UIIphone5: return "UIIphone5";
    case UIType::UIIphone5Retina: return "UIIphone5Retina";
    case UIType::UIOther: return "UIOther";
    }
    // A value that matches no case is given as its number, so a log line still shows it.
    return std::to_string(static_cast<int>(type));
}

std::string CONST::DeviceClassName(eDeviceClassQvn value) {
    static constexpr std::array<const char*, 19> kNames = {
        "None",
        "SlowDevice",
        "MediumDevice",
        "MediumDevice_Large",
        "FastDevice",
        "FastDevice_Large",
        "UltraDevice",
        "UltraDevice_Large",
        "AndroidSlowDevice",
        "AndroidSlowLargeDevice",
        "AndroidMediDevice",
        "AndroidMediLargeDevice",
        "AndroidFastDevice",
        "AndroidFastLargeDevice",
        "MetroDevice",
        "MetroRTDevice",
        "WP8HighDevice",
        "WP8LowDevice",
        "MacOSDevice",
    };
    // The names begin at the value -1, "None", so 1 is added to get the index: value 0 gives index
    // 1, "SlowDevice". The list must keep the order of the enum.
    const int index = static_cast<int>(value) + 1;
    if (index < 0 || index >= static_cast<int>(kNames.size())) return std::to_string(static_cast<int>(value));
    return kNames[static_cast<std::size_t>(index)];
}

// Maps the profiled device class to the smaller set that DEVICE_CLASS uses. Some classes share a
// result: the Android medium-high ones count as medium, and MetroUltra counts as MetroHigh does.
eDeviceClassQvn CONST::DeviceClassOf(eDeviceClass raw, bool largeOrTablet) {
    switch (raw) {
    case eDeviceClass::SlowDevice: return eDeviceClassQvn::SlowDevice;
    case eDeviceClass::MediumDevice: return eDeviceClassQvn::MediumDevice;
    case eDeviceClass::FastDevice: return eDeviceClassQvn::FastDevice;
    case eDeviceClass::FastDevice_Large: return eDeviceClassQvn::FastDevice_Large;
    case eDeviceClass::UltraDevice_Large: return eDeviceClassQvn::UltraDevice_Large;
    case eDeviceClass::AndroidSlowDevice: return eDeviceClassQvn::AndroidSlowDevice;
    case eDeviceClass::AndroidSlowLargeDevice: return eDeviceClassQvn::AndroidSlowLargeDevice;
    case eDeviceClass::AndroidMediumDevice:
    case eDeviceClass::AndroidMediumHighDevice: return eDeviceClassQvn::AndroidMediDevice;
    case eDeviceClass::AndroidMediumLargeDevice:
    case eDeviceClass::AndroidMediumHighLargeDevice: return eDeviceClassQvn::AndroidMediLargeDevice;
    case eDeviceClass::AndroidFastDevice: return eDeviceClassQvn::AndroidFastDevice;
    case eDeviceClass::AndroidFastLargeDevice: return eDeviceClassQvn::AndroidFastLargeDevice;
    // This class has no counterpart among the results, so it joins the fast ones, and the screen
    // decides between the normal and the large variant. The other classes ignore largeOrTablet.
    case eDeviceClass::AndroidUltraDevice:
        return largeOrTablet ? eDeviceClassQvn::AndroidFastLargeDevice : eDeviceClassQvn::AndroidFastDevice;
    case eDeviceClass::MetroMin: return eDeviceClassQvn::WP8LowDevice;
    case eDeviceClass::MetroLow: return eDeviceClassQvn::MetroRTDevice;
    case eDeviceClass::MetroMedium: return eDeviceClassQvn::WP8HighDevice;
    case eDeviceClass::MetroHigh:
    case eDeviceClass::MetroUltra: return eDeviceClassQvn::MetroDevice;
    // Takes UltraDevice itself and any class not listed above.
    default: return eDeviceClassQvn::UltraDevice;
    }
}

void CONST::InitGlobal() {
    if (isGlobalInit) return;
    // Set before the work, so a call made from within one of the steps below returns at once.
    isGlobalInit = true;

    // A forced language is saved first, so the language step further down reads it as the stored
    // choice.
    if (CHEATS::s_forcedLanguage != LanguageCode::N) {
        GAME_SETTINGS::SetLanguage(CHEATS::s_forcedLanguage);
        Language::SwitchLanguage(CHEATS::s_forcedLanguage);
    }

    // The ratio is 1 at a fixed step of 0.02 s; a step of 0.01 s gives 0.5.
    FIXED_UPDATE_RATIO = engine::Time::FixedDeltaTime() / 0.02f;

    VxCore::Instance().Create();

    // A count at the top of int (edited data) stays there instead of overflowing.
    const int savedRunCount = PlayerPrefsExt::GetInt(KEY_APP_RUN_COUNT, 0);
    APP_RUN_COUNT = savedRunCount < std::numeric_limits<int>::max() ? savedRunCount + 1 : savedRunCount;
    // The first launch finds no count, reads 0 and stores 1.
    PlayerPrefsExt::SetInt(KEY_APP_RUN_COUNT, APP_RUN_COUNT);

    InitScreenResolutionsVariables();
    engine::Screen::SizeChanged().Bind(&RefreshScreenRatio);

    GameManager::Instance().Initialize();

    // A stored language is applied. N means that none is stored yet: the current language is then
    // saved, together with the unit type that GAME_SETTINGS derives for it.
    if (GAME_SETTINGS::Language() != LanguageCode::N) {
        Language::SwitchLanguage(GAME_SETTINGS::Language());
    } else {
        GAME_SETTINGS::SetLanguage(Language::CurrentLanguage());
        GAME_SETTINGS::SetUnitType(GAME_SETTINGS::GetUnitTypeLanguage());
    }

    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // The two platform branches below replace WIDTH_RATIO and HEIGHT_RATIO, so these values last
    // only on an unknown platform. DELTA_RATIO is not set again.
    WIDTH_RATIO = static_cast<float>(width) / BASE_WIDTH;
    HEIGHT_RATIO = static_cast<float>(height) / BASE_HEIGHT;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    DELTA_RATIO = aspect / (BASE_WIDTH / BASE_HEIGHT);

    DEVICE::ProfileDevice();
    const bool largeOrTablet = DEVICE::IsLarge() || DEVICE::IsTablet();
    // Has to be set before the quality step near the end, because the quality tables are chosen by
    // this class.
    DEVICE_CLASS = DeviceClassOf(DEVICE::DEVICE_CLASS, largeOrTablet);

    const std::string& platform = APP_PLATFORM();
    if (platform == "android" || platform == "amazon") {
        // Compares the screen's shape with 1280 x 760: 1920 x 1080 gives 1.778 / 1.684, about
        // 1.056. The phone figure next to it is logged and not used further.
        const float tabletRatio = aspect / (1280.0f / 760.0f);
        engine::Log::Info("tabletDt: " + engine::FormatFloat(tabletRatio) +
                          " phoneDt: " + engine::FormatFloat(aspect / 1.7229167f));
        GAME_UI = UIType::UIAndroidTablet;
        UI_LOADER_TYPE = UI_LOADER_TYPE_1280;
        if (PIXEL_PERFECT) {
            WIDTH_RATIO = static_cast<float>(width) / BASE_WIDTH;
            HEIGHT_RATIO = static_cast<float>(height) / BASE_HEIGHT;
        } else {
            // The height counts as the fixed side, so the whole difference in shape goes into the
            // width.
            WIDTH_RATIO = tabletRatio;
            HEIGHT_RATIO = 1.0f;
        }
    } else if (platform == "metro" || platform == "windows" || platform == "wp8") {
        GAME_UI = UIType::UIMetro;
        UI_LOADER_TYPE = UI_LOADER_TYPE_1280;
        if (PIXEL_PERFECT) {
            WIDTH_RATIO = static_cast<float>(width) / 1280.0f;
            HEIGHT_RATIO = static_cast<float>(height) / 760.0f;
        } else {
            // 1.6842105 is 1280 / 760, the same shape the tablet ratio is measured against.
            WIDTH_RATIO = aspect / 1.6842105f;
            HEIGHT_RATIO = 1.0f;
        }
    } else {
        // The launch goes on with the UI type, loader type and ratios set so far.
        engine::Log::Error("APP_PLATFORM NOT IMPLEMENTED!");
    }

    // Every platform loads its templates from the "android/" folder.
    const std::string res = GetResolutionText(UIType::UIInvalid);
    const std::string streaming = engine::Application::StreamingAssetsPath();
    // The same folder as the local path below, written as a file URL.
    UI_TEMPLATE_BASE_STREAMING_PATH() = "file://" + streaming + "/android/" + res + "/";
    UI_TEMPLATE_BASE_LOCAL_PATH() = streaming + "/android/" + res + "/";
    // Added to the existing text, so a second run without a reset would double the folder, as in
    // "1280/1280/". The isGlobalInit check at the top prevents that.
    UI_TEMPLATE_BASE_RESOURCES_PATH() += res + "/";

    engine::Log::Info(" GAME_UI = " + UITypeName(GAME_UI) + " Screen.width = " + std::to_string(width) +
                      " Screen.height = " + std::to_string(height) +
                      " DEVICE_CLASS: " + DeviceClassName(DEVICE_CLASS));

    // Keeps the screen from switching itself off while there is no touch input.
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);

    engine::UiManager* ui = engine::UiManager::Instance();
    // GetUIScale reads GAME_UI, so this has to come after the platform branches.
    ui->SetGlobalWidthScale(GetUIScale());
    ui->SetGlobalHeightScale(GetUIScale());

    QUALITY_SPECS::InitGlobalQualitySpecs();
    // The frame rate is asked for once the quality specifications have been set up.
    engine::Time::SetTargetFrameRate(QUALITY_SPECS::GameFPS());
}

// Puts the fields back by hand, so a new field with a default needs a line here too. It resets
// fields only: saved preferences and the engine settings made by InitGlobal remain.
void CONST::ResetForTesting() {
    // Launch and screen.
    isGlobalInit = false;
    APP_RUN_COUNT = 0;
    APP_PLATFORM() = kDefaultAppPlatform;
    PIXEL_PERFECT = false;
    BASE_WIDTH = 1280.0f;
    BASE_HEIGHT = 760.0f;
    FIXED_UPDATE_RATIO = 1.0f;
    WIDTH_RATIO = 1.0f;
    HEIGHT_RATIO = 1.0f;
    DELTA_RATIO = 1.0f;
    GAME_UI = UIType::UIRetina;
    UI_LOADER_TYPE = eUIResourceLoader::None;
    UI_LOADER_TYPE_480 = eUIResourceLoader::ResourcesDirectory;
    UI_LOADER_TYPE_960 = eUIResourceLoader::ResourcesDirectory;
    UI_LOADER_TYPE_1136 = eUIResourceLoader::ResourcesDirectory;
    UI_LOADER_TYPE_1024 = eUIResourceLoader::ResourcesDirectory;
    UI_LOADER_TYPE_2048 = eUIResourceLoader::ResourcesDirectory;
    UI_LOADER_TYPE_1280 = eUIResourceLoader::ResourcesDirectory;
    // Drops the resolution folder that InitGlobal added, so the next launch starts again from the
    // plain root.
    UI_TEMPLATE_BASE_RESOURCES_PATH() = UI_TEMPLATE_BASE_DEFAULT_RESOURCES_PATH;
    UI_TEMPLATE_BASE_STREAMING_PATH().clear();
    UI_TEMPLATE_BASE_LOCAL_PATH().clear();
    s_hackTemplateName().clear();
    DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    UI_Y_OFFSET = 0;
    IS_IPAD = false;
    SHORT_SWIPE_LEN = 15.0f;

    // Screen record.
    SCREEN_RESOLUTION_WIDTH = 0;
    SCREEN_RESOLUTION_HEIGHT = 0;
    WIDTH_FACTOR = 0.0f;
    HEIGHT_FACTOR = 0.0f;
    SCREEN_RESOLUTION_RATIO = 0.0f;
    MODIFIED_WIDTH_WITH_RATIO = 0;
    MODIFIED_HEIGHT_WITH_RATIO = 0;
    SCREEN_WIDTH_DIFFERENCE_RATIO = 0.0f;
    SCREEN_HEIGHT_DIFFERENCE_RATIO = 0.0f;

    // Time-outs and service parameters.
    LB_TIME_OUT = 60.0f;
    LOCAL_MM_TIME_OUT = 20.0f;
    ONLINE_MM_TIME_OUT = 20.0f;
    IMAGE_UPLOAD_TIME = 60.0f;
    SHOW_POP_UP_AFTER = 8;
    SESSION_MODE = GameKitSessionMode::Server;
    CROWD_ANIM_RATE = 0.2f;

    // Race session.
    CAR_TYPE = eCarType::car_mizuchi_srz;
    CAR_STAGE = eCarStage::stage_default;
    AICAR_TYPE = eCarType::car_mizuchi_srz;
    AICAR_STAGE = eCarStage::stage_default;
    TRACK_TYPE = eTrack::japan1;
    MM_TYPE = eMMType::local;
    TUTORIAL_CAR = eCarType::car_combusta_ls;
    TUTORIAL_LOADED_BY().clear();
    AI_HAS_COSTUME = false;
    AI_CAR_COSTUME = CarCostume{};
    RACE_TIME = 300.0f;
    BRONZE_CUP_PTS = 50000;
    SILVER_CUP_PTS = 75000;
    GOLDEN_CUP_PTS = 100000;
    HAS_HEADLIGHTS = true;

    // Race camera.
    CAMERA_MODE = eCameraMode::Normal;
    // These starting numbers are not the Normal row of the preset table, although the mode is
    // Normal; that row takes effect when InitCameraProperty is called.
    CAMERA_HEIGHT = -5.0f;
    CAMERA_DIST = 13.0f;
    CAMERA_SMOOTH = 20.0f;
    CAMERA_X_FACTOR = -13.0f;
    CAMERA_INIT_FOV = 53.0f;
    CAMERA_MAX_FOV_OFFSET = 20.0f;
    CAMERA_MAX_DISTANCE = 0.0f;
    REPLAY_CAM_FOV = 15;
    MAX_CAMERA_TILT = 70.0f;
    CAMERA_TILT_SMOOTH = 0.3f;
    CAMERA_STEER_SMOOTH = 0.3f;
    CAR_MAX_POSSIBLE_SPEED = 100.0f;

    // Car and drift defaults.
    TURN_SPEED = 0.18f;
    WHEEL_GRIP = 0.6f;
    DRIVE_RATIO = 5.0f;
    HAND_BRAKE = 0.0f;
    MAX_TORQUE = 110;
    TORQUE_MULTI_1 = 0.0f;
    TORQUE_MULTI_2 = 0.0f;
    TORQUE_ADD_1 = 0.0f;
    SHIFT_DOWN_RPM = 2500;
    SHIFT_UP_RPM = 4500;
    TOP_SPEED = 9000.0f;
    ACCELERATION = 0.1f;
    STEERING_FACTOR = 1.0f;
    STEERING_MIN = 4.0f;
    STEERING_MAX = 9.0f;
    STEERING_WHEEL_FACTOR = 1.0f;
    TILT_FACTOR = 1.0f;
    MAX_SUSPENSION_SIDE = 0.7f;
    STIFFNESS_SIDE = 0.5f;
    USE_WHEEL_COLLIDERS = true;
    OFFTRACK_DELAY = 2.0f;
    LOWPOINTLOST_DELAY = 0.5f;
    POINTLOST_DELAY = 2.0f;
    COMBO_SOUND_PLAY_PROBABILITY = 0.5f;
    COMBO_SOUND_THES = 3500;
}

// The guard secrets are settings (Resources/Settings/GameKeys.json) with built-in defaults.
const std::string& CONST::CASH_SECRET_KEY() { return KEYS::Settings().CASH_SECRET_KEY; }
const std::string& CONST::UNLOCK_SECRET_KEY() { return KEYS::Settings().UNLOCK_SECRET_KEY; }
