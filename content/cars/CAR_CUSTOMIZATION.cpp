/*
 * Keeps each car's costume as separate integers in the store, makes up default, random and fixed
 * costumes, and puts textures, shaders and mask colours on a built car. On the store side, methods
 * first settle the car, then compose a key from its name and the part's; a part is checked when it
 * is read, not when it is written. On the painting side, CustomizeCar runs the spoiler, wheel,
 * window and general material steps in a fixed order. The painting code here changes shared
 * materials, so a change shows on each renderer that uses the same material.
 */
#include "content/cars/CAR_CUSTOMIZATION.h"

#include "content/cars/CAR_SPECS.h"
#include "content/CheckedIndex.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/text/Unicode.h"

#include <cstddef>
#include <set>

namespace {

// One colour entry exists per wheel, so this count must follow the wheel catalogue for
// RemoveCarCostume to reach them all.
constexpr int kWheelColorKeyCount = WHEEL_SPECS::kWheelCount;

// Does not check the car. Callers pass one that ReadCar or IsWritableCar has settled, or one
// counted from the catalogue.
std::string Key(eCarType car, std::string_view part) {
    return std::string(CAR_CUSTOMIZATION::CAR_CUSTOMIZATION_KEY) + std::string(CarTypeName(car)) + std::string(part);
}

std::string PartKey(eCarType car, eCostumePart part) { return Key(car, CostumePartName(part)); }

// The wheel index is not checked, because it only completes the key text and indexes no table; a
// wheel without an entry reads as colour 0.
std::string WheelColorKey(eCarType car, int wheelIndex) {
    return Key(car, std::string(CostumePartName(eCostumePart::WheelColor)) + std::to_string(wheelIndex));
}

// Reads use car_mizuchi_srz for a car outside the catalogue, as the car catalogue does.
eCarType ReadCar(eCarType car, std::string_view operation) {
    return static_cast<eCarType>(CheckedIndex(car, CAR_SPECS::kCarCount, operation, "car"));
}

bool IsWritableCar(eCarType car, std::string_view operation) {
    return IsIndexInRange(static_cast<int>(car), CAR_SPECS::kCarCount, operation, "car");
}

// Gives the stored number as it is. GetCarCostume adds the range checks for the parts that need
// them.
int ReadPart(eCarType car, eCostumePart part) { return PlayerPrefsExt::GetInt(PartKey(car, part), 0); }

void WritePart(eCarType car, eCostumePart part, int value) { PlayerPrefsExt::SetInt(PartKey(car, part), value); }

// The wheel a car starts with: the one that unlocks with it, as a 0-based wheel index.
int DefaultWheel(eCarType car) {
    const eItemKeys item = CAR_SPECS::GetDefaultWheel(CAR_SPECS::GetCarIndex(car));
    // Turns an item number into a 0-based index: Wheel01 gives 0, and an item numbered four higher
    // gives 4. This needs the wheel items to be numbered consecutively in catalogue order.
    return static_cast<int>(item) - static_cast<int>(eItemKeys::Wheel01);
}

} // namespace

// ---- Profile ----

void CAR_CUSTOMIZATION::SetFreshProfile() {
    for (int i = 0; i < CAR_SPECS::kCarCount; ++i) {
        const auto car = static_cast<eCarType>(i);
        // Overwrites a wheel the player may already have chosen, so this belongs to a new or
        // cleared profile.
        WritePart(car, eCostumePart::Wheel, DefaultWheel(car));
    }
}

void CAR_CUSTOMIZATION::Reset() {
    // The loop walks positions in the unlock order, not car numbers, so it clears all cars only
    // while that order lists each of them.
    for (int position = 0; position < CAR_SPECS::kCarCount; ++position)
        RemoveCarCostume(CAR_SPECS::GetCarUnlockOrder(position));
    // Must come after the removal, which deletes the Wheel entries as well; the other way round,
    // all cars would be left reading wheel 0.
    SetFreshProfile();
    engine::Log::Info("Removing all previuos customization!!! ");
}

// ---- Parts ----

void CAR_CUSTOMIZATION::SetCarCostumePart(eCarType car, const std::string& part, int value) {
    if (!IsWritableCar(car, "CAR_CUSTOMIZATION.SetCarCostumePart")) return;
    // Neither the part text nor the value is checked. A misspelt part creates an entry that the
    // getters here do not look up.
    PlayerPrefsExt::SetInt(Key(car, part), value);
}

void CAR_CUSTOMIZATION::SetCarColorIndex(eCarType car, int index) {
    if (!IsWritableCar(car, "CAR_CUSTOMIZATION.SetCarColorIndex")) return;
    // The index is stored without comparing it to the car's colour count; GetCarColor deals with a
    // bad one when the colour is looked up.
    WritePart(car, eCostumePart::BodyColor, index);
}

int CAR_CUSTOMIZATION::GetPlayerCarColorIndex(eCarType car) {
    return ReadPart(ReadCar(car, "CAR_CUSTOMIZATION.GetPlayerCarColorIndex"), eCostumePart::BodyColor);
}

int CAR_CUSTOMIZATION::GetWheelColor(eCarType car, int wheelIndex) {
    return PlayerPrefsExt::GetInt(WheelColorKey(ReadCar(car, "CAR_CUSTOMIZATION.GetWheelColor"), wheelIndex), 0);
}

// ---- Body colours ----

engine::Color CAR_CUSTOMIZATION::GetCarColor(eCarType car, int colorIndex) {
    const sCarSpec spec = CAR_SPECS::GetCarSpecs(car);
    const int count = static_cast<int>(spec.Colors.size());
    if (colorIndex >= 0 && colorIndex < count) return spec.Colors[static_cast<std::size_t>(colorIndex)];
    // A negative index is treated like one past the end.
    engine::Log::Warning("ColorIndex[" + std::to_string(colorIndex) + "] out of range for car [" +
                         std::string(CarTypeName(car)) + "]. Max = " + std::to_string(count));
    // A car with an empty colour list gets a default-constructed colour, since front() on an empty
    // list is undefined.
    return count > 0 ? spec.Colors.front() : engine::Color{};
}

engine::Color CAR_CUSTOMIZATION::GetPlayerCarColor(eCarType car) {
    // Settling the car once makes the stored index and the colour list belong to the same car, and
    // an unknown car is warned about once rather than twice.
    const eCarType checked = ReadCar(car, "CAR_CUSTOMIZATION.GetPlayerCarColor");
    return GetCarColor(checked, ReadPart(checked, eCostumePart::BodyColor));
}

// ---- Whole costumes ----

void CAR_CUSTOMIZATION::SetCarCostume(eCarType car, const CarCostume& costume) {
    if (!IsWritableCar(car, "CAR_CUSTOMIZATION.SetCarCostume")) return;
    WritePart(car, eCostumePart::BodyKit, costume.bodyKit);
    WritePart(car, eCostumePart::BodyColor, costume.bodyColor);
    WritePart(car, eCostumePart::Wheel, costume.wheel);
    // The key carries the costume's own wheel: wheel 5 with colour 3 writes 3 under "WheelColor5"
    // and leaves the colours remembered for other wheels alone.
    PlayerPrefsExt::SetInt(WheelColorKey(car, costume.wheel), costume.wheelColor);
    WritePart(car, eCostumePart::WindowTint, costume.windowColor);
    WritePart(car, eCostumePart::SpoilerKit, costume.spoiler);
}

CarCostume CAR_CUSTOMIZATION::GetCarCostume(eCarType car) {
    constexpr std::string_view op = "CAR_CUSTOMIZATION.GetCarCostume";
    const eCarType checked = ReadCar(car, op);
    CarCostume costume;
    // A stored body kit of 7 comes back as 0 with a warning. The entry itself is not corrected, so
    // the next read warns again.
    costume.bodyKit = CheckedIndex(ReadPart(checked, eCostumePart::BodyKit), kBodyKitCount, op, "body kit");
    costume.bodyColor = ReadPart(checked, eCostumePart::BodyColor);
    costume.wheel = CheckedIndex(ReadPart(checked, eCostumePart::Wheel), WHEEL_SPECS::kWheelCount, op, "wheel");
    // Needs the wheel checked above: a stored wheel of 50 becomes wheel 0, and the colour is then
    // read from "WheelColor0", so wheel and colour stay a pair.
    costume.wheelColor = PlayerPrefsExt::GetInt(WheelColorKey(checked, costume.wheel), 0);
    costume.windowColor =
        CheckedIndex(ReadPart(checked, eCostumePart::WindowTint), WINDOW_SPECS::kWindowColorCount, op, "window tint");
    costume.spoiler = CheckedIndex(ReadPart(checked, eCostumePart::SpoilerKit), kSpoilerCount, op, "spoiler");
    return costume;
}

void CAR_CUSTOMIZATION::RemoveCarCostume(eCarType car) {
    if (!IsWritableCar(car, "CAR_CUSTOMIZATION.RemoveCarCostume")) return;
    PlayerPrefsExt::DeleteKey(PartKey(car, eCostumePart::BodyKit));
    PlayerPrefsExt::DeleteKey(PartKey(car, eCostumePart::Wheel));
    PlayerPrefsExt::DeleteKey(PartKey(car, eCostumePart::BodyColor));
    // Colours are remembered for wheels no longer mounted too. Deleting only the current wheel's
    // colour would let old choices reappear when the player changes wheels.
    for (int wheel = 0; wheel < kWheelColorKeyCount; ++wheel) PlayerPrefsExt::DeleteKey(WheelColorKey(car, wheel));
    PlayerPrefsExt::DeleteKey(PartKey(car, eCostumePart::WindowTint));
    PlayerPrefsExt::DeleteKey(PartKey(car, eCostumePart::SpoilerKit));
}

// Since this is the last index and not a number of entries, a loop over all wheels has to include
// it; stopping below it would miss wheel 41.
int CAR_CUSTOMIZATION::GetWheelCount() { return WHEEL_SPECS::kWheelCount - 1; }

CarCostume CAR_CUSTOMIZATION::GetRandomCostume(eCarType car) {
    // The count comes from the same car, so the colour drawn below fits that car's list.
    const int colorCount = static_cast<int>(CAR_SPECS::GetCarSpecs(car).Colors.size());
    // The draws are sequenced one statement each: ghost costumes must repeat for a seed.
    CarCostume costume;
    // The upper bound is left out of the draw, so a count can be passed directly: 4 body kits give
    // 0..3. Adding, removing or reordering a draw changes the values of those after it for a given
    // seed.
    costume.bodyKit = engine::Random::Range(0, kBodyKitCount);
    costume.bodyColor = engine::Random::Range(0, colorCount);
    costume.wheel = engine::Random::Range(0, WHEEL_SPECS::kWheelCount);
    costume.wheelColor = engine::Random::Range(0, WHEEL_SPECS::kWheelColorCount);
    costume.windowColor = engine::Random::Range(0, WINDOW_SPECS::kWindowColorCount);
    costume.spoiler = engine::Random::Range(0, kSpoilerCount);
    return costume;
}

CarCostume CAR_CUSTOMIZATION::GetTutorialCostume() {
    CarCostume costume;
    costume.bodyKit = 3;
    costume.bodyColor = 2;
    // This is a 0-based index, so the matching texture name is "wheel27".
    costume.wheel = 26;
    costume.wheelColor = 0;
    costume.windowColor = 4;
    costume.spoiler = 2;
    return costume;
}

// ---- Built cars ----

void CAR_CUSTOMIZATION::CustomizeCarWindowInit(engine::GameObject& car, int /*windowIndex*/, bool isShowroom) {
    // The path holds no car name: all cars share one window texture per quality folder.
    const std::string path =
        "Textures/Windows/" +
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::window, isShowroom) +
        "/car_windows";
    engine::Texture* texture = engine::Resources::Load<engine::Texture>(path);
    std::set<std::string, std::less<>> handled;
    for (engine::Renderer* renderer : car.GetComponentsInChildren<engine::Renderer>()) {
        engine::Material* material = renderer->SharedMaterial();
        if (!material) continue;
        const std::string& name = material->GetName();
        if (name.find("_windows") == std::string::npos) continue;
        // Several renderers can use the same window material; going by name, the texture is
        // assigned at its first appearance only.
        if (!handled.insert(name).second) continue;
        material->SetMainTexture(texture);
    }
}

void CAR_CUSTOMIZATION::CustomizeMaskColor(engine::GameObject& object, const engine::Color& color,
                                           std::string_view filter) {
    // Lower-cased once here, while each object name is lower-cased in the loop. An empty filter is
    // found in any name and so selects all the renderers.
    const std::string lowerFilter = engine::ToLower(filter);
    for (engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>()) {
        const std::string& objectName = renderer->GetGameObject()->GetName();
        if (engine::ToLower(objectName).find(lowerFilter) == std::string::npos) continue;
        engine::Material* material = renderer->SharedMaterial();
        // A matching renderer without a material takes the warning branch too, so the material is
        // not used before it is known to exist.
        if (material && material->HasProperty("_MaskColor")) {
            material->SetColor("_MaskColor", color);
        } else {
            engine::Log::Warning("This game object has no _MaskColor property. : " + objectName);
        }
    }
}

void CAR_CUSTOMIZATION::CustomizeCar(engine::GameObject& body, eCarType car, eCarStage /*stage*/, const CarCostume& c,
                                     bool isShowRoom) {
    // Comes first so that the new spoiler is already part of the body when the later steps walk
    // its renderers.
    CustomizeCarSpoiler(body, car, c.spoiler, isShowRoom);
    WHEEL_SPECS::ApplyWheelShader(body, car, isShowRoom, c);
    CustomizeCarWindowInit(body, 0, isShowRoom);
    // Comes last, and in the showroom it textures window, spoiler and wheel materials again by
    // their names, so its choice is the one that stays. In a race it skips them and the earlier
    // steps' textures remain.
    CustomizeCarByCostume(body, c, "", isShowRoom);
}

void CAR_CUSTOMIZATION::CustomizeCarSpoiler(engine::GameObject& car, eCarType carType, int spoilerIndex,
                                            bool isShowroom) {
    constexpr std::string_view op = "CAR_CUSTOMIZATION.CustomizeCarSpoiler";
    engine::Transform* holder = car.GetTransform()->Find("spoiler_position");
    if (!holder) {
        engine::Log::Warning(std::string(op) + ": " + car.GetName() + " of car " + std::string(CarTypeName(carType)) +
                             " has no \"spoiler_position\"; the car stays without a spoiler.");
        return;
    }
    // At once, so that the graphics set-up's lookup by name no longer finds the old one.
    if (engine::Transform* old = holder->Find("spoiler")) engine::Object::DestroyImmediate(old->GetGameObject());
    // Stands after the removal, so choosing spoiler 0 still takes the old one off. A negative
    // index counts as no spoiler.
    if (spoilerIndex <= 0) return;

    // The spoiler number doubles as the stage number: spoiler 2 uses the template and texture
    // names of the stage with value 2.
    const auto stage = static_cast<eCarStage>(spoilerIndex);
    const std::string templatePath = "Prefabs/Spoilers/" + CAR_SPECS::GetSpoilerTemplateName(carType, stage);
    const auto* spoilerTemplate = engine::Resources::Load<engine::GameObject>(templatePath);
    if (!spoilerTemplate) {
        engine::Log::Warning(std::string(op) + ": no spoiler template \"" + templatePath + "\" for spoiler " +
                             std::to_string(spoilerIndex) + "; the car stays without a spoiler.");
        return;
    }
    engine::GameObject* spoiler = engine::Object::Instantiate(spoilerTemplate);
    spoiler->SetName("spoiler");
    spoiler->GetTransform()->SetParent(holder, true);
    // Set after parenting because a local rotation is relative to the parent; identity then aligns
    // the spoiler with its holder.
    spoiler->GetTransform()->SetLocalRotation(engine::Quaternion::identity);

    const std::string texturePath =
        "Textures/Spoilers/" +
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::spoiler, isShowroom) + "/" +
        CAR_SPECS::GetSpoilersTextureName(carType, stage);
    engine::Texture* texture = engine::Resources::Load<engine::Texture>(texturePath);
    // Tested before the shader is changed, so that a missing texture leaves the template's shader
    // and texture together instead of mixing the two.
    if (!texture) {
        engine::Log::Warning("Cannot find spoiler texture resolution : " + texturePath);
        return;
    }
    auto* renderer = spoiler->GetComponentInChildren<engine::Renderer>();
    engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    if (!material) return;
    // If the shader is not found, the material keeps its present one and still receives the
    // texture.
    if (engine::Shader* shader = engine::Shader::Find(QUALITY_SPECS::GetSpoilerShader(isShowroom)))
        material->SetShader(shader);
    material->SetMainTexture(texture);
    // Asked after the shader change, because the shader determines which properties the material
    // has.
    if (isShowroom && material->HasProperty("_Cube")) {
        const std::string cubePath =
            "Textures/CubeMaps/" +
            QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::cubemap, true) +
            "/carselect_cubemap";
        if (engine::Cubemap* cube = engine::Resources::Load<engine::Cubemap>(cubePath))
            material->SetTexture("_Cube", cube);
    }
}

namespace {

using TextureType = QUALITY_SPECS::eCarTextureType;

// Case matters here: a material named with "_Windows" does not match "_windows" and falls through
// to the body's texture path.
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::string Folder(TextureType type, bool isShowroom) {
    return QUALITY_SPECS::GetCarTextureQualityFolder(type, isShowroom);
}

// The name of the material asset a material was copied from: a copy made for one renderer is
// named "<name> (Instance)", a copy of a copy once more.
std::string AssetMaterialName(std::string name) {
    // Suffixes are removed until none is left, so "body_lights (Instance) (Instance)" becomes
    // "body_lights". The text is a copy, and the material keeps its own name.
    constexpr std::string_view kCopySuffix = " (Instance)";
    while (name.ends_with(kCopySuffix)) name.resize(name.size() - kCopySuffix.size());
    return name;
}

// The texture path of a material by its name, or "" for a material whose own step textures it.
//   name contains         showroom path                                        in a race
//   "_windows"            Textures/Windows/<window>/car_windows                skipped
//   "_spoiler"            Textures/Spoilers/<spoiler>/<name>                   skipped
//   "_lights"             Textures/Cars/<lights>/<name>                        the same
//   "_wheels"             Textures/Wheels/<wheels>/<name>                      skipped
//   "carinterior"/"driver" Textures/Cars/<interior>/<name>                     skipped
//   anything else (body)  Textures/Cars/<main>/<name>                          the same
std::string CostumeTexturePath(const std::string& name, bool isShowroom) {
    // The first match decides: a name with both "_windows" and "_lights" is treated as a window.
    if (Contains(name, "_windows"))
        return isShowroom ? "Textures/Windows/" + Folder(TextureType::window, true) + "/car_windows" : "";
    if (Contains(name, "_spoiler"))
        return isShowroom ? "Textures/Spoilers/" + Folder(TextureType::spoiler, true) + "/" + name : "";
    // Lights and body get a path in both modes, and isShowroom only changes the quality folder.
    if (Contains(name, "_lights")) return "Textures/Cars/" + Folder(TextureType::lights, isShowroom) + "/" + name;
    if (Contains(name, "_wheels"))
        return isShowroom ? "Textures/Wheels/" + Folder(TextureType::wheels, true) + "/" + name : "";
    if (Contains(name, "carinterior") || Contains(name, "driver"))
        return isShowroom ? "Textures/Cars/" + Folder(TextureType::interior, true) + "/" + name : "";
    return "Textures/Cars/" + Folder(TextureType::main, isShowroom) + "/" + name;
}

} // namespace

void CAR_CUSTOMIZATION::CustomizeCarByCostume(engine::GameObject& car, const CarCostume& /*c*/,
                                              std::string_view cubeMapName, bool isShowroom) {
    engine::Cubemap* cube = nullptr;
    // Without a cube map name the pointer stays null and the materials keep the cube map they
    // have; CustomizeCar takes this route.
    if (!cubeMapName.empty())
        cube = engine::Resources::Load<engine::Cubemap>(
            "Textures/CubeMaps/" + Folder(TextureType::cubemap, isShowroom) + "/" + std::string(cubeMapName));
    // Each material once. The showroom gives renderers copies of their materials before this
    // pass, named "<name> (Instance)"; the copies of one material share that name but are each
    // drawn, and their textures are found under the asset's own name.
    std::set<const engine::Material*> handled;
    for (engine::Renderer* renderer : car.GetComponentsInChildren<engine::Renderer>()) {
        engine::Material* material = renderer->SharedMaterial();
        if (!material) continue;
        // Compares the materials themselves, not their names, so two copies with one name are both
        // textured while a material shared by two renderers is handled once.
        if (!handled.insert(material).second) continue;
        const std::string name = AssetMaterialName(material->GetName());
        // Only this test ignores case; the original spelling goes on to the path, where it becomes
        // part of the texture's name.
        if (Contains(engine::ToLower(name), "collision_")) continue;
        const std::string path = CostumeTexturePath(name, isShowroom);
        // A material textured by its own step is skipped, and the walk goes on: later body and
        // light materials still get their quality textures.
        if (path.empty()) continue;
        material->SetMainTexture(engine::Resources::Load<engine::Texture>(path));
        // Both conditions matter: a cube map that did not load would otherwise replace the
        // material's own, and not all materials have this property.
        if (cube && material->HasProperty("_Cube")) material->SetTexture("_Cube", cube);
    }
}
