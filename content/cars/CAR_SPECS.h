#pragma once
// The static catalogue of the game's 21 cars: identity numbers and names, unlock order,
// maximum ratings, drivetrain and gearbox data, body colours, data sheets, default wheels,
// the node and template names of every car model, the player's current car, and the step
// that turns a car's ratings into the race constants of CONST, with the four tuning sliders
// the player sets per car.
//
// Three numberings of the cars exist side by side:
//   - the eCarType value (0..20) keys every per-car table, per-car store key and CONST::CAR_TYPE;
//   - the unlock position (0..20), the garage order: the saved current car, the "car_index"
//     sent to an online opponent and the lock items Car01_Default..Car21_Default (position + 1);
//   - the display id (1..21, GetCarID) names assets with at least two digits ("car09_default")
//     and data-sheet texts without padding ("car9_name").
// For example car_kodora_turbo is eCarType 13, unlock position 0 and display id 14.
//
// Operations marked "current allowed" replace car_current by CONST::CAR_TYPE first. A car,
// unlock position, stage, wheel or locator outside its range (the saved current car included)
// is logged as a warning; queries then read the first entry of the table (car_mizuchi_srz,
// position 0, stage_default, the first wheel or locator) and changes (SetCurrentCarIndex,
// UnlockCar, the slider setters) change nothing.
//
// Static class; the tables are built on first use and never change. Main thread only.

#include "content/cars/eCarBumper.h"
#include "content/cars/eCarDriver.h"
#include "content/cars/eCarBumperNode.h"
#include "content/cars/eCarStage.h"
#include "content/cars/eCarType.h"
#include "content/cars/eCarWheel.h"
#include "content/progress/eItemKeys.h"
#include "content/cars/eSkidmark.h"
#include "content/cars/sCarSpec.h"
#include "content/cars/sDynoSpec.h"
#include "vehicle/driving/CarCostume.h"
#include "vehicle/driving/CarStats.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CarSoundController;
namespace engine {
class MonoBehaviour;
class ParticleSystem;
} // namespace engine

class CAR_SPECS final {
public:
    CAR_SPECS() = delete;

    /// The number of cars.
    static constexpr int kCarCount = static_cast<int>(eCarType::car_qty);

    // ---- Name formats; "{0:00}" is the display id with at least two digits ----
    /// Body templates by eCarStage.
    static constexpr std::array<std::string_view, 4> arCarTemplateStageNames = {
        "car{0:00}_default", "car{0:00}_stg01", "car{0:00}_stg02", "car{0:00}_stg03"};
    /// Spoiler templates by spoiler stage 0..3.
    static constexpr std::array<std::string_view, 4> arCarTemplateSpoilerNames = {
        "car{0:00}_spoiler_default", "car{0:00}_spoiler_stg01", "car{0:00}_spoiler_stg02",
        "car{0:00}_spoiler_stg03"};
    /// Spoiler textures by spoiler stage 0..3.
    static constexpr std::array<std::string_view, 4> arCarTemplateSpoilerTextureNames = {
        "car{0:00}_default_spoiler", "car{0:00}_stg01_spoiler", "car{0:00}_stg02_spoiler",
        "car{0:00}_stg03_spoiler"};
    static constexpr const char* c_VolumetricConeLightName = "Lights_car{0:00}";
    static constexpr const char* c_ShadowName = "car{0:00}_shadow";
    static constexpr const char* c_CameraName = "camera_car{0:00}";
    /// Folder of the car particle templates.
    static constexpr const char* c_szParticlePathRoot = "Prefabs/InGame/Particles/";

    // ---- Nodes of every car model ----
    /// By eCarBumperNode.
    static constexpr std::array<std::string_view, 4> arBumperNodeNames = {"bumper_FL", "bumper_FR", "bumper_RL",
                                                                          "bumper_RR"};
    /// By eCarBumper.
    static constexpr std::array<std::string_view, 2> arBumperNames = {"front_bumper_mesh", "rear_bumper_mesh"};
    /// By eCarWheel.
    static constexpr std::array<std::string_view, 4> arWheelNames = {"wheel_FL_mesh", "wheel_FR_mesh",
                                                                     "wheel_RL_mesh", "wheel_RR_mesh"};
    /// By eSkidmark. Left and right are crossed on purpose: the locator of skidmark_fl (made at
    /// the front-left wheel) is "skidMarkLocatorFrontRight", and the car model looks it up so.
    static constexpr std::array<std::string_view, 4> arSkidmarkNames = {
        "skidMarkLocatorFrontRight", "skidMarkLocatorFrontLeft", "skidMarkLocatorBackRight",
        "skidMarkLocatorBackLeft"};

    /// Object names of the player's car, the ghost opponent and the online opponent.
    static constexpr const char* CARNAME_PLAYER = "Car_Player";
    static constexpr const char* CARNAME_AI = "Car_AI";
    static constexpr const char* CARNAME_REMOTE = "RemoteCar";

    /// Showroom cars built ahead by the preload routines; none until they run.
    static constinit inline engine::Handle<engine::GameObject> nextCar{};
    static constinit inline engine::Handle<engine::GameObject> prevCar{};

    // ---- Identity and order ----
    /// The display id (1..21).
    static int GetCarID(eCarType carType);
    /// The car at an unlock position.
    static eCarType GetCarUnlockOrder(int index);
    /// The unlock position of a car; 0 for a car that is not in the order (car_current included).
    static int GetCarIndex(eCarType car);
    /// 21: the cars that count for the player's progress.
    static int GetProgressTotal();
    /// The stem of the car's stored keys ("intenzia" for car_intenza_gs).
    static std::string GetSaveCarName(eCarType car);
    /// The localised name: the text of "car{0}_name" with the display id.
    static std::string GetCarNameByIndex(eCarType car);
    /// The car's data-sheet record (its m_carID is the display id).
    static sDynoSpec GetCarDynoSpec(eCarType type);

    // ---- Performance data ----
    /// A copy of the car's drivetrain, gearbox and colour record (current allowed).
    static sCarSpec GetCarSpecs(eCarType car);
    /// The car's four maximum ratings; the catalogue's own object.
    static const CarStats& GetCarMaxStats(eCarType car);

    // ---- Current car (an unlock position in the store under CONST::KEY_CAR_INDEX) ----
    /// The saved position; 0 when none is saved.
    static int GetCurrentCarIndex();
    /// Saves the position.
    static void SetCurrentCarIndex(int index);
    /// The car at the saved position.
    static eCarType GetCurrentCar();

    // ---- Locks, by unlock position ----
    /// Whether the lock item Car01_Default + index is locked.
    static bool IsCarLocked(int index);
    /// Unlocks the lock item Car01_Default + index, then the car's default wheel.
    static void UnlockCar(int index);
    /// The default wheel item of the car at that unlock position.
    static eItemKeys GetDefaultWheel(int carIndex);

    // ---- Colour rules ----
    /// Whether the body colour can be changed at that body-kit stage (all but car_kodora_turbo
    /// at stage_default).
    static bool IsCarColorChangeable(eCarType car, eCarStage stage);
    /// False for Wheel38..Wheel41, true for every other item.
    static bool IsWheelColorChangeable(eItemKeys wheelItem);

    // ---- Node names ----
    static std::string GetWheelName(eCarWheel wheel);
    /// The wheel name + "_collision".
    static std::string GetWheelColliderName(eCarWheel wheel);
    static std::string GetSkidmarkName(eSkidmark skidmark);

    // ---- Template and asset names (all current allowed) ----
    /// The body template of a stage ("car01_stg02").
    static std::string GetTemplateName(eCarType carType, eCarStage stage);
    /// The spoiler template of a spoiler stage 0..3.
    static std::string GetSpoilerTemplateName(eCarType car, eCarStage stage);
    /// The spoiler texture of a spoiler stage 0..3.
    static std::string GetSpoilersTextureName(eCarType car, eCarStage stage);
    /// "Prefabs/InGame/Carlights_low/" on AndroidSlowDevice, else "Prefabs/InGame/Carlights/",
    /// then "Lights_car{0:00}".
    static std::string GetVolumetricConeLightName(eCarType car);
    /// "Textures/Cars/" + the race's shadow texture folder + "/car{0:00}_shadow".
    static std::string GetShadowName(eCarType car);
    /// "Prefabs/InGame/Carcameras/camera_car{0:00}".
    static std::string GetCarCameraName(eCarType carType);

    // ---- Race constants ----
    /// Resets the drivetrain constants of CONST to the values every car shares. The player
    /// profile calls it when the player's car starts, right before initCarStats.
    static void initCarProperty();
    /// Turns ratings into CONST::ACCELERATION, TOP_SPEED, WHEEL_GRIP, TURN_SPEED and HAND_BRAKE,
    /// each (1 - r) x minimum + r x maximum with the bounds of CarData. A rating outside 0..1
    /// (or not a number) logs one error and all four are clamped into 0..1 in `stats` itself.
    /// The tutorial play mode uses car_combusta_ls's maxima instead; the developer switches
    /// CHEATS::s_debugMode (RecordingAI) and CHEATS::s_superCar change the result.
    static void initCarStats(CarStats& stats);

    // ---- Tuning sliders: one float per car and slider, 0..1, 0.5 until set ----
    // Stored under the car's member name followed by the slider's eTunningUpgrade member name
    // ("car_kunna_zxracceleeration"); setters store the value as given.
    static float GetSteeringSensitivity(eCarType car);
    static void SetSteeringSensitivity(eCarType car, float value);
    static float GetAcceleration(eCarType car);
    static void SetAcceleration(eCarType car, float value);
    static float GetSuspensionAdjustment(eCarType car);
    static void SetSuspensionAdjustment(eCarType car, float value);
    /// Weight distribution (the name's misspelling is kept for its callers).
    static float GetWeigthDistribution(eCarType car);
    static void SetWeigthDistribution(eCarType car, float value);

    // ---- Race cars (main thread; each builder finishes within the call) ----
    // The finished tree, children in this order: root -> "car_col" (convex collider) ->
    // "car_body" (the body template, trigger box); "Wheels"; "lightcone" or "headbeams";
    // "AudioSources"; "Skidmarks"; the particle emitters; "car_shadow". What a step adds
    // depends on CONST::DEVICE_CLASS through QUALITY_SPECS and on the driver.
    //
    // A missing body template, template child ("car_col", the four wheel meshes, "headbeams"
    // where the car has no cone light) or wheel-collider template of CarData logs one error
    // naming the car and everything missing; the steps that need the missing part are skipped
    // and the root is still returned, so the caller always gets a car it can place.

    /// The player's car "Car_Player": tag "player", layer 11, a carController of
    /// CONST::CAR_TYPE, the saved costume (the tutorial car and costume in the tutorial play
    /// mode, which also sets CONST::CAR_TYPE) and a Recorder. The developer overrides of
    /// CHEATS replace window tint, spoiler, wheel (counted from 1), car and stage, each on its
    /// own; an override left at -1 keeps CONST::CAR_TYPE or the costume's body kit.
    static engine::GameObject* CreatePlayerCarObject();
    /// The ghost opponent's car "Car_AI": tag "aiCar", layer 28, an AICar of
    /// CONST::AICAR_TYPE and two Recorders (recRef, m_replayer). Its costume is
    /// CONST::AI_CAR_COSTUME while CONST::AI_HAS_COSTUME is set; otherwise a random one is
    /// drawn and kept there. The CHEATS s_ai... overrides work as the player's.
    static engine::GameObject* CreateAICarObject();
    /// The online opponent's car "RemoteCar": tag "player", layer 28, a kinematic body, a
    /// carRemote and a Recorder. The car (0..20) and the parts body kit (0..3), wheel (0..41),
    /// window tint (0..14) and spoiler (0..3) come from the network: a value out of range is
    /// replaced by 0 with one warning per field. The colours keep their own rules.
    static engine::GameObject* CreateRemoteCarObject(eCarType carType, CarCostume costume);
    /// Assembles everything below `root` (which stands at the origin without rotation).
    static void CreateCarObject(engine::GameObject& root, eCarDriver driver, eCarType car, eCarStage stage,
                                const CarCostume& costume);
    /// Creates "AudioSources" under the root with a CarSoundController, and for the player a
    /// ReverbController on the root where the device has reverb. Returns the sound component.
    static CarSoundController* SetupSound(engine::GameObject& root, eCarDriver driver);
    /// Every object at or below `parent` named `name`, depth first (inactive ones when asked).
    static std::vector<engine::GameObject*> FindChildrenByName(const engine::GameObject* parent, std::string_view name,
                                                               bool includeInactive);

    // ---- Display cars (garage and main menu) ----
    /// A car to look at, straight from the body template (no physics, driving component, sound
    /// or particles), in the showroom shaders and the costume. colorIdx -1 uses the costume's
    /// body colour; in the main menu another value is the saved body colour index and wins.
    /// nullptr (with an error) when the template is missing.
    static engine::GameObject* CreateShowRoomCar(eCarType car, const CarCostume& costume, bool isMainMenu,
                                                 int colorIdx);
    /// Head-light flares on "headlight_L" and "headlight_R". `car` is the body or an object
    /// above it (the replay passes the race car's root). Outside a replay the body's trigger
    /// box goes; in a replay the flares are the fading replay flares and the race car's body
    /// turns kinematic, so the flare occluder is a concave mesh that follows it.
    static void AddLensFlares(engine::GameObject& car, float brightness, bool hasCollider, bool isReplay);
    /// "lens_col" under the body: a mesh collider of the body's mesh on layer 26 (the flare
    /// occluder layer, which collides with nothing).
    static void AddLensFlareCollider(engine::GameObject& body);
    /// The main menu's tire smoke between the rear wheels; its particle system (nullptr with a
    /// warning when the template is missing).
    static engine::ParticleSystem* SetupMainMenuParticles(engine::GameObject& car);
    /// Routines run by the caller: wait a frame, replace nextCar (prevCar) by a new, inactive
    /// garage car, send `onDone` to callBack's object when both are given, wait a frame.
    static engine::Routine PreloadNextCar(eCarType car, CarCostume costume, engine::MonoBehaviour* callBack,
                                          std::string onDone);
    static engine::Routine PreloadPrevCar(eCarType car, CarCostume costume, engine::MonoBehaviour* callBack,
                                          std::string onDone);

private:
    static void SetupRigidBody(engine::GameObject& root);
    static void SetupCollider(engine::GameObject& root, engine::GameObject& body, engine::GameObject* col,
                              eCarDriver driver);
    static void SetupHeadbeams(engine::GameObject& root, engine::GameObject& body, eCarType car, eCarDriver driver);
    static void SetupSkidmarks(engine::GameObject& root, eCarDriver driver);
    static void SetupParticles(engine::GameObject& root, eCarDriver driver);
    static void SetupShadow(engine::GameObject& root, eCarType car);
    static void SetupGraphics(engine::GameObject& root, engine::GameObject& body, eCarType car, eCarStage stage,
                              eCarDriver driver, const CarCostume& costume);
    static void SetupInteriorAndDriver(engine::GameObject& body, eCarDriver driver, bool isShowroom, bool isMainMenu);
    static void RemoveDriver(engine::GameObject& body);
    static engine::Routine Preload(engine::Handle<engine::GameObject>& slot, eCarType car, CarCostume costume,
                                   engine::Handle<engine::MonoBehaviour> callBack, std::string onDone);
};
