/*
 * Checks the camera's conversions between world, screen and viewport points, its rays, its pixel
 * size, the choice of the main camera and rendering into cube maps. The fixture fixes the screen
 * at 1280 x 720, and the expected pixels, aspect ratios and ray origins are derived from that
 * size. Drawing goes to a headless back-end that counts the cube map faces it was asked for.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/tests/MathExpect.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace engine;

namespace {

using engine::test::ExpectNear;

class CameraTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The centre pixel (640, 360) and the aspect of 16:9 used below depend on this size.
        Screen::SetResolution(1280, 720);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The screen size is static state and would otherwise carry over into later tests.
        Screen::ResetForTesting();
    }

    // The default tag keeps a camera out of the search for the main camera unless a test asks for
    // it.
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create("camera");
        go->SetTag(tag);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// A camera pose with one world point and the screen point it must map to, used in both directions.
struct ScreenCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    bool orthographic;
    Vector3 world;
    Vector3 screen; // pixels from the bottom left, and depth
};

inline void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CameraScreenPointTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// Viewport coordinates are the pixels divided by the screen size; the depth stays in world units.
// Going back needs that depth, since a pixel alone fixes just a ray.
TEST_P(CameraScreenPointTest, WorldToScreenAndBack) {
    const ScreenCase& c = GetParam();
    Camera* camera = MakeCamera(c.cameraPosition, c.cameraEuler);
    camera->SetOrthographic(c.orthographic);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(camera->WorldToViewportPoint(c.world), Vector3(c.screen.x / 1280, c.screen.y / 720, c.screen.z), 1e-5f);
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(camera->ViewportToWorldPoint(Vector3(c.screen.x / 1280, c.screen.y / 720, c.screen.z)), c.world);
}

// Default camera: vertical field of view 60, so at depth d the half height is d * tan(30).
const float kHalfHeightAt10 = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
// Half the view's width is its half height times this: about 5.77 x 1.78 = 10.26 at depth 10.
const float kAspect = 1280.0f / 720.0f;

// At depth 10 the corner lies 10.26 right and 5.77 up, which is pixel (1280, 720). Half the half
// width to the left is 640 - 320 = 320. The turned camera sees the point at depth 21 - 1 = 20. In
// the orthographic case, 2.5 below the centre of a half height of 5 is 360 - 180 = 180, and the
// depth is 30 + 10 = 40.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraScreenPointTest,
    ::testing::Values(
        ScreenCase{"centre", Vector3(0, 0, -10), Vector3::zero, false, Vector3(0, 0, 0), Vector3(640, 360, 10)},
        ScreenCase{"topRightCorner", Vector3(0, 0, -10), Vector3::zero, false,
                   Vector3(kHalfHeightAt10 * kAspect, kHalfHeightAt10, 0), Vector3(1280, 720, 10)},
        ScreenCase{"halfwayLeft", Vector3(0, 0, -10), Vector3::zero, false,
                   Vector3(-kHalfHeightAt10 * kAspect * 0.5f, 0, 0), Vector3(320, 360, 10)},
        // Yaw 90: the camera looks along world +x, its right is world -z.
        ScreenCase{"turned", Vector3(1, 2, 3), Vector3(0, 90, 0), false,
                   Vector3(21, 2, 3 - 20.0f * std::tan(30.0f * Mathf::Deg2Rad) * kAspect), Vector3(1280, 360, 20)},
        // Orthographic size 5: the view is 10 units high at any depth.
        ScreenCase{"orthographic", Vector3(0, 0, -10), Vector3::zero, true, Vector3(5 * kAspect, -2.5f, 30),
                   Vector3(1280, 180, 40)}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
    Camera* camera = MakeCamera(Vector3(0, 1, 0), Vector3(0, 90, 0));
    const Ray centre = camera->ScreenPointToRay(Vector3(640, 360, 0));
    // The camera looks along +x, so the ray starts 0.3, the near plane distance, in front of it,
    // although the screen point's z is 0.
    ExpectNear(centre.origin, Vector3(0.3f, 1, 0));
    ExpectNear(centre.direction, Vector3(1, 0, 0));

    const Vector3 target(50, 7, -12);
    // Sends a world point to the screen and back as a ray, which must point from the camera to
    // that same world point.
    const Ray toTarget = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    ExpectNear(toTarget.direction, (target - Vector3(0, 1, 0)).Normalized(), 1e-4f);

    camera->SetOrthographic(true);
    const Ray ortho = camera->ScreenPointToRay(Vector3(0, 720, 0));
    ExpectNear(ortho.direction, Vector3(1, 0, 0));
    // The top left pixel is 5 above the camera, 1 + 5 = 6, and 5 x aspect to its left, which is +z
    // at a yaw of 90. Orthographic rays are parallel, so the origin moves and the direction does
    // not.
    ExpectNear(ortho.origin, Vector3(0.3f, 6, 5 * kAspect));
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSizeAndAspect) {
    Camera* camera = MakeCamera(Vector3::zero, Vector3::zero);
    EXPECT_FLOAT_EQ(camera->Aspect(), kAspect);
    RenderTexture target(256, 128, 16);
    camera->SetTargetTexture(&target);
    EXPECT_EQ(camera->PixelWidth(), 256);
    EXPECT_EQ(camera->PixelHeight(), 128);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // A point straight ahead lands in the middle of the texture, no longer in the middle of the
    // screen.
    ExpectNear(camera->WorldToScreenPoint(Vector3(0, 0, 5)), Vector3(128, 64, 5));
    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    // An aspect set by hand wins until this call; then it follows the target again, 256 / 128 = 2.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // The texture is a local that ends before the camera does, so the camera lets go of it here
    // and falls back to the screen size.
    camera->SetTargetTexture(nullptr);
    EXPECT_EQ(camera->PixelWidth(), 1280);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* ui = MakeCamera(Vector3::zero, Vector3::zero);
    Camera* first = MakeCamera(Vector3::zero, Vector3::zero, "MainCamera");
    Camera* second = MakeCamera(Vector3::zero, Vector3::zero, "MainCamera");
    // Both cameras carry the tag; the one made first wins.
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // A camera on an inactive object counts as disabled, though its own flag is still set.
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The list holds enabled cameras with any tag, so just the untagged one is left.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{ui});
    Object::DestroyImmediate(ui->GetGameObject());
    EXPECT_TRUE(Camera::AllCameras().empty());
}

TEST_F(CameraTest, FieldOfViewAndClipPlanesRefuseBadValues) {
    Camera* camera = MakeCamera(Vector3::zero, Vector3::zero);
    camera->SetFieldOfView(200.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Camera: field of view 200"));
    // NaN is not clamped to a limit; the last good value stays.
    camera->SetFieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179.0f);
    camera->SetNearClipPlane(0.0f);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.01f);
    camera->SetFarClipPlane(0.001f); // behind the near plane: the projection still works
    EXPECT_TRUE(std::isfinite(camera->WorldToViewportPoint(Vector3(0, 0, 1)).x));
}

TEST_F(CameraTest, RenderToCubemapWorksFromADisabledCamera) {
    Camera* camera = MakeCamera(Vector3::zero, Vector3::zero);
    camera->SetEnabled(false);
    auto* backend = new HeadlessRenderBackend();
    // The render system takes ownership. The raw pointer is kept to read the counter and is valid
    // while this back-end stays set.
    RenderSystem::Get().SetBackend(std::unique_ptr<RenderBackend>(backend));

    Cubemap sky;
    EXPECT_TRUE(camera->RenderToCubemap(&sky));
    EXPECT_EQ(backend->CubemapFacesRendered(), 6);
    RenderTexture cube(128, 128, 16);
    cube.SetDimension(TextureDimension::Cube);
    // The mask has one bit per face, so a single bit adds one face: 6 + 1 = 7.
    EXPECT_TRUE(camera->RenderToCubemap(&cube, 1 << 4));
    // The test never creates the texture itself; rendering into it did.
    EXPECT_TRUE(cube.IsCreated());
    EXPECT_EQ(backend->CubemapFacesRendered(), 7);

    RenderTexture flat(128, 128, 16);
    EXPECT_FALSE(camera->RenderToCubemap(&flat));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Camera.RenderToCubemap: render texture \"\" is not a cube map."));
    // The cast picks the overload, because a bare nullptr would fit both the cube map and the
    // render texture version.
    EXPECT_FALSE(camera->RenderToCubemap(static_cast<Cubemap*>(nullptr)));
    // Both refused calls left the count at 7, so neither rendered a face.
    EXPECT_EQ(backend->CubemapFacesRendered(), 7);
}

} // namespace
