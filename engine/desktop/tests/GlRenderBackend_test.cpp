// The OpenGL back-end against small fixed scenes, read back at chosen pixels.

#include "engine/desktop/tests/DisplayTest.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {

// Each test builds a small scene from the fixture's helpers, runs one or more frames through the
// driver and compares chosen pixels with colours worked out by hand. Most cameras are orthographic
// with a half-height of 1, so a world unit spans 32 of the 64 pixels and x = -0.5 lands on pixel
// 16; scenes with a perspective camera find their pixels by projecting a world point. A few tests
// also read the resource cache's upload counts or the log, or ask OpenGL itself. Edits to a scene
// show up on the screen only after the next Draw.
class GlRenderBackendTest : public DisplayTest {};

// A unit cube whose faces each have their own four corners, wound clockwise seen from outside.
MeshRenderer* MakeCube(const Color& color) {
    auto mesh = std::make_unique<Mesh>();
    const Vector3 normals[] = {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back};
    for (const Vector3& n : normals) {
        // The first in-plane axis must not be parallel to the normal, or the cross product below
        // would be zero and the face would collapse; the top and bottom faces therefore start from
        // right instead of up.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right : Vector3::up;
        Vector3 v = Vector3::Cross(n, u);
        // Decides the winding. For the normal +x, u is +y and v is +z; v x u is then -x, so the
        // two are swapped and the corners run (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)
        // in y and z. Without the swap the triangles would face into the cube and their
        // recalculated normals would point away from the light they should catch.
        if (Vector3::Dot(Vector3::Cross(v, u), n) < 0.0f) std::swap(u, v);
        // Taken before this face's corners are added, so its six indices start at its own first
        // vertex: 0, 4, 8 and so on up to 20.
        const int base = mesh->VertexCount();
        const Vector3 c = n * 0.5f;
        for (const Vector3& corner : {c - u * 0.5f - v * 0.5f, c - u * 0.5f + v * 0.5f, c + u * 0.5f + v * 0.5f,
                                      c + u * 0.5f - v * 0.5f})
            mesh->vertices.push_back(corner);
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
    }
    // Gives flat faces because no vertex is shared between them; with eight shared corners the
    // normals would be averaged and each face would shade as a gradient instead of one grey.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    GameObject* go = GameObject::Create("Cube");
    // The filter takes the mesh over, so the local pointer is empty from here on.
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = go->AddComponent<MeshRenderer>();
    Material* material = renderer->AdoptMaterial(std::make_unique<Material>("Standard"));
    material->SetColor("_Color", color);
    renderer->SetSharedMaterial(material);
    return renderer;
}

// The light's direction is the only thing that changes between the cases, so a wrong grey points
// at the lighting and not at the geometry. The camera looks from (-2, 2, -2) straight through the
// cube's centre, and the size of 0 makes it a perspective one.
TEST_F(GlRenderBackendTest, LitCubeFacesFollowTheLightDirection) {
    // Seen from the corner at -x, +y, -z: the left, top and front faces.
    Camera* camera = MakeCamera(Vector3(-2.0f, 2.0f, -2.0f), Vector3(1.0f, -1.0f, 1.0f).Normalized(), 0.0f);
    MakeCube(Color(0.5f, 0.5f, 0.5f, 1.0f));
    Light* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->SetType(LightType::Directional);

    // 0.5 x (ambient 0.2 + the cosine between the face's normal and the way to the light).
    struct Case {
        const char* name;
        Vector3 travels;
        int left, top, front;
    };
    // Full light gives 0.5 x 1.2 = 0.6, or 153; ambient alone gives 0.5 x 0.2 = 0.1, or 26; at 45
    // degrees it is 0.5 x (0.2 + 0.707) = 0.45, or 116. In the last case the front face's cosine
    // is -1 and has to count as 0, or it would fall below the ambient grey.
    const Case cases[] = {
        {"straight down: only the top", Vector3::down, 26, 153, 26},
        {"from the left", Vector3::right, 153, 26, 26},
        {"between: left and top at 45 degrees", Vector3(1.0f, -1.0f, 0.0f).Normalized(), 116, 116, 26},
        {"from behind: no face the camera sees", Vector3::back, 26, 26, 26},
    };
    for (const Case& c : cases) {
        // A directional light shines along its object's forward axis, so turning that axis to the
        // travel direction is enough; the position plays no part.
        light->GetTransform()->SetRotation(Quaternion::LookRotation(c.travels));
        Draw();
        SCOPED_TRACE(c.name);
        // The three probes lie on the planes x = -0.5, y = 0.5 and z = -0.5, one on each visible
        // face. Projecting them through the camera keeps the expected pixel right if the camera is
        // moved.
        EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(-0.5f, 0.0f, 0.1f)), c.left, c.left, c.left));
        EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(0.1f, 0.5f, 0.1f)), c.top, c.top, c.top));
        EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(0.1f, 0.0f, -0.5f)), c.front, c.front, c.front));
    }
}

// The light's type is left as it is created, so the expected values also rely on a new Light being
// a point light. The bulb sits level with the cube's centre on the left, which puts it below the
// plane of the top face: that face has a negative cosine and keeps the ambient 26.
TEST_F(GlRenderBackendTest, PointLightLightsTheFacesTurnedToItWithinItsRange) {
    Camera* camera = MakeCamera(Vector3(-2.0f, 2.0f, -2.0f), Vector3(1.0f, -1.0f, 1.0f).Normalized(), 0.0f);
    MakeCube(Color(0.5f, 0.5f, 0.5f, 1.0f));
    GameObject* bulb = GameObject::Create("Bulb");
    bulb->GetTransform()->SetPosition(Vector3(-2.0f, 0.0f, 0.0f));
    Light* light = bulb->AddComponent<Light>();
    light->SetRange(5.0f);
    Draw();
    // Left face: 0.5 x (0.2 + cosine 0.998 x fade (1 - 1.503 / 5) squared); the top faces away.
    EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(-0.5f, 0.0f, 0.1f)), 88, 88, 88));
    EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(0.1f, 0.5f, 0.1f)), 26, 26, 26));
    // The probe on the left face is 1.503 away from the bulb, beyond the new range of 1, so the
    // fade has to stop at zero. Squaring a negative 1 - 1.503 without that limit would light the
    // face again.
    light->SetRange(1.0f); // out of reach
    Draw();
    EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(-0.5f, 0.0f, 0.1f)), 26, 26, 26));
}

// The quad fills the view, so the centre pixel holds the shader's result mixed with the grey
// background of 0.2, which is 51. There is no light in the scene, and the rows still expect full
// material colours: these families are not dimmed to the ambient level.
TEST_F(GlRenderBackendTest, EachShaderFamilyMixesItsInputsAsItSays) {
    MakeCamera(Vector3(0, 0, -5), Vector3::forward, 1.0f, Color(0.2f, 0.2f, 0.2f, 1.0f));
    auto* lightmap = new Texture();
    // A single texel gives the same value at whatever UV the shader samples, so the test does not
    // depend on which coordinates the lightmap uses.
    lightmap->SetPixels(1, 1, {128, 128, 128, 255});
    struct Case {
        const char* shader;
        Color vertexColor;
        Color color;
        const char* lightmapProperty; // nullptr: none
        int r, g, b;
    };
    const Color white = Color::white;
    // Additive adds colour times alpha to the background: blue is 51 + 127.5 = 179 while red and
    // green stay at 51. Transparent mixes by alpha: blue is 127.5 + 25.5 = 153 and the others are
    // half of 51, or 26. The first row sets no texture, so a missing one has to count as white.
    // The lightmap multiplies once, without doubling: white x 128 is 128.
    const Case cases[] = {
        {"Unlit/Texture", white, Color(0.5f, 1, 1, 1), nullptr, 128, 255, 255},
        {"Custom/VertexColor", Color(1, 1, 0, 1), white, nullptr, 255, 255, 0},
        {"Custom/Lightmapped", white, white, "_LightMap", 128, 128, 128},
        {"Tolmek/TexLMw_CubeMap", white, white, "_LightTex", 128, 128, 128}, // the game's name for it
        {"Particles/Additive", white, Color(0, 0, 1, 0.5f), nullptr, 51, 51, 179},
        {"Transparent/Diffuse", white, Color(0, 0, 1, 0.5f), nullptr, 26, 26, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        MeshRenderer* quad = MakeQuad(Vector3::zero, 2.0f, 2.0f, c.shader, c.color);
        Mesh* mesh = quad->GetComponent<MeshFilter>()->SharedMesh();
        // One colour for each of the quad's four corners. Writing to the vector directly tells
        // nobody, hence the MarkChanged that follows.
        mesh->colors.assign(4, c.vertexColor);
        mesh->MarkChanged();
        if (c.lightmapProperty) quad->SharedMaterial()->SetTexture(c.lightmapProperty, lightmap);
        Draw();
        EXPECT_TRUE(NearColor(At(32, 32), c.r, c.g, c.b));
        // The quads share one place, so the old one must be gone before the next case; left alive,
        // it would lie under the blended shaders and change their background.
        Object::DestroyImmediate(quad->GetGameObject());
    }
    Object::DestroyImmediate(lightmap);
}

// The same expectations hold for five shader names, so they have to agree on two things: the face
// is lit like any diffuse surface, and the paint colour multiplies the lit base colour where the
// mask is white and leaves it alone where the mask is black.
TEST_F(GlRenderBackendTest, CarShadersLightTheirFacesAndPaintWhereTheColourMaskIsNotBlack) {
    MakeCamera(Vector3(0, 0, -5));
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->SetType(LightType::Directional);
    // Unpainted on the left half, painted on the right (two texels each, clear of the wrap).
    auto* mask = new Texture();
    // Each texel covers 16 pixels of the screen, with centres near 8, 24, 40 and 56. Pixel 12 lies
    // between the two black centres and pixel 52 between the two white ones, so even with smooth
    // filtering each reads a pure mask value.
    mask->SetPixels(4, 1, {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    struct Lighting {
        const char* name;
        Vector3 travels;
        int grey; // 0.5 x (ambient 0.2 + the cosine towards the light)
    };
    const Lighting lights[] = {{"onto the face", Vector3::forward, 153}, {"from behind it", Vector3::back, 26}};
    for (const char* shader : {"Tolmek/TexLMw_Cube_Mask_ColorMask_Android", "Tolmek/TexCol_ColorMask_EnvMap",
                               "Tolmek/Wheels/ColorMask_TexLMw_Android", "Tolmek/Wheels/AmbientCol_ColorMask",
                               "Tolmek/Windows/ColorMask_Cube_Opaque"}) {
        MeshRenderer* face = MakeQuad(Vector3::zero, 2.0f, 2.0f, shader, Color(0.5f, 0.5f, 0.5f, 1.0f));
        face->SharedMaterial()->SetTexture("_ColorMaskTex", mask);
        face->SharedMaterial()->SetColor("_MaskColor", Color(1.0f, 0.5f, 0.0f, 1.0f));
        for (const Lighting& light : lights) {
            SCOPED_TRACE(std::string(shader) + ", lit " + light.name);
            sun->GetTransform()->SetRotation(Quaternion::LookRotation(light.travels));
            Draw();
            // With the light on the face, the unpainted side is 153 in each channel and the
            // painted side is 153 x (1, 0.5, 0) = (153, 76, 0). From behind, the same factors
            // apply to the ambient grey: (26, 13, 0). Integer halving loses at most half a step,
            // well within the tolerance.
            EXPECT_TRUE(NearColor(At(12, 32), light.grey, light.grey, light.grey));
            EXPECT_TRUE(NearColor(At(52, 32), light.grey, light.grey / 2, 0));
        }
        Object::DestroyImmediate(face->GetGameObject());
    }
    Object::DestroyImmediate(mask);
}

// Material and image are both white here, yet the ground must get darker, so the shader may use
// them for the strength of the shadow but must not add their colour. The ground lies at z = 1
// behind the shadow at z = 0.
TEST_F(GlRenderBackendTest, CarShadowDarkensTheGroundUnderItSoftlyTowardsItsEdges) {
    MakeCamera(Vector3(0, 0, -5));
    MakeQuad(Vector3(0, 0, 1), 2.0f, 2.0f, "Unlit/Color", Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Over the middle half of the screen, with a plain white image as the generated one is.
    MeshRenderer* shadow = MakeQuad(Vector3::zero, 1.0f, 1.0f, "Tolmek/CarShadow_Android", Color(1, 1, 1, 0.6f));
    auto* white = new Texture();
    white->SetPixels(1, 1, {255, 255, 255, 255});
    shadow->SharedMaterial()->SetMainTexture(white);
    Draw();
    // The shadow spans pixels 16 to 48. Its middle is 128 x (1 - 0.6) = 51; pixel 18 is just
    // inside the edge and has to lie between the middle and the ground; pixel 8 is outside and
    // shows the ground alone.
    const int middle = At(32, 32)[0], nearEdge = At(18, 32)[0], beside = At(8, 32)[0];
    EXPECT_NEAR(middle, 51, 8) << "the ground's 128 less the shadow's alpha of 0.6";
    EXPECT_GT(nearEdge, middle + 10) << "fainter towards the edge";
    EXPECT_LT(nearEdge, 124) << "yet darker than the ground";
    EXPECT_TRUE(NearColor(At(8, 32), 128, 128, 128)) << beside;
    for (const int x : {18, 32, 46})
        for (const int channel : {0, 1, 2}) EXPECT_LE(At(x, 32)[static_cast<std::size_t>(channel)], 132) << "never brighter";
    Object::DestroyImmediate(white);
}

// The samples sit at the quarter points of the screen, which are the centres of the four texels,
// so filtering does not blend neighbours into them. A flip in either the upload or the read-back
// would swap the rows.
TEST_F(GlRenderBackendTest, TexturedQuadShowsEachTexelInItsCornerAndReadsBackTopRowFirst) {
    MakeCamera(Vector3(0, 0, -5));
    MeshRenderer* quad = MakeQuad(Vector3::zero, 2.0f, 2.0f, "Unlit/Texture");
    auto* texture = new Texture();
    // Rows from the top: red, green / blue, white.
    texture->SetPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    quad->SharedMaterial()->SetMainTexture(texture);
    Draw();
    EXPECT_TRUE(NearColor(At(16, 16), 255, 0, 0));
    EXPECT_TRUE(NearColor(At(48, 16), 0, 255, 0));
    EXPECT_TRUE(NearColor(At(16, 48), 0, 0, 255));
    EXPECT_TRUE(NearColor(At(48, 48), 255, 255, 255));
    // Two more frames with an unchanged texture, three in all; the count of one shows that the
    // cached copy is used again.
    Draw(2);
    EXPECT_EQ(Gl().Cache().TextureUploads(), 1) << "uploaded once, with its mipmaps";
    EXPECT_TRUE(texture->Pixels().empty()) << "the GPU keeps the image, the texture no copy";
    Object::DestroyImmediate(texture);
}

// Load has to hand back a usable texture for a file it cannot decode, so callers need no null
// check for it. The error is expected from Load itself, before any frame is drawn.
TEST_F(GlRenderBackendTest, UnreadableImageIsOneErrorAndAMagentaTexture) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "gl-unreadable-image";
    std::filesystem::create_directories(root / "Resources");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Load reads them. The file has the PNG signature and no valid chunk after it, so it passes as
    // a PNG and fails in decoding.
    std::ofstream(root / "Resources" / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing after it";
    // The root is the folder that contains "Resources", and the name passed to Load leaves out the
    // extension.
    Resources::SetRoot(root.string());
    auto* texture = Resources::Load<Texture>("broken");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "broken.png: the image cannot be decoded ("));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "); a 2x2 magenta image stands in"));
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);

    MakeCamera(Vector3(0, 0, -5));
    MakeQuad(Vector3::zero, 2.0f, 2.0f, "Unlit/Texture")->SharedMaterial()->SetMainTexture(texture);
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 255, 0, 255));
    Resources::SetRoot("");
}

// Blue at half strength over black gives (0, 0, 128); red over that gives (128, 0, 64). Drawn in
// the order of making, the result would be (64, 0, 128), so the pixel tells the two orders apart.
TEST_F(GlRenderBackendTest, TransparentQuadsBlendFromBackToFront) {
    MakeCamera(Vector3(0, 0, -5));
    // Made near first: the order of making must not decide the order of drawing.
    MakeQuad(Vector3(0, 0, 1), 2.0f, 2.0f, "Transparent/Diffuse", Color(1, 0, 0, 0.5f));
    MakeQuad(Vector3(0, 0, 3), 2.0f, 2.0f, "Transparent/Diffuse", Color(0, 0, 1, 0.5f));
    Draw();
    // Blue over black first, then red over that.
    EXPECT_TRUE(NearColor(At(32, 32), 128, 0, 64));
}

// The red quad covers pixels 32 to 64 and the blue one 0 to 48, so they overlap from 32 to 48.
// Pixel 36 would be red if the first camera's depth values survived, since red is nearer. Pixel 56
// would be black if the second camera cleared the colour as well.
TEST_F(GlRenderBackendTest, CamerasDrawByDepthAndTheSecondClearingDepthOnlyDrawsOverTheFirst) {
    // Made first, drawn second: it sees only layer 8 and keeps the first camera's colours.
    Camera* overlay = MakeCamera(Vector3(0, 0, -5));
    overlay->SetDepth(1.0f);
    overlay->SetClearFlags(CameraClearFlags::Depth);
    overlay->SetCullingMask(1 << 8);
    Camera* scene = MakeCamera(Vector3(0, 0, -5), Vector3::forward, 1.0f, Color(0, 1, 0, 1));
    scene->SetCullingMask(1 << 0);

    MakeQuad(Vector3(0.5f, 0, 2), 1.0f, 2.0f, "Unlit/Color", Color(1, 0, 0, 1)); // right half, near
    // Left half and farther away than the red quad, but its camera cleared the depth.
    MeshRenderer* far = MakeQuad(Vector3(-0.25f, 0, 5), 1.5f, 2.0f, "Unlit/Color", Color(0, 0, 1, 1));
    far->GetGameObject()->SetLayer(8);
    Draw();
    EXPECT_TRUE(NearColor(At(8, 32), 0, 0, 255));   // the overlay's quad
    EXPECT_TRUE(NearColor(At(36, 32), 0, 0, 255));  // over the red quad, though behind it
    EXPECT_TRUE(NearColor(At(56, 32), 255, 0, 0));  // the scene's quad where the overlay has none
    EXPECT_EQ(Gl().LastFrame().cameras, 2);
}

// No object is on layer 9, so the off-screen image is just its camera's yellow background. The
// depth of -1 makes that camera draw first, and the single Draw then already shows the filled
// texture on the quad.
TEST_F(GlRenderBackendTest, RenderTextureIsAMaterialsTexture) {
    auto* target = new RenderTexture(16, 16, 16);
    Camera* offscreen = MakeCamera(Vector3(0, 0, -5), Vector3::forward, 1.0f, Color(1, 1, 0, 1));
    offscreen->SetTargetTexture(target);
    offscreen->SetDepth(-1.0f);
    offscreen->SetCullingMask(1 << 9);
    Camera* main = MakeCamera(Vector3(0, 0, -5));
    main->SetCullingMask(1 << 0);
    MakeQuad(Vector3::zero, 1.0f, 1.0f, "Unlit/Texture")->SharedMaterial()->SetMainTexture(target);
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 255, 255, 0));
    EXPECT_TRUE(NearColor(At(4, 4), 0, 0, 0));
    EXPECT_TRUE(target->IsCreated());
    Object::DestroyImmediate(target);
    Draw(); // the framebuffer of a freed texture goes; nothing draws with it
}

// The mask has one bit for each face in the order +x, -x, +y, -y, +z, -z. The scene is empty, so a
// face that was rendered holds the probe's red background. The dimension is set before the first
// use, because the GPU object is made to match it, as the check of the cube flag confirms.
TEST_F(GlRenderBackendTest, RenderToCubemapFillsTheFacesAskedFor) {
    auto* cube = new RenderTexture(8, 8, 16);
    cube->SetDimension(TextureDimension::Cube);
    Camera* probe = MakeCamera(Vector3::zero, Vector3::forward, 0.0f, Color(1, 0, 0, 1));
    probe->SetEnabled(false); // renders on request only
    ASSERT_TRUE(probe->RenderToCubemap(cube, 1 << 0 | 1 << 5)); // +x and -z
    const GpuTarget* target = Gl().Cache().Target(*cube);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->cube);
    // The read-back below takes whatever cube map is bound, so the binding has to stay in place
    // until both faces are read; it is released afterwards.
    glBindTexture(GL_TEXTURE_CUBE_MAP, target->color);
    auto face = [](GLenum which) {
        // Room for the whole face, since OpenGL writes all 8 x 8 RGBA texels even though one is
        // looked at.
        std::vector<std::uint8_t> pixels(8 * 8 * 4);
        glGetTexImage(which, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return std::array<int, 4>{pixels[0], pixels[1], pixels[2], pixels[3]};
    };
    EXPECT_TRUE(NearColor(face(GL_TEXTURE_CUBE_MAP_POSITIVE_X), 255, 0, 0));
    EXPECT_TRUE(NearColor(face(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), 255, 0, 0));
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    Object::DestroyImmediate(cube);
}

// Two renderers over three frames make six draws with the unknown name, and together they may log
// one warning. The material's green must not show: magenta replaces it.
TEST_F(GlRenderBackendTest, ShaderWithoutFamilyDrawsMagentaWithOneWarningNamingIt) {
    MakeCamera(Vector3(0, 0, -5));
    MakeQuad(Vector3(-0.5f, 0, 0), 1.0f, 2.0f, "Custom/NoSuchFamily", Color(0, 1, 0, 1));
    MakeQuad(Vector3(0.5f, 0, 0), 1.0f, 2.0f, "Custom/NoSuchFamily", Color(0, 1, 0, 1));
    Draw(3);
    EXPECT_TRUE(NearColor(At(16, 32), 255, 0, 255));
    EXPECT_TRUE(NearColor(At(48, 32), 255, 0, 255));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "\"Custom/NoSuchFamily\""));
}

// The vertex shader is valid, so the failure has to be pinned on the fragment stage. The result is
// 0, OpenGL's name for no program, and the single error means that no second one follows from
// linking. Compiling needs a current context, which the fixture has opened.
TEST_F(GlRenderBackendTest, ProgramThatDoesNotCompileLogsItsInfoLogOnceAndGivesNone) {
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment = "#version 330 core\nout vec4 o;\nvoid main() { o = undeclared; }\n";
    EXPECT_EQ(ShaderLibrary::Build("broken", vertex, fragment), 0u);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "the fragment shader of \"broken\" does not compile"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "undeclared")) << "the compiler's own words follow";
}

// Three frames cost one upload, and two more after the edit cost one more. The quad first covers
// pixels 16 to 48; moved by 0.5 it covers 32 to 64, so pixels 56 and 20 swap between lit and black
// and prove that the new vertices are the ones drawn.
TEST_F(GlRenderBackendTest, MeshUploadsOnceAndAgainOnlyAfterItChanged) {
    MakeCamera(Vector3(0, 0, -5));
    MeshRenderer* quad = MakeQuad(Vector3::zero, 1.0f, 2.0f, "Unlit/Color", Color(1, 1, 1, 1));
    Draw(3);
    EXPECT_EQ(Gl().Cache().MeshUploads(), 1);
    EXPECT_TRUE(NearColor(At(32, 32), 255, 255, 255));
    EXPECT_TRUE(NearColor(At(56, 32), 0, 0, 0));

    // Moved to the right half in place, as procedural geometry is edited.
    Mesh* mesh = quad->GetComponent<MeshFilter>()->SharedMesh();
    for (Vector3& v : mesh->vertices) v.x += 0.5f;
    mesh->MarkChanged();
    mesh->RecalculateBounds();
    Draw(2);
    EXPECT_EQ(Gl().Cache().MeshUploads(), 2);
    EXPECT_TRUE(NearColor(At(56, 32), 255, 255, 255));
    EXPECT_TRUE(NearColor(At(20, 32), 0, 0, 0));
}

// The mesh stays with the source quad's filter and the skinned renderer gets a plain pointer to
// it, so the source is disabled and not destroyed. The mesh carries no bones; its place comes from
// the object at x = 0.5, which puts it over pixels 32 to 64.
TEST_F(GlRenderBackendTest, SkinnedRendererDrawsItsMeshWhereItsObjectIs) {
    MakeCamera(Vector3(0, 0, -5));
    MeshRenderer* source = MakeQuad(Vector3::zero, 1.0f, 2.0f, "Unlit/Color");
    Mesh* mesh = source->GetComponent<MeshFilter>()->SharedMesh();
    source->SetEnabled(false); // only the skinned renderer below draws the mesh
    GameObject* skinned = GameObject::Create("Shadow");
    skinned->GetTransform()->SetPosition(Vector3(0.5f, 0, 0));
    auto* renderer = skinned->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    MakeMaterial(*renderer, "Unlit/Color", Color(0, 1, 0, 1));
    Draw();
    EXPECT_TRUE(NearColor(At(48, 32), 0, 255, 0));
    EXPECT_TRUE(NearColor(At(16, 32), 0, 0, 0));
}

// At a distance of 5 and a 60 degree view, a world unit is about 11 pixels. The particle, the
// flare and the line are each a unit or more from the centre, which has to stay black.
TEST_F(GlRenderBackendTest, ParticlesFlaresAndLinesDrawInTheirColours) {
    Camera* camera = MakeCamera(Vector3(0, 0, -5), Vector3::forward, 0.0f);
    camera->SetFieldOfView(60.0f);

    GameObject* emitter = GameObject::Create("Sparks");
    emitter->GetTransform()->SetPosition(Vector3(-1.0f, 1.0f, 0.0f));
    auto* particles = emitter->AddComponent<ParticleSystem>();
    particles->SetPlayOnAwake(false);
    particles->SetStartSpeed(0.0f);
    particles->SetStartSize(1.0f);
    particles->SetStartColor(Color(1, 0, 0, 1));
    // One particle emitted by hand, with automatic play off and no speed, so it is still at its
    // emitter when the frame is drawn.
    particles->Emit(1);

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->GetTransform()->SetPosition(Vector3(1.0f, 1.0f, 0.0f));
    lamp->AddComponent<LensFlare>()->SetColor(Color(0, 1, 0, 1));

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({Vector3(-1.5f, -1.0f, 0.0f), Vector3(1.5f, -1.0f, 0.0f)});
    line->SetStartWidth(0.3f);
    line->SetEndWidth(0.3f);
    line->SetStartColor(Color(0, 0, 1, 1));
    line->SetEndColor(Color(0, 0, 1, 1));
    // The material stays white, so the blue has to come from the line's own start and end colours.
    MakeMaterial(*line, "Particles/Alpha Blended");
    Draw();

    const std::array<int, 4> spark = AtScreenPoint(*camera, Vector3(-1.0f, 1.0f, 0.0f));
    // Spark and glow are judged by their leading channel and near absence of the other two, which
    // leaves room for a soft image; the line is checked against its exact colour.
    EXPECT_GT(spark[0], 150);
    EXPECT_LT(spark[1] + spark[2], 20);
    const std::array<int, 4> glow = AtScreenPoint(*camera, Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_GT(glow[1], 150);
    EXPECT_LT(glow[0] + glow[2], 20);
    EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(0.0f, -1.0f, 0.0f)), 0, 0, 255));
    EXPECT_TRUE(NearColor(AtScreenPoint(*camera, Vector3(0.0f, 0.0f, 0.0f)), 0, 0, 0));
}

} // namespace
} // namespace engine::testing
