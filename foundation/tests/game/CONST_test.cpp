/*
 * Checks the process-wide settings in CONST: their defaults and reset, the stored key texts, and
 * the functions that derive names, camera values, screen figures and device classes from them. A
 * table of fields drives the default and reset check, and a global test environment records the
 * starting values before any fixture can reset them. The fixture resets CONST before and after
 * each test, because the tests write to the same globals. Most other tests walk a table of cases.
 */
#include "foundation/game/CONST.h"
#include "services/tests/device/EtceteraStandIn.h"

#include "foundation/tests/store/StoreTestFolder.h"

#include "foundation/store/PlayerPrefsExt.h"
#include "services/plugins/VxBuildInfo.h"
#include "services/device/VxEtcetera.h"

#include "engine/bridge/AndroidJavaObject.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/data/Application.h"
#include "engine/data/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using engine::LogLevel;
using eUIInputMode = CONST::eUIInputMode;

// One field's value in a comparable form: enums as their number, floats widened exactly.
using Value = std::variant<bool, std::int64_t, double, std::string>;

// bool is tested first because it also counts as an integral type and would otherwise be stored as
// a number. Two Values are equal only when they hold the same alternative, so a documented default
// must be of the field's own kind: a plain 0 for a float field would never match. The f suffix
// matters as well, since 0.2f widened to double is not 0.2.
template <typename T> Value V(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return value;
    else if constexpr (std::is_enum_v<T>) return static_cast<std::int64_t>(value);
    else if constexpr (std::is_integral_v<T>) return static_cast<std::int64_t>(value);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(value);
    else if constexpr (std::is_same_v<T, CarCostume>) return value.ToString();
    else return std::string(value);
}

// A value that differs from `value`, to scribble over a field before a reset.
template <typename T> T Differing(const T& value) {
    // bool needs its own branch ahead of the arithmetic one: true + 7 converts back to true and
    // would change nothing. An enum moves to the next number, which need not have a name. The
    // costume is a fixed one that differs from the all-zero default.
    if constexpr (std::is_same_v<T, bool>) return !value;
    else if constexpr (std::is_enum_v<T>) return static_cast<T>(static_cast<int>(value) + 1);
    else if constexpr (std::is_arithmetic_v<T>) return static_cast<T>(value + 7);
    else if constexpr (std::is_same_v<T, CarCostume>) return CarCostume{1, 2, 3, 4, 5, 6};
    else return value + "-changed";
}

// One row of the table. read and scribble reach the global each time they are called, while
// documented is fixed when the table is built.
struct Field {
    const char* name;
    std::function<Value()> read;
    Value documented;
    std::function<void()> scribble;
};

// The name is used twice, as text for failure messages and as the member of CONST. The lambdas
// capture nothing because the member is static. A default with commas in braces, such as the
// costume's, must stand in parentheses, or the preprocessor would split it into several arguments.
#define DRIFT_FIELD(name, documented) \
    Field { #name, [] { return V(CONST::name); }, V(documented), [] { CONST::name = Differing(CONST::name); } }
// For texts that CONST hands out through a function: scribble assigns to the call's result. The
// default is made a std::string first, so that both sides are compared as text.
#define DRIFT_TEXT_FIELD(name, documented) \
    Field { #name, [] { return V(CONST::name()); }, V(std::string(documented)), [] { CONST::name() = Differing(CONST::name()); } }

// Every run-time global of CONST with its documented default.
const std::vector<Field>& Fields() {
    // Built once, on the first call, and not changed afterwards. A new run-time global needs a row
    // here to be covered by the default and reset test.
    static const std::vector<Field> fields = {
        // Launch and screen.
        DRIFT_FIELD(isGlobalInit, false),
        DRIFT_FIELD(APP_RUN_COUNT, 0),
        DRIFT_TEXT_FIELD(APP_PLATFORM, "android"),
        DRIFT_FIELD(PIXEL_PERFECT, false),
        DRIFT_FIELD(BASE_WIDTH, 1280.0f),
        DRIFT_FIELD(BASE_HEIGHT, 760.0f),
        DRIFT_FIELD(FIXED_UPDATE_RATIO, 1.0f),
        DRIFT_FIELD(WIDTH_RATIO, 1.0f),
        DRIFT_FIELD(HEIGHT_RATIO, 1.0f),
        DRIFT_FIELD(DELTA_RATIO, 1.0f),
        DRIFT_FIELD(GAME_UI, UIType::UIRetina),
        DRIFT_FIELD(UI_LOADER_TYPE, eUIResourceLoader::None),
        DRIFT_FIELD(UI_LOADER_TYPE_480, eUIResourceLoader::ResourcesDirectory),
        DRIFT_FIELD(UI_LOADER_TYPE_960, eUIResourceLoader::ResourcesDirectory),
        DRIFT_FIELD(UI_LOADER_TYPE_1136, eUIResourceLoader::ResourcesDirectory),
        DRIFT_FIELD(UI_LOADER_TYPE_1024, eUIResourceLoader::ResourcesDirectory),
        DRIFT_FIELD(UI_LOADER_TYPE_2048, eUIResourceLoader::ResourcesDirectory),
        DRIFT_FIELD(UI_LOADER_TYPE_1280, eUIResourceLoader::ResourcesDirectory),
        DRIFT_TEXT_FIELD(UI_TEMPLATE_BASE_RESOURCES_PATH, "Prefabs/UI/"),
        DRIFT_TEXT_FIELD(UI_TEMPLATE_BASE_STREAMING_PATH, ""),
        DRIFT_TEXT_FIELD(UI_TEMPLATE_BASE_LOCAL_PATH, ""),
        DRIFT_TEXT_FIELD(s_hackTemplateName, ""),
        DRIFT_FIELD(DEVICE_CLASS, eDeviceClassQvn::SlowDevice),
        DRIFT_FIELD(UI_Y_OFFSET, 0),
        DRIFT_FIELD(IS_IPAD, false),
        DRIFT_FIELD(SHORT_SWIPE_LEN, 15.0f),
        // Screen record.
        DRIFT_FIELD(SCREEN_RESOLUTION_WIDTH, 0),
        DRIFT_FIELD(SCREEN_RESOLUTION_HEIGHT, 0),
        DRIFT_FIELD(WIDTH_FACTOR, 0.0f),
        DRIFT_FIELD(HEIGHT_FACTOR, 0.0f),
        DRIFT_FIELD(SCREEN_RESOLUTION_RATIO, 0.0f),
        DRIFT_FIELD(MODIFIED_WIDTH_WITH_RATIO, 0),
        DRIFT_FIELD(MODIFIED_HEIGHT_WITH_RATIO, 0),
        DRIFT_FIELD(SCREEN_WIDTH_DIFFERENCE_RATIO, 0.0f),
        DRIFT_FIELD(SCREEN_HEIGHT_DIFFERENCE_RATIO, 0.0f),
        // Time-outs and service parameters.
        DRIFT_FIELD(LB_TIME_OUT, 60.0f),
        DRIFT_FIELD(LOCAL_MM_TIME_OUT, 20.0f),
        DRIFT_FIELD(ONLINE_MM_TIME_OUT, 20.0f),
        DRIFT_FIELD(IMAGE_UPLOAD_TIME, 60.0f),
        DRIFT_FIELD(SHOW_POP_UP_AFTER, 8),
        DRIFT_FIELD(SESSION_MODE, GameKitSessionMode::Server),
        DRIFT_FIELD(CROWD_ANIM_RATE, 0.2f),
        // Race session.
        DRIFT_FIELD(CAR_TYPE, eCarType::car_mizuchi_srz),
        DRIFT_FIELD(CAR_STAGE, eCarStage::stage_default),
        DRIFT_FIELD(AICAR_TYPE, eCarType::car_mizuchi_srz),
        DRIFT_FIELD(AICAR_STAGE, eCarStage::stage_default),
        DRIFT_FIELD(TRACK_TYPE, eTrack::japan1),
        DRIFT_FIELD(MM_TYPE, eMMType::local),
        DRIFT_FIELD(TUTORIAL_CAR, eCarType::car_combusta_ls),
        DRIFT_TEXT_FIELD(TUTORIAL_LOADED_BY, ""),
        DRIFT_FIELD(AI_HAS_COSTUME, false),
        DRIFT_FIELD(AI_CAR_COSTUME, (CarCostume{0, 0, 0, 0, 0, 0})),
        DRIFT_FIELD(RACE_TIME, 300.0f),
        DRIFT_FIELD(BRONZE_CUP_PTS, 50000),
        DRIFT_FIELD(SILVER_CUP_PTS, 75000),
        DRIFT_FIELD(GOLDEN_CUP_PTS, 100000),
        DRIFT_FIELD(HAS_HEADLIGHTS, true),
        // Race camera.
        DRIFT_FIELD(CAMERA_MODE, eCameraMode::Normal),
        DRIFT_FIELD(CAMERA_HEIGHT, -5.0f),
        DRIFT_FIELD(CAMERA_DIST, 13.0f),
        DRIFT_FIELD(CAMERA_SMOOTH, 20.0f),
        DRIFT_FIELD(CAMERA_X_FACTOR, -13.0f),
        DRIFT_FIELD(CAMERA_INIT_FOV, 53.0f),
        DRIFT_FIELD(CAMERA_MAX_FOV_OFFSET, 20.0f),
        DRIFT_FIELD(CAMERA_MAX_DISTANCE, 0.0f),
        DRIFT_FIELD(REPLAY_CAM_FOV, 15),
        DRIFT_FIELD(MAX_CAMERA_TILT, 70.0f),
        DRIFT_FIELD(CAMERA_TILT_SMOOTH, 0.3f),
        DRIFT_FIELD(CAMERA_STEER_SMOOTH, 0.3f),
        DRIFT_FIELD(CAR_MAX_POSSIBLE_SPEED, 100.0f),
        // Car and drift defaults.
        DRIFT_FIELD(TURN_SPEED, 0.18f),
        DRIFT_FIELD(WHEEL_GRIP, 0.6f),
        DRIFT_FIELD(DRIVE_RATIO, 5.0f),
        DRIFT_FIELD(HAND_BRAKE, 0.0f),
        DRIFT_FIELD(MAX_TORQUE, 110),
        DRIFT_FIELD(SHIFT_DOWN_RPM, 2500),
        DRIFT_FIELD(SHIFT_UP_RPM, 4500),
        DRIFT_FIELD(TOP_SPEED, 9000.0f),
        DRIFT_FIELD(ACCELERATION, 0.1f),
        DRIFT_FIELD(STEERING_FACTOR, 1.0f),
        DRIFT_FIELD(STEERING_MIN, 4.0f),
        DRIFT_FIELD(STEERING_MAX, 9.0f),
        DRIFT_FIELD(STEERING_WHEEL_FACTOR, 1.0f),
        DRIFT_FIELD(TILT_FACTOR, 1.0f),
        DRIFT_FIELD(MAX_SUSPENSION_SIDE, 0.7f),
        DRIFT_FIELD(STIFFNESS_SIDE, 0.5f),
        DRIFT_FIELD(USE_WHEEL_COLLIDERS, true),
        DRIFT_FIELD(OFFTRACK_DELAY, 2.0f),
        DRIFT_FIELD(LOWPOINTLOST_DELAY, 0.5f),
        DRIFT_FIELD(POINTLOST_DELAY, 2.0f),
        DRIFT_FIELD(COMBO_SOUND_PLAY_PROBABILITY, 0.5f),
        DRIFT_FIELD(COMBO_SOUND_THES, 3500),
    };
    return fields;
}

#undef DRIFT_FIELD
#undef DRIFT_TEXT_FIELD

// Keeps the order of Fields(), so that a value and its row can be paired by index.
std::vector<Value> ReadAll() {
    std::vector<Value> values;
    for (const Field& f : Fields()) values.push_back(f.read());
    return values;
}

// The globals as the process starts, before any test has touched them.
std::vector<Value>& StartValues() {
    // A local static is created on first use, so it does not depend on the order in which the
    // program's globals are initialised.
    static std::vector<Value> values;
    return values;
}

// GoogleTest runs the SetUp of a global environment before the first test. That is early enough to
// see the real starting values; once a fixture has run, ResetForTesting would have covered up a
// wrong initial value.
class StartValuesSnapshot : public ::testing::Environment {
public:
    void SetUp() override { StartValues() = ReadAll(); }
};
// Registered while globals are being initialised, before the tests run. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const ::testing::Environment* const kSnapshot = ::testing::AddGlobalTestEnvironment(new StartValuesSnapshot);

std::string Describe(const Value& value) {
    return std::visit(
        [](const auto& v) {
            // Texts are put in quotes so that an empty one still shows in a failure message.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return "\"" + v + "\"";
            else return ::testing::PrintToString(v);
        },
        value);
}

class CONSTTest : public storetest::StoreTestFolder {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so both resets of CONST happen
        // while its test folder is in use.
        StoreTestFolder::SetUp();
        CONST::ResetForTesting();
    }
    // Undoes what single tests leave behind in process-wide state: the screen size, the device
    // chosen for the input mode test and the replaced build information. Without this, the result
    // of a test could depend on which ones ran before it.
    void TearDown() override {
        CONST::ResetForTesting();
        engine::Screen::ResetForTesting();
        engine::JavaBridge::Unregister(VxPlugin::VxEtcetera::c_javaClassName);
        engine::Application::ResetForTesting();
        VxPlugin::VxEtcetera::ResetForTesting();
        VxPlugin::VxBuildInfo::SetInfoForTesting(nullptr);
        StoreTestFolder::TearDown();
    }


    // The seven camera globals as one value, so that a test can compare them in a single check.
    // Floats are compared exactly, and the stream operator lets GoogleTest print both sides when
    // they differ.
    struct Camera {
        float height, dist, smooth, xFactor, initFov, maxFovOffset, maxDistance;
        friend bool operator==(const Camera&, const Camera&) = default;
        friend std::ostream& operator<<(std::ostream& os, const Camera& c) {
            return os << "{" << c.height << ", " << c.dist << ", " << c.smooth << ", " << c.xFactor << ", "
                      << c.initFov << ", " << c.maxFovOffset << ", " << c.maxDistance << "}";
        }
    };
    static Camera CurrentCamera() {
        // Filled by position, so the order here must match the members of Camera. Swapping two
        // floats would compile without complaint.
        return {CONST::CAMERA_HEIGHT,   CONST::CAMERA_DIST,           CONST::CAMERA_SMOOTH,      CONST::CAMERA_X_FACTOR,
                CONST::CAMERA_INIT_FOV, CONST::CAMERA_MAX_FOV_OFFSET, CONST::CAMERA_MAX_DISTANCE};
    }
};

TEST_F(CONSTTest, GlobalsStartAtTheDocumentedDefaultsAndResetRestoresThem) {
    // An ASSERT, because the loop below uses the same index for both lists and would read past the
    // end if the snapshot were shorter.
    ASSERT_EQ(StartValues().size(), Fields().size());
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        const Field& f = Fields()[i];
        EXPECT_EQ(StartValues()[i], f.documented)
            << f.name << " starts at " << Describe(StartValues()[i]) << ", documented " << Describe(f.documented);
    }

    // All fields are changed before the single reset, so one reset has to restore the whole table
    // at once.
    for (const Field& f : Fields()) f.scribble();
    // Proves that the scribbling worked. A field that kept its default would pass the check after
    // the reset even if the reset left it out.
    for (const Field& f : Fields()) EXPECT_NE(f.read(), f.documented) << f.name << " was not changed by the test";
    CONST::ResetForTesting();
    for (const Field& f : Fields())
        EXPECT_EQ(f.read(), f.documented) << f.name << " resets to " << Describe(f.read());
}

// Saved data is found again only under exactly the same key, so these texts are fixed letter by
// letter, including spellings such as "ShowCongtas" and "Current_Bundel". Changing one would cut
// players off from the value stored under it.
TEST_F(CONSTTest, KeyAndNameTextsAreTheStoredOnes) {
    struct Case {
        const char* actual;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {CONST::KEY_APP_RUN_COUNT, "KEY_APP_RUN_COUNT"},
        {CONST::KEY_CURRENT_SCENE, "CurrentScene"},
        {CONST::KEY_PREV_SCENE, "PrevScene"},
        {CONST::KEY_DRIFT_TYPE, "DriftType"},
        {CONST::KEY_TRACK_INDEX, "PLAYER_Track_Index"},
        {CONST::KEY_CAR_INDEX, "PLAYER_CAR_Index"},
        {CONST::KEY_PLAYER_HAS_CAR, "PLAYER_HAS_CAR"},
        {CONST::KEY_PROFILE_NAME, "KEY_PROFILE_NAME"},
        {CONST::KEY_PLAYER_MONEY, "KEY_PLAYER_MONEY"},
        {CONST::KEY_GAME_PROGRESS, "KEY_GAME_PROGRESS"},
        {CONST::KEY_LOADING_INDEX, "KEY_LOADING_INDEX"},
        {CONST::KEY_CAMERA_LEVEL, "Camera_Level"},
        {CONST::KEY_STEERING_SENSITIVITY, "Steering_Sensitivity"},
        {CONST::KEY_CROWD_SOUND_STATE, "Crowd_Sound_State"},
        {CONST::KEY_REPLAY_CAM_FOV, "ReplayCamFov"},
        {CONST::KEY_EBREAK_BUTTON, "KEY_EBREAK_BUTTON"},
        {CONST::KEY_GASPEDAL_BUTTON, "KEY_GASPEDAL_BUTTON"},
        {CONST::KEY_GASPEDALREV_BUTTON, "KEY_GASPEDALREV_BUTTON"},
        {CONST::KEY_THROTTLEA_BUTTON, "KEY_THROTTLEA_BUTTON"},
        {CONST::KEY_THROTTLEB_BUTTON, "KEY_THROTTLEB_BUTTON"},
        {CONST::KEY_STEERING_BUTTON, "KEY_STEERING_BUTTON"},
        {CONST::UUID_KEY, "iAD_ID_MAJOR_MINOR"},
        {CONST::DEFAULT_UUID, "12345678900987654321"},
        {CONST::KEY_APP_INSTALL, "AppInstallCount"},
        {CONST::KEY_CAREER_TOATL, "CareerTotal"},
        {CONST::KEY_TRACK_NAME, "TrackName"},
        {CONST::KEY_LOADED_TRACK, "LoadedTrack"},
        {CONST::KEY_UNLOCKED_TRACK, "UnlockedTrack"},
        {CONST::KEY_LAST_SELECTED_CAR, "LastSelectedCar"},
        {CONST::KEY_LAST_SELECTED_TRACK, "LastSelectedTrack"},
        {CONST::KEY_LAST_SELECTED_COLOR, "LastSelectedColor"},
        {CONST::KEY_UI_LAYOUT, "KEY_UI_LAYOUT"},
        {CONST::KEY_UI_OPACITY, "KEY_UI_OPACITY"},
        {CONST::KEY_UI_PLAYING_HAND, "KEY_UI_PLAYING_HAND"},
        {CONST::KEY_CAR_NAME, "CarName"},
        {CONST::KEY_DIFFICULTY_LEVEL, "Diff_Level"},
        {CONST::KEY_MUSIC_LIBRARY_USE, "Music_Library_use"},
        {CONST::KEY_MUSIC_VOLUME_LEVEL, "Music_Volume_Level"},
        {CONST::KEY_SFX_VOLUME_LEVEL, "SFX_Volume_Level"},
        {CONST::KEY_LEADER_BOARD_TYPE, "Leader_Board_Type"},
        {CONST::KEY_GAS_SOURCE, "Gas_Source"},
        {CONST::KEY_CAMERA_STABILIZER_STATE, "Camera_Stabilizer_State"},
        {CONST::KEY_GAME_QUALITY, "Game_Quality"},
        {CONST::KEY_USE_CHEAT, "CheatToUnlock"},
        {CONST::KEY_SHOW_TUTORIAL, "ShowTutorial"},
        {CONST::KEY_SHOW_CONGRATS, "ShowCongtas"},
        {CONST::KEY_BUNDEL_ID, "Current_Bundel"},
        {CONST::KEY_APP_VERSION, "App_Version"},
        {CONST::OSVERSION_KEY, "iAD_VERSION_MAJOR_MINOR"},
        {CONST::DEFAULT_OSVERSION, ""},
        {CONST::MAIN_MENU, "main_menu"},
        {CONST::INTRO_LOADING, "introloading"},
        {CONST::DUMMY_SCENE, "dummy_loader"},
        {CONST::DRIFT_TYPE1, "CAREER"},
        {CONST::DRIFT_TYPE2, "PRACTICE"},
        {CONST::DEFAULT_DRIFT_TYPE, "CAREER"},
        {CONST::UI_TEMPLATE_BASE_DEFAULT_RESOURCES_PATH, "Prefabs/UI/"},
        {CONST::DEFAULT_VERSION, "1.0"},
    };
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    for (const Case& c : cases) EXPECT_STREQ(c.actual, c.expected);

    // The guard secrets may take any value, but only of these lengths.
    EXPECT_EQ(CONST::CASH_SECRET_KEY().size(), 20u);
    EXPECT_EQ(CONST::UNLOCK_SECRET_KEY().size(), 22u);
    EXPECT_EQ(CONST::MAX_CASH_LIMIT, 9999999);
}

TEST_F(CONSTTest, ResolutionTextFollowsTheLayoutFamily) {
    struct Case {
        UIType type;
        const char* text;
    };
    // Several families share a text: both iPad types give "1024", and the Android tablet and Metro
    // give "1280". UIIphone5Retina has none of its own and gives "OTHER", as does the number 42,
    // which stands for an unknown type.
    const std::vector<Case> cases = {
        {UIType::UIIphone, "480"},         {UIType::UIRetina, "960"},
        {UIType::UIIpad, "1024"},          {UIType::UIIpadRetina, "1024"},
        {UIType::UIAndroidClassic, "827"}, {UIType::UIAndroidTablet, "1280"},
        {UIType::UIMetro, "1280"},         {UIType::UIIphone5, "1136"},
        {UIType::UIIphone5Retina, "OTHER"}, {UIType::UIOther, "OTHER"},
        {static_cast<UIType>(42), "OTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // GAME_UI still holds the default or the previous row's family here, so this also shows
        // that an explicit type wins over the current one.
        EXPECT_EQ(CONST::GetResolutionText(c.type), c.text);
        // UIInvalid stands for the current family.
        CONST::GAME_UI = c.type;
        EXPECT_EQ(CONST::GetResolutionText(UIType::UIInvalid), c.text);
        EXPECT_EQ(CONST::GetResolutionText(), c.text);
    }
    CONST::GAME_UI = UIType::UIInvalid;
    // UIInvalid as the current family leaves nothing to look up, and the answer is "OTHER".
    EXPECT_EQ(CONST::GetResolutionText(), "OTHER");
}

TEST_F(CONSTTest, TemplateNamesCarryTheResolutionTextTwice) {
    EXPECT_EQ(CONST::GetTemplateBaseResourcePath(UIType::UIAndroidTablet), "Prefabs/UI/1280/");
    // The text is used once as folder and once as suffix: "Prefabs/UI/" + "1280" + "/" +
    // "MAIN_MENU" + "_" + "1280".
    EXPECT_EQ(CONST::GetTemplateNameComplete(UIType::UIAndroidTablet, "MAIN_MENU"), "Prefabs/UI/1280/MAIN_MENU_1280");
    EXPECT_EQ(CONST::GetTemplateNameComplete(UIType::UIRetina, "POPUPS"), "Prefabs/UI/960/POPUPS_960");
    CONST::GAME_UI = UIType::UIAndroidTablet;
    // UIInvalid falls back to GAME_UI in the folder and in the suffix alike.
    EXPECT_EQ(CONST::GetTemplateNameComplete(UIType::UIInvalid, "SHOP"), "Prefabs/UI/1280/SHOP_1280");

    // The folder is always the fixed one, whatever start-up made of the device's folder.
    CONST::UI_TEMPLATE_BASE_RESOURCES_PATH() = "Elsewhere/";
    EXPECT_EQ(CONST::GetTemplateBaseResourcePath(UIType::UIRetina), "Prefabs/UI/960/");

    // A non-empty s_hackTemplateName replaces the resolution text for any type, even UIInvalid and
    // UIOther. It stays set until the fixture's TearDown resets CONST.
    CONST::s_hackTemplateName() = "HACK";
    for (const UIType type : {UIType::UIInvalid, UIType::UIIphone, UIType::UIAndroidTablet, UIType::UIOther}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(CONST::GetResolutionText(type), "HACK");
        EXPECT_EQ(CONST::GetTemplateBaseResourcePath(type), "Prefabs/UI/HACK/");
        EXPECT_EQ(CONST::GetTemplateNameComplete(type, "MAIN_MENU"), "Prefabs/UI/HACK/MAIN_MENU_HACK");
    }
}

TEST_F(CONSTTest, UIScaleDoublesOnlyForRetinaTablets) {
    // Walks plain numbers instead of a list of names, so a family is tested by its value whether
    // or not it has a name. GetUIScale gets no argument here and works from GAME_UI.
    for (int t = -1; t <= 9; ++t) {
        CONST::GAME_UI = static_cast<UIType>(t);
        EXPECT_EQ(CONST::GetUIScale(), t == static_cast<int>(UIType::UIIpadRetina) ? 2.0f : 1.0f) << t;
    }
}

TEST_F(CONSTTest, EachCameraModeSetsItsCameraFields) {
    struct Case {
        eCameraMode mode;
        Camera camera;
    };
    // The numbers follow the member order of Camera: height, distance, smoothing, x factor,
    // initial field of view, its maximum offset and maximum distance. Hood stands out with a
    // smoothing of 2000 where the others have 20.
    const std::vector<Case> cases = {
        {eCameraMode::Low, {-3.4f, 0.78f, 20.0f, -12.94f, 53.0f, 20.0f, 8.4f}},
        {eCameraMode::Hood, {4.4f, -0.2f, 2000.0f, -12.2f, 53.0f, 20.0f, 9.0f}},
        {eCameraMode::Normal, {-3.41f, 1.1f, 20.0f, -14.95f, 53.0f, 20.0f, 12.0f}},
        {eCameraMode::High, {-1.93f, 1.2f, 20.0f, -12.2f, 53.0f, 20.0f, 15.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Starts each row from the defaults, so that a field the mode failed to set cannot pass on
        // a value left by the row before.
        CONST::ResetForTesting();
        CONST::CAMERA_INIT_FOV = CONST::CAMERA_MAX_FOV_OFFSET = 1.0f; // every mode rewrites these too
        // With the key gone, the read below would return its fallback of -1 if the call stored
        // nothing. The 15 it expects is the default of REPLAY_CAM_FOV, restored by the reset
        // above.
        PlayerPrefsExt::DeleteKey(CONST::KEY_REPLAY_CAM_FOV);
        CONST::InitCameraProperty(c.mode);
        EXPECT_EQ(CONST::CAMERA_MODE, c.mode);
        EXPECT_EQ(CurrentCamera(), c.camera);
        EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_REPLAY_CAM_FOV, -1), 15);
    }
}

TEST_F(CONSTTest, AnUnknownCameraModeOnlyStoresTheReplayViewAndTheMode) {
    for (const eCameraMode mode : {eCameraMode::None, static_cast<eCameraMode>(4), static_cast<eCameraMode>(-9)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Hood gives the camera values that differ from the defaults, so a mode that wrongly reset
        // the camera would be noticed.
        CONST::InitCameraProperty(eCameraMode::Hood);
        const Camera before = CurrentCamera();
        // 22 is not the default, so finding it in the store shows that the field's current value
        // was written and not a fixed 15.
        CONST::REPLAY_CAM_FOV = 22;
        CONST::InitCameraProperty(mode);
        EXPECT_EQ(CONST::CAMERA_MODE, mode);
        EXPECT_EQ(CurrentCamera(), before);
        EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_REPLAY_CAM_FOV, -1), 22) << "the field's value is stored";
        // Put back so that the Hood call of the next round stores 15 again. The 22 found after
        // that can then only come from the call with the unknown mode.
        CONST::REPLAY_CAM_FOV = 15;
    }
    // An unknown mode is accepted quietly, with no error in the log.
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0u);
}

TEST_F(CONSTTest, ReplayCameraKeepsTheModeAndTheMaximumDistance) {
    CONST::InitCameraProperty(eCameraMode::High);
    CONST::InitReplayCameraProperty();
    // The maximum distance of 15 comes from High, as the default is 0. Height, smoothing and x
    // factor are the replay's own: -13.5, 25 and -6.08 in place of High's -1.93, 20 and -12.2. The
    // other three are the same in both, so this check cannot tell who set them.
    EXPECT_EQ(CurrentCamera(), (Camera{-13.5f, 1.2f, 25.0f, -6.08f, 53.0f, 20.0f, 15.0f}));
    EXPECT_EQ(CONST::CAMERA_MODE, eCameraMode::High);
}

TEST_F(CONSTTest, InputModeIsGamepadOnTVBoxesAndTouchElsewhere) {
    // model, maker and googleTV are used only when android is true; the desktop row leaves them
    // empty.
    struct Case {
        const char* device;
        bool android;
        const char* model;
        const char* maker;
        bool googleTV;
        eUIInputMode expected;
    };
    // No game controller is active in these runs, so only a TV box reports the gamepad.
    const std::vector<Case> cases = {
        {"Google TV", true, "Chromecast", "Google", true, eUIInputMode::GAMEPAD},
        {"Amazon Fire TV", true, "AFTMM", "Amazon", false, eUIInputMode::GAMEPAD},
        {"Amazon Fire TV Stick", true, "AFTT", "Amazon", false, eUIInputMode::GAMEPAD},
        {"Android phone", true, "Pixel 7", "Google", false, eUIInputMode::TOUCH},
        {"Amazon tablet", true, "KFTRWI", "Amazon", false, eUIInputMode::TOUCH},
        {"desktop", false, "", "", false, eUIInputMode::TOUCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        if (c.android) {
            // Each row replaces the device of the row before, and TearDown clears the last one.
            // Two of the TV boxes have googleTV false, so they must be recognised by model and
            // maker. The tablet has the same maker as those two and still expects touch, so the
            // maker alone does not decide.
            VxPlugin::test_support::UseAndroidDevice(c.model, c.maker, c.googleTV);
        } else {
            VxPlugin::test_support::UseDesktop();
        }
        EXPECT_EQ(CONST::GetInputMode(), c.expected);
    }
}

TEST_F(CONSTTest, ScreenRecordFollowsTheScreenSize) {
    engine::Screen::SetResolution(1920, 1080);
    CONST::InitScreenResolutionsVariables();
    EXPECT_EQ(CONST::SCREEN_RESOLUTION_WIDTH, 1920);
    EXPECT_EQ(CONST::SCREEN_RESOLUTION_HEIGHT, 1080);
    // 1920 / 1280, the screen's width against BASE_WIDTH. The height factor below is taken against
    // BASE_HEIGHT in the same way.
    EXPECT_FLOAT_EQ(CONST::WIDTH_FACTOR, 1.5f);
    EXPECT_FLOAT_EQ(CONST::HEIGHT_FACTOR, 1080.0f / 760.0f);
    EXPECT_FLOAT_EQ(CONST::SCREEN_RESOLUTION_RATIO, 1920.0f / 1080.0f);
    EXPECT_EQ(CONST::MODIFIED_WIDTH_WITH_RATIO, 1351);  // 760 x 16/9 = 1351.1
    EXPECT_EQ(CONST::MODIFIED_HEIGHT_WITH_RATIO, 720);  // 1280 x 9/16
    // Worked out from the stored whole number 1351, not from 1351.1. The two quotients, about
    // 1.05547 and 1.05556, are far enough apart for this check to tell them from each other.
    EXPECT_FLOAT_EQ(CONST::SCREEN_WIDTH_DIFFERENCE_RATIO, 1351.0f / 1280.0f);
    EXPECT_FLOAT_EQ(CONST::SCREEN_HEIGHT_DIFFERENCE_RATIO, 720.0f / 760.0f);

    // A whole product stays whole (in float it would come out just below 120).
    engine::Screen::SetResolution(321, 2033);
    CONST::InitScreenResolutionsVariables();
    // 760 x 321 / 2033 is exactly 120. The result is cut down to a whole number, so a product just
    // below 120 would be stored as 119.
    EXPECT_EQ(CONST::MODIFIED_WIDTH_WITH_RATIO, 120);
}

TEST_F(CONSTTest, RefreshScreenRatioRecomputesOnlyTheWidthRatio) {
    // A value the function would have no reason to produce, so that any write to HEIGHT_RATIO
    // shows up in the last check.
    CONST::HEIGHT_RATIO = 0.75f;
    engine::Screen::SetResolution(1280, 760);
    CONST::RefreshScreenRatio();
    EXPECT_FLOAT_EQ(CONST::WIDTH_RATIO, 1.0f);
    engine::Screen::SetResolution(2400, 1080);
    CONST::RefreshScreenRatio();
    // The screen's aspect ratio divided by that of the 1280 x 760 base: 2.222 / 1.684 is about
    // 1.319. A screen of the base size therefore gives 1.
    EXPECT_FLOAT_EQ(CONST::WIDTH_RATIO, (2400.0f / 1080.0f) / (1280.0f / 760.0f));
    EXPECT_EQ(CONST::HEIGHT_RATIO, 0.75f);
}

TEST_F(CONSTTest, AppVersionIsTheBuildsGameVersion) {
    // Used only until the build information is replaced below; the pointer is not read after that.
    const VxPlugin::VxBuildInfo* shipped = VxPlugin::VxBuildInfo::GetInfo();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(CONST::APP_VERSION(), shipped->gameVersion);

    auto info = std::make_unique<VxPlugin::VxBuildInfo>();
    info->gameVersion = "2.4.1";
    // Ownership moves to VxBuildInfo, so info is empty from here on.
    VxPlugin::VxBuildInfo::SetInfoForTesting(std::move(info));
    EXPECT_EQ(CONST::APP_VERSION(), "2.4.1");

    // Build information with no version filled in: the text falls back to "1.0", the same as
    // DEFAULT_VERSION, and exactly one warning is logged.
    VxPlugin::VxBuildInfo::SetInfoForTesting(std::make_unique<VxPlugin::VxBuildInfo>());
    // Clears earlier messages so that the count covers the next call alone.
    m_log.Clear();
    EXPECT_EQ(CONST::APP_VERSION(), "1.0");
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u);
}

TEST_F(CONSTTest, RawDeviceClassesMapToTheGamesClasses) {
    using Raw = eDeviceClass;
    using Qvn = eDeviceClassQvn;
    struct Case {
        Raw raw;
        Qvn onPhone;  // neither large nor a tablet
        Qvn onLarge;  // large screen or tablet
    };
    // AndroidUltraDevice is the one row where the two columns differ: it becomes the fast class on
    // a phone and the fast large class on a large device. The medium-high classes fold into the
    // medium ones. The TV classes, None, qty and others without a counterpart end up as
    // UltraDevice. The Metro rows do not keep their order: MetroMin and MetroMedium turn into WP8
    // classes, MetroLow into the RT one.
    const std::vector<Case> cases = {
        {Raw::None, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::SlowDevice, Qvn::SlowDevice, Qvn::SlowDevice},
        {Raw::MediumDevice, Qvn::MediumDevice, Qvn::MediumDevice},
        {Raw::FastDevice, Qvn::FastDevice, Qvn::FastDevice},
        {Raw::FastDevice_Large, Qvn::FastDevice_Large, Qvn::FastDevice_Large},
        {Raw::UltraDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::UltraDevice_Large, Qvn::UltraDevice_Large, Qvn::UltraDevice_Large},
        {Raw::AndroidSlowDevice, Qvn::AndroidSlowDevice, Qvn::AndroidSlowDevice},
        {Raw::AndroidSlowLargeDevice, Qvn::AndroidSlowLargeDevice, Qvn::AndroidSlowLargeDevice},
        {Raw::AndroidSlowTVDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::AndroidMediumDevice, Qvn::AndroidMediDevice, Qvn::AndroidMediDevice},
        {Raw::AndroidMediumLargeDevice, Qvn::AndroidMediLargeDevice, Qvn::AndroidMediLargeDevice},
        {Raw::AndroidMediumTVDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::AndroidMediumHighDevice, Qvn::AndroidMediDevice, Qvn::AndroidMediDevice},
        {Raw::AndroidMediumHighLargeDevice, Qvn::AndroidMediLargeDevice, Qvn::AndroidMediLargeDevice},
        {Raw::AndroidMediumHighTVDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::AndroidFastDevice, Qvn::AndroidFastDevice, Qvn::AndroidFastDevice},
        {Raw::AndroidFastLargeDevice, Qvn::AndroidFastLargeDevice, Qvn::AndroidFastLargeDevice},
        {Raw::AndroidFastTVDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::AndroidUltraDevice, Qvn::AndroidFastDevice, Qvn::AndroidFastLargeDevice},
        {Raw::AndroidUltraLargeDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::AndroidUltraTVDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::MetroMin, Qvn::WP8LowDevice, Qvn::WP8LowDevice},
        {Raw::MetroLow, Qvn::MetroRTDevice, Qvn::MetroRTDevice},
        {Raw::MetroMedium, Qvn::WP8HighDevice, Qvn::WP8HighDevice},
        {Raw::MetroHigh, Qvn::MetroDevice, Qvn::MetroDevice},
        {Raw::MetroUltra, Qvn::MetroDevice, Qvn::MetroDevice},
        {Raw::MacOSDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::PSVitaFastDevice, Qvn::UltraDevice, Qvn::UltraDevice},
        {Raw::qty, Qvn::UltraDevice, Qvn::UltraDevice},
    };
    for (const Case& c : cases) {
        // Each raw class is tried with the large flag off and on, so a row with equal columns also
        // proves that the flag makes no difference there.
        EXPECT_EQ(CONST::DeviceClassOf(c.raw, false), c.onPhone) << DeviceClassName(c.raw) << " on a phone";
        EXPECT_EQ(CONST::DeviceClassOf(c.raw, true), c.onLarge) << DeviceClassName(c.raw) << " on a large device";
    }
}

TEST_F(CONSTTest, EnumerationNamesOfTheStartUpLine) {
    EXPECT_EQ(CONST::DeviceClassName(eDeviceClassQvn::None), "None");
    EXPECT_EQ(CONST::DeviceClassName(eDeviceClassQvn::SlowDevice), "SlowDevice");
    EXPECT_EQ(CONST::DeviceClassName(eDeviceClassQvn::AndroidFastLargeDevice), "AndroidFastLargeDevice");
    EXPECT_EQ(CONST::DeviceClassName(eDeviceClassQvn::MacOSDevice), "MacOSDevice");
    // A number without a name is written as its decimal digits, with the sign kept for negative
    // ones, so the text still shows which value it was. UITypeName does the same for 42 below.
    EXPECT_EQ(CONST::DeviceClassName(static_cast<eDeviceClassQvn>(18)), "18");
    EXPECT_EQ(CONST::DeviceClassName(static_cast<eDeviceClassQvn>(-7)), "-7");
    EXPECT_EQ(CONST::UITypeName(UIType::UIAndroidTablet), "UIAndroidTablet");
    EXPECT_EQ(CONST::UITypeName(UIType::UIInvalid), "UIInvalid");
    EXPECT_EQ(CONST::UITypeName(static_cast<UIType>(42)), "42");
}

} // namespace
