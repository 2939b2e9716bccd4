#include "devtools/CHEATS.h"

#include "content/progress/UNLOCKING.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeStage.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/GuiLayout.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// The panel's background is a 600 x 1 texture of a single colour stretched over the area,
// which draws the same as filling the area with that colour.
constexpr engine::Color kPanelBackground(0.0f, 0.0f, 0.0f, 0.7f);

using UpgradeGroup = std::array<eUpgrade, 4>;

const UpgradeGroup& UpgradesOf(eUpgradeCategory category) {
    static constexpr UpgradeGroup kPerformance{eUpgrade::AirFilter, eUpgrade::Exhaust, eUpgrade::ECU,
                                               eUpgrade::EngineOil};
    static constexpr UpgradeGroup kDriveTrain{eUpgrade::Clutch, eUpgrade::Lubricants, eUpgrade::Transmission,
                                              eUpgrade::Flywheel};
    static constexpr UpgradeGroup kHandling{eUpgrade::Tires, eUpgrade::Suspension, eUpgrade::Handbrake,
                                            eUpgrade::WeightReduction};
    switch (category) {
    case eUpgradeCategory::Performance: return kPerformance;
    case eUpgradeCategory::DriveTrain: return kDriveTrain;
    default: return kHandling;
    }
}

} // namespace

// ---- CHEATSDisplay ----------------------------------------------------------------------

CHEATS::CHEATSDisplay::CHEATSDisplay(std::string text)
    : value(std::move(text)), createTime(engine::Time::RealtimeSinceStartup()) {}

CHEATS::CHEATSDisplay::CHEATSDisplay(const char* text) : CHEATSDisplay(std::string(text ? text : "")) {}

CHEATS::CHEATSDisplay::CHEATSDisplay(float number) : CHEATSDisplay(engine::ToString(number, "0.0000")) {}

CHEATS::CHEATSDisplay::CHEATSDisplay(bool flag) : CHEATSDisplay(std::string(flag ? "True" : "False")) {}

// ---- Registration -----------------------------------------------------------------------

void CHEATS::Describe(engine::ClassBuilder<CHEATS>& c) {
    c.Field("m_debugMode", &CHEATS::m_debugMode);
    c.Field("m_forceQualitySetting", &CHEATS::m_forceQualitySetting);
    c.Field("m_forcePlayMode", &CHEATS::m_forcePlayMode);
    c.Field("m_camera", &CHEATS::m_camera);
    c.Field("m_car", &CHEATS::m_car);
    c.Field("m_aiCar", &CHEATS::m_aiCar);
    c.Field("m_carStage", &CHEATS::m_carStage);
    c.Field("m_aiCarStage", &CHEATS::m_aiCarStage);
    c.Field("m_superCar", &CHEATS::m_superCar);
    c.Field("m_skipCountDown", &CHEATS::m_skipCountDown);
    c.Field("m_clipThroughWalls", &CHEATS::m_clipThroughWalls);
    c.Field("m_raceTime", &CHEATS::m_raceTime);
    c.Field("m_carWindow", &CHEATS::m_carWindow);
    c.Field("m_carSpoiler", &CHEATS::m_carSpoiler);
    c.Field("m_carWheel", &CHEATS::m_carWheel);
    c.Field("m_aiWindow", &CHEATS::m_aiWindow);
    c.Field("m_aiSpoiler", &CHEATS::m_aiSpoiler);
    c.Field("m_aiWheel", &CHEATS::m_aiWheel);
    c.Field("m_forceReplayScore", &CHEATS::m_forceReplayScore);
    c.Field("m_carSpawnNode", &CHEATS::m_carSpawnNode);
}

// ---- Static bookkeeping -----------------------------------------------------------------

// Function-local statics: the tables are ready whenever the first caller comes, whatever the
// order in which the program's statics are initialised.
std::map<engine::KeyCode, CHEATS::KeyAction>& CHEATS::KeyCheats() {
    static std::map<engine::KeyCode, KeyAction> table;
    return table;
}

std::map<std::string, CHEATS::CHEATSDisplay>& CHEATS::Displays() {
    static std::map<std::string, CHEATSDisplay> table;
    return table;
}

const std::map<std::string, CHEATS::CHEATSDisplay>& CHEATS::GuiDisplays() { return Displays(); }

void CHEATS::AddKeyCheat(engine::KeyCode key, KeyAction action) { KeyCheats()[key] = std::move(action); }

void CHEATS::RemoveKeyCheat(engine::KeyCode key) { KeyCheats().erase(key); }

void CHEATS::AddGuiDisplay(const std::string& key, CHEATSDisplay display) {
    Displays().insert_or_assign(key, std::move(display));
}

void CHEATS::UnlockUpgradeByCategory(eUpgradeCategory category) {
    for (eUpgrade upgrade : UpgradesOf(category))
        for (int stage = static_cast<int>(eUpgradeStage::None); stage <= static_cast<int>(eUpgradeStage::Stage4); ++stage)
            UNLOCKING::UnlockUpgrade(upgrade, static_cast<eUpgradeStage>(stage));
}

void CHEATS::ResetForTesting() {
    s_debugMode = eDebugMode::None;
    s_forcePlayMode = ePlayMode::playmode_none;
    s_skipCountDown = false;
    s_superCar = false;
    s_superPoints = false;
    s_easyAchievements = false;
    s_cheatLap = false;
    s_forcedLanguage = LanguageCode::N;
    UNLOCK_EVERYTHING = 0;
    FRESH_INSTALL = 0;
    RESET = 0;
    CHEATMONEY = false;
    s_car = eCarType::car_current;
    s_carStage = eCarStage::stage_current;
    s_aiCar = eCarType::car_current;
    s_aiCarStage = eCarStage::stage_current;
    s_carWindow = -1;
    s_carSpoiler = -1;
    s_carWheel = -1;
    s_aiWindow = -1;
    s_aiSpoiler = -1;
    s_aiWheel = -1;
    s_forceReplayScore = -1;
    s_clipThroughWalls = false;
    s_carSpawnNode = nullptr;
    KeyCheats().clear();
    Displays().clear();
}

// ---- The component ----------------------------------------------------------------------

void CHEATS::ApplyCheats() {
    // 1. The forced cars and parts; -1 clears a forcing.
    s_car = m_car;
    s_carStage = m_carStage;
    s_aiCar = m_aiCar;
    s_aiCarStage = m_aiCarStage;
    s_carWindow = m_carWindow;
    s_carSpoiler = m_carSpoiler;
    s_carWheel = m_carWheel;
    s_aiWindow = m_aiWindow;
    s_aiSpoiler = m_aiSpoiler;
    s_aiWheel = m_aiWheel;

    // 2.
    if (m_forceReplayScore != -1) s_forceReplayScore = m_forceReplayScore;

    // 3.
    s_clipThroughWalls = m_clipThroughWalls;
    s_carSpawnNode = m_carSpawnNode;

    // 4. The stage is taken from the static copied in step 1, so forcing only the stage works.
    if (m_car != eCarType::car_current) CONST::CAR_TYPE = m_car;
    if (s_carStage != eCarStage::stage_current) CONST::CAR_STAGE = s_carStage;

    // 5.
    if (m_raceTime > 0.0f) CONST::RACE_TIME = m_raceTime;

    // 6. The super car is only ever switched on: a later scene with the field off keeps it.
    if (m_superCar) s_superCar = true;
    s_skipCountDown = m_skipCountDown;

    // 7.
    if (m_forceQualitySetting != eDeviceClassQvn::None) CONST::DEVICE_CLASS = m_forceQualitySetting;

    // 8.
    if (m_debugMode != eDebugMode::None) s_debugMode = m_debugMode;

    // 9.
    if (m_forcePlayMode != ePlayMode::playmode_none) {
        s_forcePlayMode = m_forcePlayMode;
        GameManager::Instance().m_PlayMode = m_forcePlayMode;
    }

    // 10.
    if (m_camera != eCameraMode::None) {
        GAME_SETTINGS::SetCameraMode(m_camera);
        CONST::InitCameraProperty(m_camera);
    }
}

void CHEATS::ToggleTimescale(float scale) {
    // Exact comparisons: the scales only ever come from these same values, so "slowed by
    // another key" is told apart from "at the normal scale" without a tolerance.
    const float current = engine::Time::TimeScale();
    if (current == m_defaultTimeScale)
        engine::Time::SetTimeScale(scale);
    else if (current == scale)
        engine::Time::SetTimeScale(m_defaultTimeScale);

    const float pitch = engine::Time::TimeScale();
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) source->SetPitch(pitch);
}

void CHEATS::Awake() {
    m_defaultTimeScale = engine::Time::TimeScale();
    // The bindings outlive this component in the static table; through the handle a binding
    // of a destroyed component does nothing.
    const engine::Handle<CHEATS> self(this);
    const auto bindToggle = [self](float scale) {
        return [self, scale] {
            if (CHEATS* cheats = self.Get()) cheats->ToggleTimescale(scale);
        };
    };
    AddKeyCheat(engine::KeyCode::F10, bindToggle(0.1f));
    AddKeyCheat(engine::KeyCode::F11, bindToggle(0.0f));
    AddKeyCheat(engine::KeyCode::F12, bindToggle(6.0f));
}

void CHEATS::Update() {
    // Keys first, actions after: an action may bind or unbind keys.
    std::vector<engine::KeyCode> pressed;
    for (const auto& [key, action] : KeyCheats())
        if (engine::Input::GetKeyDown(key)) pressed.push_back(key);
    for (engine::KeyCode key : pressed) {
        const auto it = KeyCheats().find(key);
        if (it == KeyCheats().end() || !it->second) continue;
        const KeyAction action = it->second; // a copy survives the action unbinding itself
        action();
    }
}

void CHEATS::LateUpdate() {
    const float now = engine::Time::RealtimeSinceStartup();
    std::erase_if(Displays(), [now](const auto& entry) { return now - entry.second.createTime > CHEATSDisplay::TTL; });
}

void CHEATS::OnGUI() {
    const std::map<std::string, CHEATSDisplay>& displays = Displays();
    if (displays.empty()) return;

    // Whole pixels, as the screen size is: a quarter of the width, half the height, centred.
    const int width = engine::Screen::Width() / 4;
    const int height = engine::Screen::Height() / 2;
    const int top = engine::Screen::Height() / 2 - height / 2;
    engine::GuiLayout::BeginArea(
        engine::Rect(0.0f, static_cast<float>(top), static_cast<float>(width), static_cast<float>(height)),
        {.background = kPanelBackground});
    ScrollPosition = engine::GuiLayout::BeginScrollView(ScrollPosition);
    for (const auto& [key, display] : displays) engine::GuiLayout::Label(engine::Format("{0,10} {1,15}", key, display.value));
    engine::GuiLayout::EndScrollView();
    engine::GuiLayout::EndArea();
}
