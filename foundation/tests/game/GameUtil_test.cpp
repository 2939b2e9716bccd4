/*
 * Exercises the static helpers of GameUtil: object lookup, screen geometry, number and time
 * formatting, name and email checks, and analytics forwarding. Two fixtures on top of EngineTest
 * supply the surroundings. One builds small object trees, cameras and a HUD, the other installs or
 * leaves out the plugin registry. A test builds its scene or a table of cases, calls the helper,
 * then compares the result and often the captured log, because many helpers report bad input by a
 * warning or error next to a neutral result. Screen size, plugin registry and plugin database
 * outlive a single test, so the fixtures reset them around each one.
 */
#include "foundation/game/GameUtil.h"

#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteText.h"
#include "screens_race/HUDController.h"
#include "services/plugins/PluginDatabase.h"
#include "services/plugins/VxPlugins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Rect;
using engine::Vector3;

class GameUtilTest : public engine::testing::EngineTest {
protected:
    // The resolution set by the geometry tests is global, so it is reset here. Otherwise a later
    // test would compute its pixel sizes from 1000 x 500.
    void TearDown() override {
        engine::Screen::ResetForTesting();
        EngineTest::TearDown();
    }

    static GameObject* Child(GameObject* parent, const std::string& name,
                             const Vector3& localPosition = Vector3::zero) {
        GameObject* child = GameObject::Create(name);
        // Passing false attaches the child without preserving its world position, and the next
        // call then sets the offset from the parent. World positions in the tests are therefore
        // sums along the chain, as in car_col (2,0,0) plus car_body (0,4,0) giving (2,4,0).
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        child->GetTransform()->SetLocalPosition(localPosition);
        return child;
    }

    // The size is half the height of the view in world units, so 5 shows 10 units from bottom to
    // top. Without a parent the camera's object is a root, which matters to the fallback test,
    // where only a root named "UICamera" is picked up.
    static engine::Camera* OrthographicCamera(const std::string& name, float size, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name);
        if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(size);
        return camera;
    }

    // Supplies the camera that the fallback test calls the display's camera. Creating the object
    // is enough for GameUtil to find it, so callers may ignore the returned pointer.
    static HUDController* Hud(engine::Camera* uiCamera) {
        auto* hud = GameObject::Create("INGAMEHUD")->AddComponent<HUDController>();
        hud->uiCamera = uiCamera;
        return hud;
    }
};

// Compares field by field with a tolerance of a few units in the last place, so a failure names
// the field that is off and rounding in the pixel arithmetic does no harm.
void ExpectRect(const Rect& r, float x, float y, float width, float height) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

// ---- Hierarchy ----

// Car_Player (0,0,0)
//   car_col (2,0,0)
//     car_body (0,4,0) -> world (2,4,0)
//   Wheels (100,0,0), inactive
//     wheel
//   wheel (0,0,6)
TEST_F(GameUtilTest, ChildLookupSearchesActiveObjectsParentFirstAndActivationReachesEveryDescendant) {
    GameObject* car = GameObject::Create("Car_Player");
    GameObject* col = Child(car, "car_col", Vector3(2, 0, 0));
    GameObject* body = Child(col, "car_body", Vector3(0, 4, 0));
    GameObject* wheels = Child(car, "Wheels", Vector3(100, 0, 0));
    GameObject* hiddenWheel = Child(wheels, "wheel");
    GameObject* wheel = Child(car, "wheel", Vector3(0, 0, 6));
    // Only the flag of Wheels itself is cleared. The wheel below it keeps its own flag but is no
    // longer active in the hierarchy, and that is the state the lookups have to notice.
    wheels->SetActive(false);

    EXPECT_EQ(GameUtil::FindChildByName(car, "Car_Player"), car);
    EXPECT_EQ(GameUtil::FindChildByName(car, "car_body"), body);
    EXPECT_EQ(GameUtil::FindChildByName(car, "wheel"), wheel) << "the inactive subtree is skipped";
    EXPECT_EQ(GameUtil::FindChildByName(car, "Car_player"), nullptr) << "names match exactly";
    // The last argument decides whether inactive objects are included. With false, the wheel under
    // the inactive Wheels drops out although its own flag is still set.
    EXPECT_EQ(GameUtil::FindChildrenByName(car, "wheel", false), std::vector<GameObject*>{wheel});
    // The order matters: Wheels was attached before the direct child wheel, and its subtree is
    // walked to the end first. A level-by-level search would return the two in the opposite order.
    EXPECT_EQ(GameUtil::FindChildrenByName(car, "wheel", true), (std::vector<GameObject*>{hiddenWheel, wheel}));

    // The center is the mean of the positions of the active objects, the root included: (0,0,0),
    // (2,0,0), (2,4,0) and (0,0,6) add up to (4,4,6), and a quarter of that is (1,1,1.5). Wheels
    // at x = 100 would shift the result visibly if it were counted.
    EXPECT_EQ(GameUtil::GetObjectCenterPosition(car), Vector3(1.0f, 1.0f, 1.5f));

    GameUtil::SetActiveRecursively(car, false);
    // ActiveSelf is checked because clearing only the root would already make ActiveInHierarchy
    // false for all descendants. This way the test proves that each object's own flag was cleared.
    for (GameObject* object : {car, col, body, wheels, hiddenWheel, wheel}) EXPECT_FALSE(object->ActiveSelf());
    GameUtil::SetActiveRecursively(car, true);
    // ActiveInHierarchy needs the flag of the object and of all its ancestors, so this also proves
    // that Wheels, switched off earlier on its own, came back.
    for (GameObject* object : {car, col, body, wheels, hiddenWheel, wheel}) EXPECT_TRUE(object->ActiveInHierarchy());
}

TEST_F(GameUtilTest, CenterOfAnObjectWithNoActiveObjectIsItsOwnPositionWithAWarning) {
    GameObject* section = GameObject::Create("section_0003");
    section->GetTransform()->SetPosition(Vector3(3, 0, -7));
    // The child lies at world (13,0,-7). If inactive objects were averaged the center would be
    // (8,0,-7), so the expected (3,0,-7) can only be the section's own position.
    Child(section, "ground_0003_col", Vector3(10, 0, 0));
    section->SetActive(false);

    const Vector3 center = GameUtil::GetObjectCenterPosition(section);
    EXPECT_EQ(center, Vector3(3, 0, -7));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "has no active object"));
}

// The text between the first lhs and the last rhs must be a plain number. A real zero and a
// failure both return 0, and only the warning tells them apart: "ground_0000_col" is silent while
// "ground_col" warns.
TEST_F(GameUtilTest, NumberBetweenCharactersReadsTheSectionNumberAndMalformedNamesGiveZero) {
    struct Case {
        const char* name;
        char lhs;
        char rhs;
        int expected;
        bool warns;
    };
    // The eleven-digit entry exceeds the range of a 32-bit int and gives 0 with a warning, not a
    // wrapped or clamped number. The "col_12_ground" entry holds a number but neither of the
    // requested brackets.
    const std::vector<Case> cases = {
        {"ground_0012_col", '_', '_', 12, false},
        {"ground_0000_col", '_', '_', 0, false},
        {"a_1_b_2_c", '_', '_', 0, true},  // first '_' to last '_' spans "1_b_2"
        {"seg[42]", '[', ']', 42, false},
        {"ground_col", '_', '_', 0, true},  // one '_': the first and the last are the same
        {"ground", '_', '_', 0, true},
        {"ground__col", '_', '_', 0, true},
        {"ground_00x2_col", '_', '_', 0, true},
        {"ground_99999999999_col", '_', '_', 0, true},
        {"col_12_ground", '[', ']', 0, true},
        {"", '_', '_', 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log collects across cases, so without clearing it the count below would include
        // warnings from earlier names.
        log.Clear();
        EXPECT_EQ(GameUtil::GetNumberBetweenCharacters(c.name, c.lhs, c.rhs), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u);
    }
}

TEST_F(GameUtilTest, ChildTextsAndButtonCallbacksAreSetByPathAndMissingPartsAreLogged) {
    GameObject* menu = GameObject::Create("menu");
    GameObject* panel = Child(menu, "panel");
    auto* panelText = panel->AddComponent<engine::SpriteText>();
    auto* title = Child(panel, "title")->AddComponent<engine::SpriteText>();
    // The icon carries no sprite text of its own, only its child caption does. It serves both as
    // the step down to a deeper descendant and as the target of the "has no sprite text" error.
    GameObject* icon = Child(panel, "icon");
    auto* caption = Child(icon, "caption")->AddComponent<engine::SpriteText>();
    auto* play = Child(menu, "play")->AddComponent<engine::Button>();

    GameUtil::TrySetChildText(menu, "panel/title", "GO");
    EXPECT_EQ(title->Text(), "GO");
    // Overwrites "GO" on the title and also reaches the caption two levels below the panel. The
    // panel has a text too, which must stay untouched.
    GameUtil::TrySetAllChildText(menu, "panel", "ALL");
    EXPECT_EQ(title->Text(), "ALL");
    EXPECT_EQ(caption->Text(), "ALL") << "every descendant";
    EXPECT_EQ(panelText->Text(), "") << "not the object itself";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Any component can be the callback's target, and the panel's text is merely at hand. The
    // button stores target and method name, and the helper returns the object found at the path.
    EXPECT_EQ(GameUtil::TrySetButtonCallback(menu, "play", panelText, "OnPlay"), play->GetGameObject());
    EXPECT_EQ(play->Target(), panelText);
    EXPECT_EQ(play->MethodToInvoke(), "OnPlay");

    GameUtil::TrySetChildText(menu, "panel/missing", "x");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot find child panel/missing for parent menu."));
    // A path that resolves to an object without a text is a different error from a path that does
    // not resolve, and it names the child rather than the whole path.
    GameUtil::TrySetChildText(menu, "panel/icon", "x");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Child icon has no sprite text."));
    EXPECT_EQ(GameUtil::TrySetButtonCallback(menu, "nothing", panelText, "OnPlay"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot find child nothing for parent menu."));
    // Earlier calls logged errors on purpose. Clearing them lets the count below show that the
    // panel without a button produces exactly one.
    log.Clear();
    EXPECT_EQ(GameUtil::TrySetButtonCallback(menu, "panel", panelText, "OnPlay"), panel)
        << "the child is returned without a button";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ---- Geometry and screen ----

TEST_F(GameUtilTest, ClosestPointOnLineClampsThePointButNotTheDistances) {
    // Here t is the distance along the line from a in world units, and tNorm is that distance
    // divided by the length. Only the returned point is limited to the segment, so callers can
    // read from t or tNorm how far outside they are.
    struct Case {
        const char* name;
        Vector3 a, b, point, expected;
        float t, tNorm;
    };
    // For "beyond b" the projection of (15,-2,0) lies at 15 on a segment of length 10: t is 15,
    // tNorm 1.5, and the point stops at b. When a equals b the length is zero and there is nothing
    // to divide by, so a is returned with both values 0.
    const std::vector<Case> cases = {
        {"inside", {0, 0, 0}, {10, 0, 0}, {4, 3, 0}, {4, 0, 0}, 4.0f, 0.4f},
        {"beyond b", {0, 0, 0}, {10, 0, 0}, {15, -2, 0}, {10, 0, 0}, 15.0f, 1.5f},
        {"before a", {0, 0, 0}, {0, 0, 4}, {1, 0, -2}, {0, 0, 0}, -2.0f, -0.5f},
        {"a equals b", {1, 2, 3}, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values match no expected result, so a call that left an output unwritten would
        // fail the checks.
        float t = -99.0f;
        float tNorm = -99.0f;
        EXPECT_EQ(GameUtil::ClosestPointOnLine(c.a, c.b, c.point, t, tNorm), c.expected);
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_FLOAT_EQ(tNorm, c.tNorm);
    }
}

// Screen 1000 x 500 and an orthographic size of 5: the view is 20 x 10 world units, 50 pixels each.
TEST_F(GameUtilTest, RectanglesAroundUIShapesAreInScreenPixelsFromTheBottomLeft) {
    engine::Screen::SetResolution(1000, 500);
    engine::Camera* camera = OrthographicCamera("UICamera", 5.0f);

    EXPECT_FLOAT_EQ(GameUtil::GetScreenToWorldRatio(camera), 50.0f);
    // The view reaches 10 units to each side and 5 up and down, so x = 5 gives 0.5 + 5/20 = 0.75
    // and y = -2.5 gives 0.5 - 2.5/10 = 0.25. The z value comes back as 7.
    const Vector3 n = GameUtil::GetNormScreenPosition(Vector3(5, -2.5f, 7), camera);
    EXPECT_EQ(n, Vector3(0.75f, 0.25f, 7));
    // The origin maps to pixel (500,250), and a 2 x 1 shape covers 100 x 50 pixels, so the corner
    // is (450,225). In the next call the center is (750,125) and the scales turn 2 x 2 units into
    // 4 x 1, or 200 x 50 pixels, with its corner at (650,100).
    ExpectRect(GameUtil::CreateRectAroundUIShape(Vector3::zero, 2, 1, 1, 1, camera), 450, 225, 100, 50);
    ExpectRect(GameUtil::CreateRectAroundUIShape(Vector3(5, -2.5f, 0), 2, 2, 2, 0.5f, camera), 650, 100, 200, 50);
    // Turned a quarter: 50 x 100 pixels before scaling, 100 x 300 after.
    ExpectRect(GameUtil::CreateRectAroundUIFlippedShape(Vector3::zero, 2, 1, 2, 3, camera), 475, 350, 100, 300);
}

// The order of preference is the camera passed in, the HUD's camera, a root object named
// "UICamera", then an empty rectangle. Cameras are added from the lowest rank upwards, each with
// its own size, so the measured width identifies the one in use.
TEST_F(GameUtilTest, RectanglesFallBackToTheDisplayCameraThenTheRootUICameraThenNothing) {
    engine::Screen::SetResolution(1000, 500);
    // The width of a 2 x 1 shape at the origin tells which camera was used: 500 / size.
    const auto width = [] { return GameUtil::CreateRectAroundUIShape(Vector3::zero, 2, 1, 1, 1).width; };

    GameObject* rig = GameObject::Create("rig");
    // Two decoys that must be passed over. If either were used, the width would be 500 for size 1
    // or 250 for size 2 instead of an empty rectangle.
    OrthographicCamera("UICamera", 1.0f, rig);  // not a root
    OrthographicCamera("MainCamera", 2.0f);     // not named "UICamera"
    EXPECT_EQ(GameUtil::CreateRectAroundUIShape(Vector3::zero, 2, 1, 1, 1), Rect());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no UI camera"));
    EXPECT_EQ(GameUtil::CreateRectAroundUIFlippedShape(Vector3::zero, 2, 1, 1, 1), Rect());
    EXPECT_FLOAT_EQ(GameUtil::GetWorldToScreenRatio(), 0.0f);

    OrthographicCamera("UICamera", 5.0f);
    EXPECT_FLOAT_EQ(width(), 100.0f);
    EXPECT_EQ(GameUtil::CreateRectAroundUIFlippedShape(Vector3::zero, 2, 1, 1, 1), Rect())
        << "the turned shape uses the display's camera only";

    // The root "UICamera" of size 5 still exists, so the width dropping from 100 to 50 proves that
    // the HUD's camera takes precedence over it.
    Hud(OrthographicCamera("HUDCamera", 10.0f));
    EXPECT_FLOAT_EQ(width(), 50.0f);
    // The quarter turn makes the shape's height of 1 unit the width on screen. At size 10 a unit
    // is 500 / 20 = 25 pixels.
    EXPECT_FLOAT_EQ(GameUtil::CreateRectAroundUIFlippedShape(Vector3::zero, 2, 1, 1, 1).width, 25.0f);
    // At size 10 the view is 40 units wide, so x = 10 lands at 0.5 + 10/40 = 0.75.
    EXPECT_FLOAT_EQ(GameUtil::GetNormScreenPosition(Vector3(10, 0, 0)).x, 0.75f);
    EXPECT_FLOAT_EQ(GameUtil::GetWorldToScreenRatio(), 10.0f / 500.0f * 0.5f);

    // A camera passed by the caller outranks both the HUD's and the root one: 500 / 2.5 = 200.
    engine::Camera* given = OrthographicCamera("given", 2.5f);
    EXPECT_FLOAT_EQ(GameUtil::CreateRectAroundUIShape(Vector3::zero, 2, 1, 1, 1, given).width, 200.0f);
}

// An angle beyond a full turn is moved by 360 once and then limited to min..max. For -800 this
// gives -440, which the range of ±720 lets through, while a second wrap would give -80. Exactly
// 360 is not wrapped, so a range of 0..360 keeps its upper end.
TEST_F(GameUtilTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const std::vector<Case> cases = {
        {-400, -90, 90, -40}, {400, -90, 90, 40}, {-800, -720, 720, -440},
        {120, -90, 90, 90},   {30, -90, 90, 30},  {360, 0, 360, 360},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameUtil::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// ---- Numbers and texts ----

TEST_F(GameUtilTest, RoundUsesTenTimesTheDecimalsAndHalvesToEvenInSinglePrecision) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // Ties go to the even neighbour: 1.775 * 20 is 35.5 in single precision and becomes 36, hence
    // 1.8, while 0.25 * 10 = 2.5 becomes 2, hence 0.2. Moving the arithmetic to double would
    // change such results.
    const std::vector<Case> cases = {
        {4.0f / 3.0f, 2, 1.35f}, {1.3333334f, 2, 1.35f}, {1.775f, 2, 1.8f},  // 1.775 in double would give 1.75
        {1.5f, 2, 1.5f},         {16.0f / 9.0f, 2, 1.8f},                    {0.25f, 1, 0.2f},
        {0.35f, 1, 0.4f},        {-0.25f, 1, -0.2f},                         {2.5f, 1, 2.5f},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtil::Round(c.value, c.decimals), c.expected) << c.value;

    // With 0 decimals the factor would be zero and so would the divisor. The value is returned
    // unchanged, with a warning.
    EXPECT_EQ(GameUtil::Round(1.775f, 0), 1.775f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "decimals must be at least 1"));
}

// The exact ties are the sensitive inputs here: 190.5 goes down to 190 and 571.5 up to 572, since
// both results are even. Rounding halves away from zero would give 191 for the first.
TEST_F(GameUtilTest, UnitConversionsRoundHalfToEven) {
    EXPECT_EQ(GameUtil::FtToMeter(10), 3);
    EXPECT_EQ(GameUtil::FtToMeter(1000), 305);
    EXPECT_EQ(GameUtil::FtToMeter(625), 190);   // exactly 190.5 in single precision
    EXPECT_EQ(GameUtil::FtToMeter(1875), 572);  // 571.5
    EXPECT_EQ(GameUtil::MileToKm(100), 161);
    EXPECT_EQ(GameUtil::MileToKm(2.5f), 4.0f);
    EXPECT_EQ(GameUtil::MileToKm(62.5f), 101.0f);       // 100.584
    EXPECT_EQ(GameUtil::MileToKm(1.55342793f), 2.0f);   // exactly 2.5
    // This direction keeps one decimal by rounding tenths: 10.1 km is about 62.76 tenths of a
    // mile, rounded to 63 and divided back to 6.3. MileToKm rounds to whole kilometres.
    EXPECT_EQ(GameUtil::KmToMile(10.1f), 6.3f);
    EXPECT_EQ(GameUtil::KmToMile(100.0f), 62.1f);
    EXPECT_EQ(GameUtil::KmToMile(0.40233615f), 0.2f);   // exactly 2.5 tenths
}

TEST_F(GameUtilTest, TimeTexts) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Hundredths are cut, not rounded, so 59.999 shows 99 and never spills into the next second.
    // getFormattedTime lets minutes pass 59, as in "60:00:50", whereas the LB form splits off
    // hours, which may grow to three digits.
    const std::vector<Case> cases = {
        {GameUtil::getFormattedTime(75.456f, true), "01:15:45"},
        {GameUtil::getFormattedTime(75.456f, false), "01:15"},
        {GameUtil::getFormattedTime(59.999f, true), "00:59:99"},
        {GameUtil::getFormattedTime(0.0f, true), "00:00:00"},
        {GameUtil::getFormattedTime(3600.5f, true), "60:00:50"},
        {GameUtil::GetFormatedTimeForAchievement(210), "3:30"},
        {GameUtil::GetFormatedTimeForAchievement(65), "1:05"},
        {GameUtil::GetFormatedTimeForAchievement(5), "0:05"},
        {GameUtil::GetFormatedTimeForAchievement(600), "10:00"},
        {GameUtil::GetFormatedTimeForLB(3725), "01:02:05"},
        {GameUtil::GetFormatedTimeForLB(59), "00:00:59"},
        {GameUtil::GetFormatedTimeForLB(36000), "10:00:00"},
        {GameUtil::GetFormatedTimeForLB(360000), "100:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    // The table calls the helpers while it is being built, so this count covers all of its
    // entries.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(GameUtil::getFormattedTime(bad, true), "00:00:00");
    // Each value that is not finite costs one warning and yields the zero time, so NaN and
    // infinity make two.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    // The seconds stop at the largest 32-bit int, 2147483647, which is 35791394 minutes and 7
    // seconds.
    EXPECT_EQ(GameUtil::getFormattedTime(3.0e9f, false), "35791394:07") << "saturates instead of overflowing";
}

TEST_F(GameUtilTest, FormatArgumentCountIsLoggedWithTheFormat) {
    EXPECT_EQ(GameUtil::GetStringFormatNbArgs("TrackStats_{0:00}_{1}"), 2);
    EXPECT_TRUE(log.Has(LogLevel::Info, "TrackStats_{0:00}_{1} = 2"));
    // Doubled braces are not treated as an escape: the inner "{0}" still counts as an item. In the
    // next line the newline inside the braces and the unclosed brace both prevent a match.
    EXPECT_EQ(GameUtil::GetStringFormatNbArgs("{{0}}"), 1);
    EXPECT_EQ(GameUtil::GetStringFormatNbArgs("{0\n} {"), 0);
    EXPECT_EQ(GameUtil::GetStringFormatNbArgs("no items"), 0);
}

// U+007F is the last accepted character and U+0080 the first refused one. The lone byte 0xFF is
// not valid UTF-8 and is refused as well, and empty text passes because it holds nothing to object
// to.
TEST_F(GameUtilTest, AsciiTestAcceptsUpToU007FOnly) {
    EXPECT_TRUE(GameUtil::ContainsOnlyASCIICharacter("Drift King.\nSecond line\r\n"));
    EXPECT_TRUE(GameUtil::ContainsOnlyASCIICharacter(""));
    EXPECT_TRUE(GameUtil::ContainsOnlyASCIICharacter("\x7F"));
    EXPECT_FALSE(GameUtil::ContainsOnlyASCIICharacter("\u0080"));
    EXPECT_FALSE(GameUtil::ContainsOnlyASCIICharacter("caf\u00e9"));
    EXPECT_FALSE(GameUtil::ContainsOnlyASCIICharacter("host\xff"));
}

// Unwanted characters are removed before the cut, so they do not use up the limit: "Dr. Drift-King
// 2000!" becomes "DrDriftKing2", whereas cutting first would leave "DrDriftKi". The limit counts
// UTF-16 units, and a character needing two of them is dropped whole rather than split.
TEST_F(GameUtilTest, ValidateNameKeepsWordCharactersOfEveryScriptAndCutsAtTwelve) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Dr. Drift-King 2000!", "DrDriftKing2"},
        {"Иван Петров!", "ИванПетров"},
        {"Александр Пушкин", "АлександрПуш"},  // twelve characters, not twelve bytes
        {"김 민준 #1", "김민준1"},
        {"李小龍 (冠军)", "李小龍冠军"},
        {"!!! --- ... ???", ""},
        {"   ", ""},
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL"},
        {"drift_king", "drift_king"},
        {"Jose\u0301 \u2605", "Jose\u0301"},      // the combining accent stays, the star goes
        {"Zo\u00eb \U0001F697 Racer", "Zo\u00ebRacer"},
        {"\uff11\uff12\uff13", "\uff11\uff12\uff13"},  // full-width digits are decimal digits
        {"ABCDEFGHIJK\U00020000", "ABCDEFGHIJK"},  // a letter of two UTF-16 units does not fit
        {"bad\xff utf8", "badutf8"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtil::ValidateName(c.name), c.expected) << c.name;
}

// The domain is converted to its ASCII form first and the pattern is applied to the result, so an
// address can fail at either step. Top-level names of 2 to 17 characters are accepted, and the
// match must cover the whole text, which is why a trailing newline fails.
TEST_F(GameUtilTest, EmailCheckConvertsInternationalDomainsAndMatchesThePattern) {
    struct Case {
        const char* text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"player@example.com", true},
        {"First.Last@Example.CO.UK", true},
        {"o'brien+drift_1@mail-server.example.org", true},
        {"\"drift king\"@example.com", true},
        {"racer@[192.168.0.1]", true},
        {"ivan.\u043f\u0435\u0442\u0440\u043e\u04322@example.com", true},  // word characters inside
        {"a@b.abcdefghijklmnopq", true},                                    // 17-character top level
        // Internationalised domains only match in their ASCII form.
        {"racer@\u043f\u0440\u0438\u043c\u0435\u0440.com", true},
        {"racer@\u4f8b\u3048.jp", true},
        {"racer@\ud55c\uad6d.kr", true},
        {"racer@\u00fc.de", true},
        {"racer@xn--bcher-kva.de", true},
        {"", false},
        {"plain", false},
        {"@example.com", false},
        {"racer@", false},
        {"two..dots@example.com", false},
        {".racer@example.com", false},
        {"racer.@example.com", false},
        {"\"\"@example.com", false},
        // The local part starts and ends with an ASCII letter or digit.
        {"\u0438\u0432\u0430\u043d@example.com", false},
        {"ivan.\u043f\u0435\u0442\u0440\u043e\u0432@example.com", false},
        // An internationalised top level becomes "xn--" plus letters: the hyphens do not fit the top-level part.
        {"racer@\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444", false},
        {"racer@\u4f8b\u3048.\u30c6\u30b9\u30c8", false},
        {"racer@example.c", false},
        {"racer@example", false},
        {"a@b.abcdefghijklmnopqr", false},  // 18-character top level
        {"racer@example..com", false},
        {"racer@exa mple.com", false},
        {"racer@[1.2.3]", false},
        {"racer@[1234.1.1.1]", false},
        {"a@b@example.com", false},
        {"racer@example.com\n", false},
        // The pattern alone would accept these; the IDNA conversion rejects them.
        {"racer@bad-.com", false},
        {"racer@ab--cd.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtil::IsValidEmail(c.text), c.valid) << c.text;
}

// ---- Analytics ----

class GameUtilAnalyticsTest : public engine::testing::EngineTest {
protected:
    // The registry's static state is cleared before the test too, so what other tests in the same
    // process left behind cannot decide where events go.
    void SetUp() override {
        EngineTest::SetUp();
        VxPlugin::VxPlugins::ResetForTesting();
    }
    // The registry goes first, then the database it was set up with, and the engine's own teardown
    // comes last.
    void TearDown() override {
        VxPlugin::VxPlugins::ResetForTesting();
        VxPlugin::PluginDatabase::SetInstanceForTesting(nullptr);
        EngineTest::TearDown();
    }
    static void CreateRegistry(bool analyticsEnabled) {
        // The database is installed before the component is created, so it is already in place for
        // any lookup made while the component is being added.
        auto database = std::make_unique<VxPlugin::PluginDatabase>();
        database->GooglePlay.analyticsEnabled = analyticsEnabled;
        VxPlugin::PluginDatabase::SetInstanceForTesting(std::move(database));
        GameObject::Create("VxPlugins")->AddComponent<VxPlugin::VxPlugins>();
    }
    // Every analytics operation that reaches the service logs this line (the service does not
    // send anything yet), so the count tells how many events were forwarded.
    std::size_t ForwardedEvents() const {
        // The comparison is on the full text. Rewording that log line would make the count zero
        // even though events still arrive.
        std::size_t count = 0;
        for (const engine::LogMessage& m : log.Messages())
            if (m.text == "This functionality is not supported by this platform.") ++count;
        return count;
    }
};

// Without a registry, or with analytics switched off in the database, events are dropped without
// an error. Game code may therefore log events without checking for a service first.
TEST_F(GameUtilAnalyticsTest, EventsReachOnlyAnImplementedAnalyticsService) {
    struct Case {
        const char* name;
        bool registry;
        bool implemented;
        std::size_t forwarded;
    };
    const std::vector<Case> cases = {
        {"no registry", false, false, 0},
        {"analytics not implemented", true, false, 0},
        {"analytics implemented", true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the objects and the registry of the previous case must
        // go before the next is set up. The case without a registry runs first, before any
        // database has been installed.
        engine::Runtime::Get().Reset();
        VxPlugin::VxPlugins::ResetForTesting();
        if (c.registry) CreateRegistry(c.implemented);
        // Messages logged during setup must not be counted, so the log is cleared only once the
        // registry stands.
        log.Clear();
        GameUtil::LogEvent("LoadingScreen");
        GameUtil::LogEventWithParameter("TrackStats_01_Career", "TrackAchievedMedal", "Gold");
        EXPECT_EQ(ForwardedEvents(), c.forwarded);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

} // namespace
