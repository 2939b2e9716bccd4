#pragma once
// The developer switches. They are process-wide statics read throughout the game, and their
// defaults leave the game untouched. A developer changes them by placing an object named
// "CHEATS" with this component in a race scene and setting its fields there; the race
// controller copies the fields into the statics with ApplyCheats (before the one-time
// start-up and again after the camera set-up). The statics keep their last values for the
// rest of the process, also in later scenes without the object.
//
// The component also binds keys that change the time scale (F10: 0.1, F11: 0, F12: 6; a
// second press of the same key restores the normal scale) and lists the values added with
// AddGuiDisplay in a panel at the left edge of the screen. Main thread only.

#include "content/cars/eCarStage.h"
#include "content/cars/eCarType.h"
#include "content/device/eDeviceClassQvn.h"
#include "content/progress/eUpgradeCategory.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "foundation/text/LanguageCode.h"
#include "foundation/settings/eCameraMode.h"
#include "foundation/game/ePlayMode.h"

#include <functional>
#include <map>
#include <string>

class CHEATS : public engine::MonoBehaviour {
    ENGINE_CLASS(CHEATS, engine::MonoBehaviour)
public:
    /// RecordingAI records ghost runs: no computer opponent, start position 1, no resets to
    /// the track, the car's recording force model.
    enum class eDebugMode : int { None = 0, RecordingAI = 1, qty = 2 };

    /// One named value on screen; it is removed once it is older than TTL seconds of real time.
    struct CHEATSDisplay {
        /// The text as it is.
        explicit CHEATSDisplay(std::string text);
        explicit CHEATSDisplay(const char* text);
        /// Formatted "0.0000".
        explicit CHEATSDisplay(float number);
        /// "True" or "False".
        explicit CHEATSDisplay(bool flag);

        /// Seconds of real time a display stays on screen.
        static constexpr float TTL = 3.0f;

        std::string value;
        /// Seconds of real time since start-up when the display was made.
        float createTime = 0.0f;
    };

    /// Runs once in the frame its key went down.
    using KeyAction = std::function<void()>;

    static void Describe(engine::ClassBuilder<CHEATS>& c);

    // ---- Static switches (read by the rest of the game), in declaration order ----
    /// Set by ApplyCheats when the component forces a mode.
    static constinit inline eDebugMode s_debugMode = eDebugMode::None;
    /// playmode_none: not forced. Multiplayer gives a 100 s race against an offline substitute.
    static constinit inline ePlayMode s_forcePlayMode = ePlayMode::playmode_none;
    /// Skips the race intro and the countdown.
    static constinit inline bool s_skipCountDown = false;
    /// The player's car gets boosted catalogue maxima; once on, it stays on for the process.
    static constinit inline bool s_superCar = false;
    /// Drift points at a flat high rate and a huge race total (the debug menu's force-win).
    static constinit inline bool s_superPoints = false;
    /// Every per-track achievement condition counts as met (the debug menu's force-win).
    static constinit inline bool s_easyAchievements = false;
    /// Any lap trigger completes the lap, except on the parking track.
    static constinit inline bool s_cheatLap = false;
    /// N: none; another language makes the start-up switch to it.
    static constinit inline LanguageCode s_forcedLanguage = LanguageCode::N;
    /// 1: the start-up unlocks every item.
    static constinit inline int UNLOCK_EVERYTHING = 0;
    /// 1: the start-up prepares a fresh profile as on the first run.
    static constinit inline int FRESH_INSTALL = 0;
    /// 1: the start-up resets the profile.
    static constinit inline int RESET = 0;
    /// A fresh account starts with 1000000 cash.
    static constinit inline bool CHEATMONEY = false;
    /// The player's forced car and body stage; car_current / stage_current (-1): not forced.
    static constinit inline eCarType s_car = eCarType::car_current;
    static constinit inline eCarStage s_carStage = eCarStage::stage_current;
    /// The same for the computer opponent.
    static constinit inline eCarType s_aiCar = eCarType::car_current;
    static constinit inline eCarStage s_aiCarStage = eCarStage::stage_current;
    /// The player car's forced window tint, spoiler and wheel (the wheel counts from 1); -1: not forced.
    static constinit inline int s_carWindow = -1;
    static constinit inline int s_carSpoiler = -1;
    static constinit inline int s_carWheel = -1;
    /// The same for the opponent.
    static constinit inline int s_aiWindow = -1;
    static constinit inline int s_aiSpoiler = -1;
    static constinit inline int s_aiWheel = -1;
    /// The score naming the ghost replay to race against; -1: the difficulty picks it.
    static constinit inline int s_forceReplayScore = -1;
    /// The player car's collider passes through walls.
    static constinit inline bool s_clipThroughWalls = false;
    /// The player starts at this object's pose and is never reset to the track; none: normal start.
    static constinit inline engine::Handle<engine::GameObject> s_carSpawnNode{};

    // ---- Static operations ----
    /// Unlocks stages None to Stage4 of the category's four upgrades; any value other than
    /// Performance and DriveTrain means the handling parts.
    static void UnlockUpgradeByCategory(eUpgradeCategory category);
    /// Binds an action to a key, replacing an earlier binding of that key. A CHEATS component
    /// in the scene runs the bindings.
    static void AddKeyCheat(engine::KeyCode key, KeyAction action);
    static void RemoveKeyCheat(engine::KeyCode key);
    /// Shows a named value on screen, or replaces the value of that name (its age starts anew).
    static void AddGuiDisplay(const std::string& key, CHEATSDisplay display);
    /// The values on screen, by name.
    static const std::map<std::string, CHEATSDisplay>& GuiDisplays();
    /// Restores every switch to its default and drops the key bindings and displays (tests).
    static void ResetForTesting();

    // ---- The component ----
    /// Copies the fields below into the statics, the race constants, the game state's play
    /// mode and the camera setting; fields at their "not forced" values leave those alone,
    /// except the forced car parts, the wall clipping, the spawn node and the countdown skip,
    /// which are copied as they are.
    void ApplyCheats();
    /// At the saved normal scale: switches to `scale`; at `scale`: back to the saved normal
    /// scale; otherwise no change. Then every audio source's pitch follows the time scale.
    void ToggleTimescale(float scale);

    /// Saves the current time scale as the normal one and binds F10, F11 and F12.
    void Awake() override;
    /// Runs the actions of the keys that went down this frame.
    void Update() override;
    /// Removes the displays older than CHEATSDisplay::TTL seconds of real time.
    void LateUpdate() override;
    /// Draws the displays, when there are any.
    void OnGUI() override;

    // ---- Fields set on the scene's "CHEATS" object; -1 (or None) means not forced ----
    eDebugMode m_debugMode = eDebugMode::None;
    eDeviceClassQvn m_forceQualitySetting = eDeviceClassQvn::None;
    ePlayMode m_forcePlayMode = ePlayMode::playmode_none;
    eCameraMode m_camera = eCameraMode::None;
    eCarType m_car = eCarType::car_current;
    eCarType m_aiCar = eCarType::car_current;
    eCarStage m_carStage = eCarStage::stage_current;
    eCarStage m_aiCarStage = eCarStage::stage_current;
    bool m_superCar = false;
    bool m_skipCountDown = false;
    bool m_clipThroughWalls = false;
    /// Race length in seconds; forced only when above 0.
    float m_raceTime = 0.0f;
    int m_carWindow = -1;
    int m_carSpoiler = -1;
    int m_carWheel = -1;
    int m_aiWindow = -1;
    int m_aiSpoiler = -1;
    int m_aiWheel = -1;
    int m_forceReplayScore = -1;
    engine::Handle<engine::GameObject> m_carSpawnNode;

    // ---- Run state ----
    /// The time scale when the component was created.
    float m_defaultTimeScale = 1.0f;
    /// Scroll position of the display panel, in pixels.
    engine::Vector2 ScrollPosition;

private:
    static std::map<engine::KeyCode, KeyAction>& KeyCheats();
    static std::map<std::string, CHEATSDisplay>& Displays();
};
