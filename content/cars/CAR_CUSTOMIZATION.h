#pragma once
// The look the player chose for each car (its costume) in the game's store, the default,
// random and tutorial costumes, the painting of a freshly built body (spoiler, wheel
// material, material textures in the device's quality) and the recolouring of a built car's
// masks and windows.
//
// Store entries (integers; a missing entry reads as 0): CAR_CUSTOMIZATION_KEY + the car's
// eCarType member name + the eCostumePart member name, without separators
// ("CAR_CUSTOMIZATION_KEYcar_mizuchi_srzWheel"). The wheel colour is kept per car and per
// wheel: the part name "WheelColor" is followed by the wheel index in decimal
// ("CAR_CUSTOMIZATION_KEYcar_mizuchi_srzWheelColor5"), so each wheel remembers its own colour.
//
// Parts read back from the store are range-checked before they can index a table: a body
// kit outside 0..3, a wheel outside 0..41, a window tint outside 0..14 or a spoiler outside
// 0..3 reads as 0 with CheckedIndex's warning. Body colours and wheel colours are handed out
// as stored: their readers have rules of their own (GetCarColor below; WHEEL_SPECS's colour
// and mask-colour lookups).
//
// A car outside car_mizuchi_srz..car_namazu_gts (car_current included) logs a warning; reads
// then use car_mizuchi_srz and writes change nothing. Static class. Main thread only.

#include "content/cars/eCarStage.h"
#include "content/cars/eCarType.h"
#include "content/cars/eCostumePart.h"
#include "vehicle/driving/CarCostume.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

#include <string>
#include <string_view>

class CAR_CUSTOMIZATION final {
public:
    CAR_CUSTOMIZATION() = delete;

    /// Prefix of every costume entry in the store.
    static constexpr const char* CAR_CUSTOMIZATION_KEY = "CAR_CUSTOMIZATION_KEY";
    /// Body-kit stages 0..3 and spoilers 0 (none) ..3.
    static constexpr int kBodyKitCount = 4;
    static constexpr int kSpoilerCount = 4;

    // ---- Profile ----
    /// Writes the Wheel part of all 21 cars: each car's own default wheel (the wheel that
    /// unlocks with it). Writes nothing else. The first start and a profile reset call it.
    static void SetFreshProfile();
    /// Removes the costume of every car, then SetFreshProfile, then logs
    /// "Removing all previuos customization!!! ".
    static void Reset();

    // ---- Parts ----
    /// Writes `value` under the key + the car's name + `part` (an eCostumePart member name;
    /// for a wheel colour "WheelColor" followed by the wheel index).
    static void SetCarCostumePart(eCarType car, const std::string& part, int value);
    /// Writes the BodyColor part.
    static void SetCarColorIndex(eCarType car, int index);
    /// The BodyColor part as stored.
    static int GetPlayerCarColorIndex(eCarType car);
    /// The colour stored for wheel `wheelIndex` of the car ("WheelColor" + the index), as stored.
    static int GetWheelColor(eCarType car, int wheelIndex);

    // ---- Body colours ----
    /// The car's body colour at `colorIndex`. An index outside 0..count-1 logs the warning
    /// "ColorIndex[" + index + "] out of range for car [" + the car's name + "]. Max = " + count
    /// and gives colour 0.
    static engine::Color GetCarColor(eCarType car, int colorIndex);
    /// GetCarColor at the stored BodyColor part.
    static engine::Color GetPlayerCarColor(eCarType car);

    // ---- Whole costumes ----
    /// Writes BodyKit, BodyColor, Wheel, "WheelColor" + c.wheel (the colour of the costume's
    /// own wheel), WindowTint and SpoilerKit.
    static void SetCarCostume(eCarType car, const CarCostume& costume);
    /// Reads the six parts, the wheel colour under the (checked) stored wheel's index.
    static CarCostume GetCarCostume(eCarType car);
    /// Deletes BodyKit, Wheel, BodyColor, the wheel colours of wheels 0..41, WindowTint and
    /// SpoilerKit of the car.
    static void RemoveCarCostume(eCarType car);

    /// 41: the index of the last wheel (the catalogue holds 42, indices 0..41).
    static int GetWheelCount();
    /// A random costume from the engine's shared generator, six uniform draws in this order:
    /// bodyKit 0..3, bodyColor 0..the car's colour count - 1, wheel 0..41, wheelColor 0..22,
    /// windowColor 0..14, spoiler 0..3.
    static CarCostume GetRandomCostume(eCarType car);
    /// The costume of the tutorial car: bodyKit 3, bodyColor 2, wheel 26, wheelColor 0,
    /// windowColor 4, spoiler 2.
    static CarCostume GetTutorialCostume();

    // ---- Built cars ----
    /// Paints a freshly instantiated body, in this order: CustomizeCarSpoiler with c.spoiler,
    /// WHEEL_SPECS::ApplyWheelShader, CustomizeCarWindowInit, CustomizeCarByCostume without a
    /// cube map. `stage` is not used.
    static void CustomizeCar(engine::GameObject& body, eCarType car, eCarStage stage, const CarCostume& c,
                             bool isShowRoom);
    /// Replaces the spoiler: the direct child "spoiler" of the body's direct child
    /// "spoiler_position" is destroyed at once; for spoilerIndex 1..3 the template
    /// "Prefabs/Spoilers/" + GetSpoilerTemplateName goes there as "spoiler" (identity local
    /// rotation), and its shared material gets the spoiler shader and the texture
    /// "Textures/Spoilers/" + spoiler folder + "/" + GetSpoilersTextureName (in the showroom
    /// also the showroom cube map). A missing texture logs "Cannot find spoiler texture
    /// resolution : " + path and the spoiler keeps its template material; a missing holder or
    /// template is a warning and the car stays without a spoiler.
    static void CustomizeCarSpoiler(engine::GameObject& car, eCarType carType, int spoilerIndex, bool isShowroom);
    /// Gives every distinct (by name) shared material whose name contains "_windows", on the
    /// active renderers at and below `car`, the main texture "Textures/Windows/" + the window
    /// texture quality folder (showroom or race) + "/car_windows"; none when it does not
    /// load. `windowIndex` is not used: the tint is a mask colour.
    static void CustomizeCarWindowInit(engine::GameObject& car, int windowIndex, bool isShowroom);
    /// Gives each distinct (by name) shared material of the active renderers at and below
    /// `car` its main texture in the device's quality, chosen by the material name: "_windows",
    /// "_spoiler", "_lights", "_wheels", "carinterior" or "driver", else the body's (see the
    /// table in the source); none when it does not load. Materials named with "collision_"
    /// are left alone. In a race the window, spoiler, wheel, interior and driver materials are
    /// skipped (their own steps texture them) and the walk goes on to the rest. With a
    /// cubeMapName, "Textures/CubeMaps/" + cube-map folder + "/" + cubeMapName goes into
    /// "_Cube" where a material has it. The costume is not used.
    static void CustomizeCarByCostume(engine::GameObject& car, const CarCostume& c, std::string_view cubeMapName,
                                      bool isShowroom);
    /// Sets "_MaskColor" to `color` on the shared material of every active renderer at and
    /// below `object` whose object name contains `filter` (both compared lower-cased). A
    /// matching renderer without that property logs the warning
    /// "This game object has no _MaskColor property. : " + its object's name. The garage uses
    /// the filters "car" (body colour), "wheel" (wheel colour) and "window" (window tint).
    static void CustomizeMaskColor(engine::GameObject& object, const engine::Color& color, std::string_view filter);
};
