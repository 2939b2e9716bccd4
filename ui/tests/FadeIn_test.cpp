/*
 * Steps fading overlays through frames of fixed length and compares the alpha the fade reports
 * with the alpha its sprite shows. The first two tests copy overlay templates from the assets; the
 * last builds its overlay by hand, so that it can break the duration or leave the sprite out. A
 * fade is expected to follow real time and to reach its end even when it is set up wrongly.
 */
#include "ui/FadeIn.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace FadeIn_test {

using engine::GameObject;
using engine::LogLevel;

class FadeInTest : public drift::testing::CommittedAssetsTest {
protected:
    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. A
    // failed load therefore gives null, and the callers assert on the result before using it.
    static GameObject* NewOverlay(const std::string& path) {
        const GameObject* overlay = engine::Resources::Load<GameObject>(path);
        EXPECT_NE(overlay, nullptr) << path;
        return overlay ? engine::Object::Instantiate(overlay) : nullptr;
    }
    // Needs an overlay with a Sprite, which is why the last test reads CurrentAlpha alone.
    static float ShownAlpha(const GameObject* overlay) { return overlay->GetComponent<engine::Sprite>()->GetColor().a; }
};

constexpr float kFrame = 0.05f; // real seconds

// The race's fades last in real seconds: the same at time scale 2 and in a pause (scale 0).
TEST_F(FadeInTest, TheOverlaysFadeOverTheirDurationInRealTime) {
    struct Point {
        int frames; // since the overlay was made
        float alpha;
    };
    struct Case {
        const char* path;
        std::vector<Point> points;
    };
    // With frames of 0.05 s the fade-in takes 30 frames, or 1.5 s: frame 1 gives 1/30 and frame 15
    // gives 0.5. The fade-out takes 20 frames, or 1 s, and loses 0.05 a frame. The last point of
    // each lies at twice the duration, where the alpha must have stayed at its end value.
    const std::vector<Case> cases = {
        {"Prefabs/UI/Effects/FADE_IN_960", {{0, 0.0f}, {1, 1.0f / 30.0f}, {15, 0.5f}, {30, 1.0f}, {60, 1.0f}}},
        {"Prefabs/UI/Effects/FADE_OUT_960", {{0, 1.0f}, {1, 0.95f}, {10, 0.5f}, {20, 0.0f}, {40, 0.0f}}},
    };
    for (const float scale : {2.0f, 0.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " at time scale " + std::to_string(scale));
            engine::Time::SetTimeScale(scale);
            GameObject* overlay = NewOverlay(c.path);
            ASSERT_NE(overlay, nullptr);
            const FadeIn* fade = overlay->GetComponent<FadeIn>();
            int done = 0;
            for (const Point& p : c.points) {
                // Points count from the overlay's creation, so only the difference is run and the
                // points must be in rising order: going from 15 to 30 runs 15 frames. The first
                // point runs none and checks the alpha straight after the copy is made.
                Frames(p.frames - done, kFrame);
                done = p.frames;
                SCOPED_TRACE("after " + std::to_string(p.frames) + " frames");
                EXPECT_NEAR(fade->CurrentAlpha(), p.alpha, 1e-4f);
                EXPECT_NEAR(ShownAlpha(overlay), p.alpha, 1e-4f);
            }
            EXPECT_TRUE(fade->IsFinished());
            const engine::Color shown = overlay->GetComponent<engine::Sprite>()->GetColor();
            EXPECT_EQ(shown.r + shown.g + shown.b, 0.0f) << "the template's black";
            engine::Object::DestroyImmediate(overlay);
        }
    }
}

TEST_F(FadeInTest, SwitchedOffBeforeItStartsTheOverlayShowsItsColourAtOnce) {
    GameObject* overlay = NewOverlay("Prefabs/UI/Effects/FADE_IN_960");
    ASSERT_NE(overlay, nullptr);
    // Disabled before a frame has run. The sprite must then show alpha 1 at once, where the
    // enabled fade-in of the test above begins at 0.
    overlay->GetComponent<FadeIn>()->SetEnabled(false);
    EXPECT_EQ(ShownAlpha(overlay), 1.0f);
    Frames(10, kFrame);
    EXPECT_EQ(ShownAlpha(overlay), 1.0f) << "the opening black screen stays black";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(FadeInTest, ABadDurationOrAMissingSpriteIsLoggedAndTheFadeStillEnds) {
    struct Case {
        const char* label;
        float duration;
        bool sprite;
        const char* warning;
        float alphaAfterOneFrame;
    };
    // A bad duration ends the fade within one frame, at alpha 1. A missing sprite does not stop
    // the count: 0.05 s of a 1 s fade gives 0.05.
    const std::vector<Case> cases = {
        {"negative duration", -1.0f, true, "fade duration -1 s is out of range", 1.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), true, "is out of range 0 and up", 1.0f},
        {"no sprite", 1.0f, false, "has no Sprite", kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        GameObject* overlay = GameObject::Create("Overlay");
        overlay->SetActive(false); // fields are set before the fade wakes, as a template does
        if (c.sprite) overlay->AddComponent<engine::Sprite>();
        FadeIn* fade = overlay->AddComponent<FadeIn>();
        fade->fadeDuration = c.duration;
        overlay->SetActive(true);
        Frame(kFrame);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.warning));
        EXPECT_NEAR(fade->CurrentAlpha(), c.alphaAfterOneFrame, 1e-5f);
        engine::Object::DestroyImmediate(overlay);
    }
}

} // namespace FadeIn_test
