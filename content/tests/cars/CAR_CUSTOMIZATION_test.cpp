/*
 * Checks how a car's costume is saved, read back and applied to a built car. A costume is stored
 * part by part under text keys made of a prefix, the car's name and the part, with one wheel
 * colour entry per wheel, so the tests compare typed results with the raw entries. Range rules
 * apply when parts are read, so bad values are planted straight in the store and the expected
 * warning is looked up in the log. The scene tests build small object trees and check which
 * materials receive the mask colour or the window texture.
 */
#include "content/cars/CAR_CUSTOMIZATION.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using enum eCarType;

// Joins without separators: the wheel of car_mizuchi_srz is stored under
// CAR_CUSTOMIZATION_KEYcar_mizuchi_srzWheel. A wheel colour key also ends in the wheel's number,
// as in WheelColor5.
std::string Key(const std::string& carAndPart) { return "CAR_CUSTOMIZATION_KEY" + carAndPart; }

class CarCustomizationTest : public drift::testing::GameTest {};

// Every car's wheel on a fresh profile, as the garage must show it.
struct DefaultWheelCase {
    eCarType car;
    int wheel;
};
// Also serves as the list of cars for the reset and random costume tests, so a car left out here
// is skipped there as well.
const std::vector<DefaultWheelCase> kDefaultWheels = {
    {car_mizuchi_srz, 5},     {car_rohr_turbo, 15},   {car_wada_r2, 14},      {car_hydra_gsr, 20},
    {car_vampire_svx, 17},    {car_stinger_gts, 32},  {car_tomahawk_69, 33},  {car_vulture, 37},
    {car_tomahawk_600gt, 10}, {car_intenza_gs, 12},   {car_tensio_gtx, 6},    {car_elixa_m12, 30},
    {car_radia_helix, 24},    {car_kodora_turbo, 31}, {car_kommando_gto, 10}, {car_kunna_zxr, 21},
    {car_avaneo_turbo, 7},    {car_combusta_ls, 9},   {car_macero_gt, 3},     {car_oceana_lx, 12},
    {car_namazu_gts, 1},
};

TEST_F(CarCustomizationTest, AFreshProfileGivesEveryCarItsDefaultWheelAndNothingElse) {
    // Stops the test if the table's size drifts from the 21 cars, numbered 0 to 20, because the
    // loop can only check the cars it lists.
    ASSERT_EQ(kDefaultWheels.size(), 21u);
    CAR_CUSTOMIZATION::SetFreshProfile();
    for (const DefaultWheelCase& c : kDefaultWheels) {
        SCOPED_TRACE(std::string(CarTypeName(c.car)));
        const std::string car(CarTypeName(c.car));
        EXPECT_EQ(PlayerPrefsExt::GetInt(Key(car + "Wheel"), -1), c.wheel);
        for (const char* part : {"BodyKit", "BodyColor", "WindowTint", "SpoilerKit"})
            EXPECT_FALSE(PlayerPrefsExt::HasKey(Key(car + part))) << part;
        EXPECT_FALSE(PlayerPrefsExt::HasKey(Key(car + "WheelColor" + std::to_string(c.wheel))));
        EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(c.car), (CarCostume{0, 0, c.wheel, 0, 0, 0}));

        // Without the fresh profile a car never customised has wheel 0 too.
        CAR_CUSTOMIZATION::RemoveCarCostume(c.car);
        EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(c.car), CarCostume{});
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarCustomizationTest, ACostumeIsStoredPartByPartUnderItsCarsKeysAndReadsBack) {
    // Six different numbers, so two swapped parts would show. They stand in the order body kit,
    // body colour, wheel, wheel colour, window tint, spoiler, which the brace initialisers in the
    // other tests rely on too.
    const CarCostume costume{2, 7, 5, 11, 14, 3};
    CAR_CUSTOMIZATION::SetCarCostume(car_mizuchi_srz, costume);

    EXPECT_EQ(PlayerPrefsExt::GetInt(Key("car_mizuchi_srzBodyKit")), 2);
    EXPECT_EQ(PlayerPrefsExt::GetInt(Key("car_mizuchi_srzBodyColor")), 7);
    EXPECT_EQ(PlayerPrefsExt::GetInt(Key("car_mizuchi_srzWheel")), 5);
    EXPECT_EQ(PlayerPrefsExt::GetInt(Key("car_mizuchi_srzWheelColor5")), 11);
    EXPECT_EQ(PlayerPrefsExt::GetInt(Key("car_mizuchi_srzWindowTint")), 14);
    EXPECT_EQ(PlayerPrefsExt::GetInt(Key("car_mizuchi_srzSpoilerKit")), 3);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_mizuchi_srz), costume);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetPlayerCarColorIndex(car_mizuchi_srz), 7);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_rohr_turbo), CarCostume{}); // other cars untouched

    // The single-part setters write the same entries.
    CAR_CUSTOMIZATION::SetCarColorIndex(car_mizuchi_srz, 1);
    CAR_CUSTOMIZATION::SetCarCostumePart(car_mizuchi_srz, "SpoilerKit", 0);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_mizuchi_srz), (CarCostume{2, 1, 5, 11, 14, 0}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarCustomizationTest, EachWheelRemembersItsOwnColourOnEachCar) {
    // Putting on wheel 9 in colour 3 must leave wheel 5 in colour 7 on the same car. The colour in
    // a costume is looked up through the current wheel, so switching the wheel back needs no new
    // colour.
    CAR_CUSTOMIZATION::SetCarCostume(car_wada_r2, {0, 0, 5, 7, 0, 0});
    CAR_CUSTOMIZATION::SetCarCostume(car_wada_r2, {0, 0, 9, 3, 0, 0});
    // Writes a colour for wheel 12 while wheel 9 is on; the costume keeps showing 3 until the
    // wheel itself changes to 12.
    CAR_CUSTOMIZATION::SetCarCostumePart(car_wada_r2, "WheelColor12", 4);
    CAR_CUSTOMIZATION::SetCarCostume(car_hydra_gsr, {0, 0, 5, 20, 0, 0});

    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_wada_r2).wheelColor, 3);
    CAR_CUSTOMIZATION::SetCarCostumePart(car_wada_r2, "Wheel", 5); // back to the first wheel
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_wada_r2).wheelColor, 7);
    CAR_CUSTOMIZATION::SetCarCostumePart(car_wada_r2, "Wheel", 12);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_wada_r2).wheelColor, 4);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetWheelColor(car_wada_r2, 9), 3);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetWheelColor(car_wada_r2, 1), 0); // never set
    EXPECT_EQ(CAR_CUSTOMIZATION::GetWheelColor(car_hydra_gsr, 5), 20);
}

TEST_F(CarCustomizationTest, RemoveDeletesEveryPartAndResetRestoresTheFreshProfile) {
    // Each pass leaves one more wheel colour entry, 42 in the end, though only wheel 41 is still
    // on. Removal therefore has to go through all wheel numbers and not just the current one.
    for (int wheel = 0; wheel <= 41; ++wheel) CAR_CUSTOMIZATION::SetCarCostume(car_namazu_gts, {3, 2, wheel, 1, 4, 2});
    CAR_CUSTOMIZATION::SetCarCostume(car_oceana_lx, {1, 1, 1, 1, 1, 1});

    CAR_CUSTOMIZATION::RemoveCarCostume(car_namazu_gts);
    for (const char* part : {"BodyKit", "BodyColor", "Wheel", "WindowTint", "SpoilerKit"})
        EXPECT_FALSE(PlayerPrefsExt::HasKey(Key(std::string("car_namazu_gts") + part))) << part;
    for (int wheel = 0; wheel <= 41; ++wheel)
        EXPECT_FALSE(PlayerPrefsExt::HasKey(Key("car_namazu_gtsWheelColor" + std::to_string(wheel)))) << wheel;
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_oceana_lx), (CarCostume{1, 1, 1, 1, 1, 1}));

    // Has to work both on a car with no entries left and on one still customised: car_namazu_gts
    // returns to wheel 1 and car_oceana_lx to wheel 12, with the other parts at 0.
    CAR_CUSTOMIZATION::Reset();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Removing all previuos customization!!! "));
    for (const DefaultWheelCase& c : kDefaultWheels)
        EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(c.car), (CarCostume{0, 0, c.wheel, 0, 0, 0}))
            << CarTypeName(c.car);
}

// A stored part that a bad save, an older version or tampering left outside its catalogue.
struct StoredPartCase {
    const char* part;
    int stored;
    CarCostume expected;
    const char* warning; // "" when the value is handed out as stored
};

TEST_F(CarCustomizationTest, StoredPartsOutsideTheirCataloguesReadAsZeroWithAWarning) {
    const std::vector<StoredPartCase> cases = {
        {"BodyKit", 4, {}, "CAR_CUSTOMIZATION.GetCarCostume: body kit 4 is out of range 0..3; using 0."},
        {"BodyKit", -1, {}, "CAR_CUSTOMIZATION.GetCarCostume: body kit -1 is out of range 0..3; using 0."},
        {"BodyKit", 3, {3, 0, 0, 0, 0, 0}, ""},
        {"Wheel", 42, {}, "CAR_CUSTOMIZATION.GetCarCostume: wheel 42 is out of range 0..41; using 0."},
        {"Wheel", 41, {0, 0, 41, 0, 0, 0}, ""},
        {"WindowTint", 15, {}, "CAR_CUSTOMIZATION.GetCarCostume: window tint 15 is out of range 0..14; using 0."},
        {"WindowTint", 14, {0, 0, 0, 0, 14, 0}, ""},
        {"SpoilerKit", 4, {}, "CAR_CUSTOMIZATION.GetCarCostume: spoiler 4 is out of range 0..3; using 0."},
        {"SpoilerKit", 3, {0, 0, 0, 0, 0, 3}, ""},
        // Their readers have rules of their own (GetCarColor, the wheel shader's mask colour).
        {"BodyColor", 99, {0, 99, 0, 0, 0, 0}, ""},
        {"WheelColor0", 23, {0, 0, 0, 23, 0, 0}, ""},
    };
    for (const StoredPartCase& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + std::to_string(c.stored));
        // Without this the value of an earlier row would remain: body kit 3 would still be there
        // when the row for wheel 42 expects an all-zero costume.
        CAR_CUSTOMIZATION::RemoveCarCostume(car_vulture);
        PlayerPrefsExt::SetInt(Key(std::string("car_vulture") + c.part), c.stored);
        log.Clear();
        EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_vulture), c.expected);
        if (*c.warning) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        }
    }

    // A wheel read as 0 brings the colour of wheel 0 with it, not that of the stored number.
    CAR_CUSTOMIZATION::RemoveCarCostume(car_vulture);
    // 57 is past the last wheel, 41, so the wheel reads as 0. The colour key is then built with 0
    // and gives 2; using the stored 57 would give 9.
    PlayerPrefsExt::SetInt(Key("car_vultureWheel"), 57);
    PlayerPrefsExt::SetInt(Key("car_vultureWheelColor57"), 9);
    PlayerPrefsExt::SetInt(Key("car_vultureWheelColor0"), 2);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_vulture), (CarCostume{0, 0, 0, 2, 0, 0}));
}

TEST_F(CarCustomizationTest, BodyColoursOutsideTheCarsListGiveColourZeroWithTheCarsWarning) {
    const std::vector<engine::Color> colors = CAR_SPECS::GetCarSpecs(car_macero_gt).Colors;
    // Two colours are the least needed: index 1 is read at the end, and with a single colour the
    // first and the last would be the same entry.
    ASSERT_GE(colors.size(), 2u);
    const int count = static_cast<int>(colors.size());
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarColor(car_macero_gt, count - 1), colors.back());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // Joined behind the index to make the full text. The Max in it is the number of colours and
    // not the last index, so with 5 colours index 5 is refused as ColorIndex[5] with Max = 5.
    const std::string warning = "] out of range for car [car_macero_gt]. Max = " + std::to_string(count);
    for (int index : {count, -1}) {
        log.Clear();
        EXPECT_EQ(CAR_CUSTOMIZATION::GetCarColor(car_macero_gt, index), colors.front()) << index;
        EXPECT_TRUE(log.Has(LogLevel::Warning, "ColorIndex[" + std::to_string(index) + warning)) << index;
    }

    // The player's colour goes through the same rule with the stored index.
    CAR_CUSTOMIZATION::SetCarColorIndex(car_macero_gt, count);
    log.Clear();
    EXPECT_EQ(CAR_CUSTOMIZATION::GetPlayerCarColor(car_macero_gt), colors.front());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "ColorIndex[" + std::to_string(count) + warning));
    CAR_CUSTOMIZATION::SetCarColorIndex(car_macero_gt, 1);
    EXPECT_EQ(CAR_CUSTOMIZATION::GetPlayerCarColor(car_macero_gt), colors[1]);
}

TEST_F(CarCustomizationTest, CarsOutsideTheCatalogueWriteNothingAndReadTheFirstCar) {
    // The first car gets a costume unlike its default, so the fallback read at the end can be
    // recognised and a stray write to this car would show.
    CAR_CUSTOMIZATION::SetCarCostume(car_mizuchi_srz, {1, 2, 3, 4, 5, 0});
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"SetCarCostume", [] { CAR_CUSTOMIZATION::SetCarCostume(car_current, {3, 3, 3, 3, 3, 3}); }},
        {"SetCarCostumePart", [] { CAR_CUSTOMIZATION::SetCarCostumePart(car_qty, "Wheel", 9); }},
        {"SetCarColorIndex", [] { CAR_CUSTOMIZATION::SetCarColorIndex(car_current, 9); }},
        {"RemoveCarCostume", [] { CAR_CUSTOMIZATION::RemoveCarCostume(car_qty); }},
    };
    for (const auto& [name, write] : writes) {
        log.Clear();
        write();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << name;
    }
    EXPECT_FALSE(PlayerPrefsExt::HasKey(Key("Wheel")));
    EXPECT_FALSE(PlayerPrefsExt::HasKey(Key("BodyKit")));

    log.Clear();
    EXPECT_EQ(CAR_CUSTOMIZATION::GetCarCostume(car_current), (CarCostume{1, 2, 3, 4, 5, 0}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CAR_CUSTOMIZATION.GetCarCostume: car -1 is out of range 0..20; using 0."));
}

TEST_F(CarCustomizationTest, RandomCostumesDrawTheirSixPartsInOrderAndCoverEachCatalogue) {
    for (const DefaultWheelCase& c : kDefaultWheels) {
        SCOPED_TRACE(std::string(CarTypeName(c.car)));
        const int colorCount = static_cast<int>(CAR_SPECS::GetCarSpecs(c.car).Colors.size());
        // A different seed per car, used once for the expected draws and again for the call, so
        // both start from the same generator state.
        const int seed = 1000 + static_cast<int>(c.car);

        // The draws in their fixed order, so a seeded ghost race gets the same costume.
        engine::Random::InitState(seed);
        CarCostume expected;
        // The upper limit of Range is exclusive: 0 to 4 gives body kits 0 to 3. Each draw advances
        // the shared generator, so adding, dropping or moving one would change the parts after it.
        expected.bodyKit = engine::Random::Range(0, 4);
        expected.bodyColor = engine::Random::Range(0, colorCount);
        expected.wheel = engine::Random::Range(0, 42);
        expected.wheelColor = engine::Random::Range(0, 23);
        expected.windowColor = engine::Random::Range(0, 15);
        expected.spoiler = engine::Random::Range(0, 4);
        engine::Random::InitState(seed);
        EXPECT_EQ(CAR_CUSTOMIZATION::GetRandomCostume(c.car), expected);

        // Every draw lands inside the catalogue, and the draws reach both ends of each range.
        CarCostume low{99, 99, 99, 99, 99, 99};
        CarCostume high{-1, -1, -1, -1, -1, -1};
        // The widest fixed range has 42 wheels, so 3000 draws make a missed end very unlikely, and
        // as the sequence follows from the seed the result is the same on each run.
        for (int i = 0; i < 3000; ++i) {
            const CarCostume r = CAR_CUSTOMIZATION::GetRandomCostume(c.car);
            low = {std::min(low.bodyKit, r.bodyKit), std::min(low.bodyColor, r.bodyColor), std::min(low.wheel, r.wheel),
                   std::min(low.wheelColor, r.wheelColor), std::min(low.windowColor, r.windowColor),
                   std::min(low.spoiler, r.spoiler)};
            high = {std::max(high.bodyKit, r.bodyKit), std::max(high.bodyColor, r.bodyColor),
                    std::max(high.wheel, r.wheel), std::max(high.wheelColor, r.wheelColor),
                    std::max(high.windowColor, r.windowColor), std::max(high.spoiler, r.spoiler)};
        }
        EXPECT_EQ(low, CarCostume{});
        // GetWheelCount gives 41, the highest wheel index, while there are 42 wheels counting
        // wheel 0. That is why it matches the largest draw from Range(0, 42) with nothing taken
        // off, unlike colorCount.
        EXPECT_EQ(high, (CarCostume{3, colorCount - 1, CAR_CUSTOMIZATION::GetWheelCount(), 22, 14, 3}));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarCustomizationTest, TheTutorialCarWearsItsFixedCostume) {
    EXPECT_EQ(CAR_CUSTOMIZATION::GetTutorialCostume(), (CarCostume{3, 2, 26, 0, 4, 2}));
    EXPECT_EQ(CAR_CUSTOMIZATION::GetWheelCount(), 41);
}

// ---- Built cars ----

class CarCustomizationSceneTest : public CarCustomizationTest {
protected:
    // The base teardown has to run before the materials are freed, because the renderers were
    // given plain pointers to them. The resource root is shared state, so it is reset to keep one
    // test's folder out of the next.
    void TearDown() override {
        engine::Resources::SetRoot("");
        CarCustomizationTest::TearDown();
        m_materials.clear(); // after the renderers are gone
    }
    // A material whose shader is not listed, so its properties are exactly those it was given.
    engine::Material* MakeMaterial(const std::string& name, bool hasMaskColor) {
        auto material = std::make_unique<engine::Material>("Test/Unlisted");
        material->SetName(name);
        // The black start colour both creates the property and gives the tests something to
        // compare with when a material should stay untouched.
        if (hasMaskColor) material->SetColor("_MaskColor", engine::Color(0, 0, 0, 1));
        m_materials.push_back(std::move(material));
        // The pointer stays valid when the vector grows, since only the unique_ptrs move and not
        // the materials.
        return m_materials.back().get();
    }
    static engine::GameObject* MakePart(engine::GameObject* parent, const std::string& name,
                                        engine::Material* material) {
        engine::GameObject* part = engine::GameObject::Create(name);
        part->GetTransform()->SetParent(parent->GetTransform(), false);
        if (material) part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return part;
    }

    std::vector<std::unique_ptr<engine::Material>> m_materials;
};

TEST_F(CarCustomizationSceneTest, MaskColourGoesToTheActiveRenderersWhoseNamesMatchTheFilter) {
    engine::GameObject* car = engine::GameObject::Create("showroom");
    engine::Material* body = MakeMaterial("car01_body", true);
    engine::Material* wheel = MakeMaterial("wheels", true);
    engine::Material* plain = MakeMaterial("wheel_plain", false);
    engine::Material* hidden = MakeMaterial("car01_hidden", true);
    MakePart(car, "Car_Body", body);
    engine::GameObject* wheels = MakePart(car, "wheels", nullptr);
    MakePart(wheels, "wheel_FL_mesh", wheel);
    MakePart(wheels, "Wheel_spare", plain);
    MakePart(car, "car_hidden", hidden)->SetActive(false);

    const engine::Color red(1, 0, 0, 1);
    // The filter ignores case: CAR reaches Car_Body with its material car01_body. The hidden part
    // matches as well but is inactive, so its material stays black.
    CAR_CUSTOMIZATION::CustomizeMaskColor(*car, red, "CAR");
    EXPECT_EQ(body->GetColor("_MaskColor"), red);
    EXPECT_EQ(hidden->GetColor("_MaskColor"), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(wheel->GetColor("_MaskColor"), engine::Color(0, 0, 0, 1));
    // Wheel_spare has no mask colour, yet gives no warning here because the filter leaves it out.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    const engine::Color blue(0, 0, 1, 1);
    CAR_CUSTOMIZATION::CustomizeMaskColor(*car, blue, "wheel");
    EXPECT_EQ(wheel->GetColor("_MaskColor"), blue);
    EXPECT_EQ(body->GetColor("_MaskColor"), red);
    EXPECT_FALSE(plain->HasProperty("_MaskColor"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "This game object has no _MaskColor property. : Wheel_spare"));
}

TEST_F(CarCustomizationSceneTest, WindowInitTexturesEachWindowMaterialOnceAndLeavesTheRest) {
    engine::GameObject* car = engine::GameObject::Create("car");
    engine::Material* windows = MakeMaterial("car01_windows", false);
    // A second material object with the same name. Window materials are told apart by name, so
    // once the first is handled this one is passed over.
    engine::Material* sameName = MakeMaterial("car01_windows", false);
    engine::Material* body = MakeMaterial("car01_body", false);
    MakePart(car, "glass_front", windows);
    MakePart(car, "glass_rear", windows);
    MakePart(car, "glass_side", sameName);
    MakePart(car, "car_body", body);

    const std::string root = DataFolder() + "/assets";
    std::filesystem::create_directories(root + "/Resources");
    engine::Resources::SetRoot(root);

    // Without the texture the window material is left with none.
    CAR_CUSTOMIZATION::CustomizeCarWindowInit(*car, 7, false);
    // Having the property with a null texture shows that the material was reached and given
    // nothing, whereas the body material was not touched.
    EXPECT_TRUE(windows->HasProperty("_MainTex"));
    EXPECT_EQ(windows->GetMainTexture(), nullptr);
    EXPECT_FALSE(body->HasProperty("_MainTex"));

    const std::string folder =
        QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::window, true);
    std::filesystem::create_directories(root + "/Resources/Textures/Windows/" + folder);
    std::string error;
    ASSERT_TRUE(engine::PngWriter::Write(root + "/Resources/Textures/Windows/" + folder + "/car_windows.png", 1, 1,
                                         {255, 255, 255, 255}, error))
        << error;

    CAR_CUSTOMIZATION::CustomizeCarWindowInit(*car, 0, true);
    ASSERT_NE(windows->GetMainTexture(), nullptr);
    // The path is relative to the Resources folder and has no .png ending.
    EXPECT_EQ(engine::Resources::PathOf(windows->GetMainTexture()), "Textures/Windows/" + folder + "/car_windows");
    EXPECT_FALSE(sameName->HasProperty("_MainTex")); // a material of a name already handled
    EXPECT_FALSE(body->HasProperty("_MainTex"));
}

} // namespace
