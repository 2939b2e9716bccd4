/*
 * Draws the scene with OpenGL into an offscreen screen image or a camera's render texture, and
 * copies the screen image to the window on request. BeginFrame sizes and clears that image,
 * DrawCamera turns each camera into a View, and DrawView gathers lights and items and draws meshes
 * and strips before particles, texts, sprites and flares. EndFrame then sweeps the GPU cache and
 * publishes the statistics. Geometry built on the processor goes through one shared stream buffer.
 * Blend, depth and program state carries over between draws, so the steps set or restore what the
 * next one relies on. The GL context must be current throughout.
 */
#include "engine/desktop/GlRenderBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/MeshFilter.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/text/Unicode.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"
#include "engine/ui/UiManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

/// A text mesh that draws a hidden sprite text's label stays undrawn, as the sprite text would.
bool HiddenLabel(const Renderer& renderer) {
    const SpriteText* label = renderer.GetComponent<SpriteText>();
    return label && label->IsHidden();
}

// Sizes the arrays in Lights and caps what DrawView collects. Further point lights are left out in
// the order of the light list, not by distance or brightness.
constexpr int kMaxPointLights = 4;
/// Light every lit surface gets, unless its material sets "_AmbColor".
const Color kAmbient(0.2f, 0.2f, 0.2f, 1.0f);

// A location of -1 means the program has no such uniform, so the upload is skipped. GL reads
// sixteen consecutive floats from m00 without transposing, so the matrix must lie in memory column
// by column.
void Upload(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, &m.m00);
}

// Quads that carry their own texture coordinates (particles, sprites, glyphs, flares) use
// them as they are, whatever material drew with the program before.
void UseProgramForQuads(const GlProgram& program, const Matrix4x4& viewProj) {
    // Uniforms go to the program in use, so it is bound first. The model matrix is the identity
    // because callers pass corners already in world space or in pixels.
    glUseProgram(program.id);
    Upload(program.viewProj, viewProj);
    Upload(program.model, Matrix4x4::identity);
    // Scale 1 and offset 0 undo the tiling that ApplyMaterial may have left in this program, since
    // uniform values persist between draws.
    if (program.mainTextureTransform >= 0) glUniform4f(program.mainTextureTransform, 1.0f, 1.0f, 0.0f, 0.0f);
    glUniform1i(program.alphaTexture, 0);
    glUniform1i(program.masked, 0);
    // Callers bind their texture right after this without choosing a unit, so unit 0 must be the
    // active one.
    glActiveTexture(GL_TEXTURE0);
}

// The normal matrix: the inverse transpose of the model's upper 3x3, column by column.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    // This keeps normals perpendicular to a surface that is scaled unevenly: a model stretched by
    // 2 along x gives a factor of 0.5 for the normal's x. The translation is dropped with the
    // fourth row and column.
    const Matrix4x4 n = model.Inverse().Transpose();
    return {n.m00, n.m10, n.m20, n.m01, n.m11, n.m21, n.m02, n.m12, n.m22};
}

// Quads and strips have no surface normal of their own, so a fixed one facing -z fills the slot.
// The second texture coordinates repeat the first.
GpuVertex Vertex(const Vector3& p, float u, float v, const Color& c) {
    return GpuVertex{{p.x, p.y, p.z}, {0.0f, 0.0f, -1.0f}, {u, v}, {u, v}, {c.r, c.g, c.b, c.a}};
}

// A vertex whose second UVs differ from its first (the mask of a map sprite).
GpuVertex Vertex(const Vector3& p, const Vector2& uv, const Vector2& uv2, const Color& c) {
    return GpuVertex{{p.x, p.y, p.z}, {0.0f, 0.0f, -1.0f}, {uv.x, uv.y}, {uv2.x, uv2.y}, {c.r, c.g, c.b, c.a}};
}

// Two triangles over four corners in order around the quad.
void AddQuad(std::vector<GpuVertex>& vertices, std::vector<GLuint>& indices, const std::array<GpuVertex, 4>& corners) {
    // The base is taken before the corners are appended, so the indices point at the new ones.
    // With 4 vertices already present the quad adds 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<GLuint>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Blends all four channels without clamping t, so callers keep it within 0 to 1. The result is a
// reference to the caller's own variable and lives only as long as that does. From 0.2 to 0.6 at t
// = 0.5 a channel becomes 0.4.
const Color& Lerp(const Color& a, const Color& b, float t, Color& out) {
    out = Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    return out;
}

} // namespace

// What one camera (or one cube face) draws with.
struct GlRenderBackend::View {
    // The right and up axes turn particles and strips towards the viewer, and forward measures
    // depth for sorting. A culling mask of -1 has all 32 bits set and so sees every layer.
    Matrix4x4 viewProj;
    Vector3 position, forward, right, up;
    int width = 1, height = 1;
    int cullingMask = -1;
};

// The black default colour means that a scene without a directional light gets nothing from it.
// Positions and colours are packed three floats to a light, so light i starts at i * 3, the layout
// that glUniform3fv takes.
struct GlRenderBackend::Lights {
    Vector3 direction = Vector3::down;
    Color directional = Color(0, 0, 0, 1);
    int points = 0;
    std::array<float, 3 * kMaxPointLights> pointPos{};
    std::array<float, 3 * kMaxPointLights> pointColor{};
    std::array<float, kMaxPointLights> pointRange{};
};

// One renderer's draw: a static mesh, or strip geometry built for this view.
struct GlRenderBackend::Item {
    // A null mesh marks a strip. Strip vertices are already in world space, so the model matrix
    // then keeps its identity default. The renderer, material and mesh are borrowed pointers used
    // only while one DrawView runs.
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    ShaderFamily family = ShaderFamily::None;
    const GpuMesh* mesh = nullptr;
    Matrix4x4 model = Matrix4x4::identity;
    std::vector<GpuVertex> stripVertices;
    std::vector<GLuint> stripIndices;
    float depth = 0.0f;
};

// Creates GL objects straight away, so a context must be current before the back-end is
// constructed.
GlRenderBackend::GlRenderBackend() : m_shaders(std::make_unique<ShaderLibrary>()), m_cache(std::make_unique<GpuCache>()) {
    glGenVertexArrays(1, &m_streamVao);
    glGenBuffers(1, &m_streamVbo);
    glGenBuffers(1, &m_streamIbo);
    glBindVertexArray(m_streamVao);
    // Vertex attributes are recorded against the array buffer bound at that moment, so the stream
    // buffer is bound before the layout is described.
    glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    GpuCache::DescribeVertexLayout();
    // The element buffer binding belongs to the vertex array, so it is made while that array is
    // bound. DrawStream relies on this and never binds the index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streamIbo);
    glBindVertexArray(0);
    // A sampler bound to a texture unit overrides the filter and wrap settings of the texture
    // there. DrawTextMeshes uses this to draw one atlas either smooth or with hard pixels.
    glGenSamplers(1, &m_pointSampler);
    glSamplerParameteri(m_pointSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(m_pointSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(m_pointSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_pointSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Front faces wind clockwise (Mesh.h); the projection keeps the handedness on screen.
    glFrontFace(GL_CW);
    // Only the choice of face is made here; DrawItem switches culling on or off for each draw.
    glCullFace(GL_BACK);
}

// The shader library and the GPU cache are members and are destroyed after this body, so the
// context has to stay current until the whole object is gone.
GlRenderBackend::~GlRenderBackend() {
    m_atlases.clear();
    glDeleteSamplers(1, &m_pointSampler);
    glDeleteBuffers(1, &m_streamVbo);
    glDeleteBuffers(1, &m_streamIbo);
    glDeleteVertexArrays(1, &m_streamVao);
}

void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    if (!m_drawing) return;
    // A size of zero or less becomes 1, so the screen image has at least one pixel each way.
    m_screenWidth = std::max(screenWidth, 1);
    m_screenHeight = std::max(screenHeight, 1);
    // Counts gather in m_pending and reach m_last only in EndFrame, so the published statistics
    // describe a finished frame, not one in progress.
    m_pending = FrameStats{};
    const GpuTarget& screen = m_cache->Screen(m_screenWidth, m_screenHeight);
    // Without a camera the screen is black, as a window without anything to show.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, m_screenWidth, m_screenHeight);
    // glClear leaves the depth buffer alone while depth writes are off, and blended draws turn
    // them off, so they are enabled before clearing.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::EndFrame() {
    if (!m_drawing) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Sweeping comes after the cameras have drawn, when no Item holds a cached mesh pointer any
    // more.
    m_cache->Sweep();
    m_last = m_pending;
    // From here on ReadScreenPixels reads the real image; before the first finished frame it
    // returns plain black.
    m_screenDrawn = true;
}

void GlRenderBackend::DrawCamera(const Camera& camera, const std::vector<Renderer*>& visible) {
    if (!m_drawing) return;
    View view;
    RenderTexture* texture = camera.TargetTexture();
    if (texture) {
        const GpuTarget* target = m_cache->Target(*texture);
        // A render texture for which the cache gives no target skips the camera altogether, and it
        // is not counted in the statistics either.
        if (!target) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        view.width = target->width;
        view.height = target->height;
    } else {
        const GpuTarget& screen = m_cache->Screen(m_screenWidth, m_screenHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
        view.width = m_screenWidth;
        view.height = m_screenHeight;
    }
    const Transform* t = camera.GetTransform();
    // A point is multiplied from the right, so it goes from world to camera space first and is
    // projected afterwards.
    view.viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    view.position = t->Position();
    view.forward = t->Forward();
    view.right = t->Right();
    view.up = t->Up();
    view.cullingMask = camera.CullingMask();
    glViewport(0, 0, view.width, view.height);

    // An earlier camera's blended draws may have left depth writes off, which would make the depth
    // part of the clear do nothing.
    glDepthMask(GL_TRUE);
    switch (camera.ClearFlags()) {
    case CameraClearFlags::Skybox: // no sky is drawn: the background colour stands in
    case CameraClearFlags::SolidColor: {
        const Color& c = camera.BackgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Clearing depth alone keeps the colours already in the target, so this camera's picture goes
    // over an earlier one without being hidden by its geometry.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    ++m_pending.cameras;
    // Counts the renderers handed in, including those that CollectItems then drops for having
    // nothing to draw.
    m_pending.renderers += static_cast<int>(visible.size());
    DrawView(view, camera, visible);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one view into the framebuffer and viewport the caller has already bound and cleared.
// DrawCamera uses it for a whole camera and DrawCubemapFaces once for each cube face.
void GlRenderBackend::DrawView(const View& view, const Camera& camera, const std::vector<Renderer*>& visible) {
    Lights lights;
    bool haveDirectional = false;
    for (Light* light : RenderSystem::Get().Lights()) {
        if (!light || !light->IsActiveAndEnabled()) continue;
        const Color c = light->GetColor() * light->Intensity();
        if (light->Type() == LightType::Directional) {
            // The first active directional light in the list is used and later ones are ignored.
            // They must not fall through to the next branch, which gives a point slot to whatever
            // is not directional.
            if (haveDirectional) continue;
            haveDirectional = true;
            lights.direction = light->GetTransform()->Forward();
            lights.directional = c;
        } else if (lights.points < kMaxPointLights) {
            const Vector3 p = light->GetTransform()->Position();
            const auto i = static_cast<std::size_t>(lights.points++);
            // Copies x, y and z as three consecutive floats. The second light has i = 1 and fills
            // entries 3, 4 and 5.
            std::copy_n(&p.x, 3, &lights.pointPos[i * 3]);
            lights.pointColor[i * 3] = c.r;
            lights.pointColor[i * 3 + 1] = c.g;
            lights.pointColor[i * 3 + 2] = c.b;
            lights.pointRange[i] = light->Range();
        }
    }

    std::vector<Item> items;
    CollectItems(view, visible, items);
    // Opaque front to back (fewer shaded pixels), blended back to front (correct mixing).
    std::stable_partition(items.begin(), items.end(), [](const Item& i) { return !IsBlended(i.family); });
    // Finds where the opaque items end so that each part is sorted its own way: opaque depths 5, 2
    // become 2, 5 and blended depths 3, 8 become 8, 3. The stable sorts keep list order at equal
    // depth.
    const auto firstBlended = std::find_if(items.begin(), items.end(), [](const Item& i) { return IsBlended(i.family); });
    std::stable_sort(items.begin(), firstBlended, [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(firstBlended, items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface at exactly the same depth as an earlier one draw over it, where
    // a strict comparison would reject it.
    glDepthFunc(GL_LEQUAL);
    for (const Item& item : items) DrawItem(view, lights, item);
    // The last mesh may have left culling on, and it would drop quads whose transform turns or
    // mirrors them away from the viewer.
    glDisable(GL_CULL_FACE);
    // These passes write no depth, so the items drawn earlier can hide them but they do not hide
    // one another. Where they overlap, the later pass lies on top.
    DrawParticles(view);
    DrawTextMeshes(view, visible);
    DrawSprites(view, camera);
    DrawFlares(view, camera);
    // Puts back what the quad passes changed, so the next clear reaches the depth buffer and no
    // vertex array or program stays bound.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Picks the shader family and warns once per shader name: inserting into m_warnedShaders succeeds
// only the first time, so a bad material does not fill the log frame after frame. The object in
// `where` is used for the message and must not be null.
ShaderFamily GlRenderBackend::FamilyOf(const Material* material, const Object* where) {
    if (!material) {
        // Keyed apart from every shader name: "" is no name a material can have.
        if (m_warnedShaders.insert("").second)
            Log::Warning("OpenGL: a renderer without a material draws magenta (the first: \"" + where->GetName() + "\").",
                         where);
        // None is a drawable family, not a reason to skip: the item is kept and stands out on the
        // screen.
        return ShaderFamily::None;
    }
    const ShaderFamily family = FamilyOfShader(material->ShaderName());
    // The insertion runs only when the family is None, so names of known shaders never enter the
    // set.
    if (family == ShaderFamily::None && m_warnedShaders.insert(material->ShaderName()).second)
        Log::Warning("OpenGL: shader \"" + material->ShaderName() +
                         "\" belongs to no family (unlit, lit, car, lightmapped, vertex colour, transparent, "
                         "additive, sprite, shadow); what uses it draws magenta.",
                     where);
    return family;
}

// Turns the visible renderers into items. A renderer without a usable mesh or at least two strip
// points yields none, and it is dropped before FamilyOf could warn about its material.
void GlRenderBackend::CollectItems(const View& view, const std::vector<Renderer*>& visible, std::vector<Item>& items) {
    for (Renderer* renderer : visible) {
        Item item;
        item.renderer = renderer;
        item.material = renderer->SharedMaterial();
        const Bounds bounds = renderer->GetBounds();
        // Depth is measured along the viewing direction, not as straight distance. For a camera at
        // the origin looking along +z, a centre at (3, 0, 4) has depth 4, not 5.
        item.depth = Vector3::Dot(bounds.center - view.position, view.forward);
        Mesh* mesh = nullptr;
        if (ClassCast<MeshRenderer>(renderer)) {
            if (auto* filter = renderer->GetComponent<MeshFilter>()) mesh = filter->SharedMesh();
        } else if (auto* skinned = ClassCast<SkinnedMeshRenderer>(renderer)) {
            mesh = skinned->SharedMesh(); // drawn in its bind pose, where its own transform puts it
        }
        if (mesh) {
            item.mesh = m_cache->Mesh(*mesh);
            // Without a GPU mesh the item must be dropped here, because DrawItem would take a null
            // mesh for a strip.
            if (!item.mesh) continue;
            item.model = renderer->GetTransform()->LocalToWorldMatrix();
        } else if (auto* strip = ClassCast<StripRenderer>(renderer)) {
            // A strip of quads facing the camera, its width and colour running from start to end.
            std::vector<Vector3> points;
            if (auto* line = ClassCast<LineRenderer>(renderer)) {
                const Matrix4x4 toWorld = renderer->GetTransform()->LocalToWorldMatrix();
                for (const Vector3& p : line->Positions())
                    points.push_back(line->UseWorldSpace() ? p : toWorld.MultiplyPoint3x4(p));
            } else if (auto* trail = ClassCast<TrailRenderer>(renderer)) {
                // A trail starts at its object: the newest point first.
                for (int i = trail->PositionCount() - 1; i >= 0; --i) points.push_back(trail->GetPosition(i));
            }
            // One point makes no segment, and the check also keeps n - 1 from being zero in the
            // division below.
            if (points.size() < 2) continue;
            const std::size_t n = points.size();
            for (std::size_t i = 0; i < n; ++i) {
                // Width and colour run by point index, not by length: five points get 0, 0.25,
                // 0.5, 0.75 and 1 however far apart they lie.
                const float t = static_cast<float>(i) / static_cast<float>(n - 1);
                // Inner points take their direction from both neighbours, which smooths the bends.
                // The index limits make the first and last points use their single neighbour.
                const Vector3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
                // The cross product is perpendicular both to the strip and to the line towards the
                // eye, so the strip shows its full width to the viewer.
                Vector3 side = Vector3::Cross(along, view.position - points[i]).Normalized();
                // The cross product vanishes when the strip runs straight at the eye or the
                // neighbouring points coincide. The view's right axis then gives the strip a width
                // all the same.
                if (side.SqrMagnitude() == 0.0f) side = view.right;
                const float width = strip->StartWidth() + (strip->EndWidth() - strip->StartWidth()) * t;
                Color c;
                Lerp(strip->StartColor(), strip->EndColor(), t, c);
                // Each point adds two vertices, half the width to either side. The first texture
                // coordinate runs along the strip and the second across it.
                item.stripVertices.push_back(Vertex(points[i] - side * (width * 0.5f), t, 0.0f, c));
                item.stripVertices.push_back(Vertex(points[i] + side * (width * 0.5f), t, 1.0f, c));
                if (i + 1 < n) {
                    // Point i owns vertices 2i and 2i + 1. For i = 1 the quad to the next point is
                    // 2, 3, 5 and 2, 5, 4; the last point starts no quad.
                    const auto b = static_cast<GLuint>(i * 2);
                    item.stripIndices.insert(item.stripIndices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
                }
            }
        } else {
            continue;
        }
        item.family = FamilyOf(item.material, renderer);
        items.push_back(std::move(item));
    }
}

// Sets blending and depth writes together, since the previous draw's state persists. A family
// blended here must also count as blended in IsBlended, or DrawView would sort it with the opaque
// items.
void GlRenderBackend::SetBlend(ShaderFamily family) {
    switch (family) {
    case ShaderFamily::Transparent:
    case ShaderFamily::Sprite:
    case ShaderFamily::Shadow:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5
        // gives 0.75, and over an opaque pixel it stays 1. The colour factors would give 0.5 in
        // the first case.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against depth but do not write it, so they cannot cut
        // out others drawn after them.
        glDepthMask(GL_FALSE);
        break;
    case ShaderFamily::Additive:
        glEnable(GL_BLEND);
        // The colour, scaled by its alpha, is added to what is there. The alpha factors leave the
        // target's own alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    default:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    }
}

// Walks the program's uniforms, not the material's values. One that the material does not set gets
// a default, so values from the last material drawn with the same program do not linger. A null
// material gives defaults throughout.
void GlRenderBackend::ApplyMaterial(const GlProgram& program, const Material* m) {
    using Kind = Material::ValueKind;
    for (const GlProgram::Named& u : program.named) {
        const Kind kind = m ? m->KindOfValue(u.name) : Kind::None;
        switch (u.type) {
        case GL_SAMPLER_2D: {
            Texture* texture = m ? m->GetTexture(u.name) : nullptr;
            // Some of the game's lightmapped shaders call their lightmap "_LightTex".
            if (!texture && m && u.name == "_LightMap") texture = m->GetTexture("_LightTex");
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u.textureUnit));
            // White stands in for a missing texture because multiplying by it changes nothing.
            glBindTexture(GL_TEXTURE_2D, texture ? m_cache->Texture(*texture) : m_cache->White());
            break;
        }
        case GL_FLOAT_VEC4: {
            // "_MainTex_ST" carries the tiling of "_MainTex": cutting the last three characters
            // gives the texture's name. Scale goes into x and y, offset into z and w.
            if (u.name.ends_with("_ST")) {
                const std::string_view texture = std::string_view(u.name).substr(0, u.name.size() - 3);
                const Vector2 scale = m ? m->GetTextureScale(texture) : Vector2(1.0f, 1.0f);
                const Vector2 offset = m ? m->GetTextureOffset(texture) : Vector2();
                glUniform4f(u.location, scale.x, scale.y, offset.x, offset.y);
            } else if (kind == Kind::Vector) {
                const Vector4 v = m->GetVector(u.name);
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
            } else {
                // A null material has kind None, so it takes the white default and is never
                // dereferenced.
                const Color c = kind == Kind::Color ? m->GetColor(u.name) : Color::white;
                glUniform4f(u.location, c.r, c.g, c.b, c.a);
            }
            break;
        }
        case GL_FLOAT: glUniform1f(u.location, kind == Kind::Float ? m->GetFloat(u.name) : 0.0f); break;
        case GL_FLOAT_MAT4: Upload(u.location, kind == Kind::Matrix ? m->GetMatrix(u.name) : Matrix4x4::identity); break;
        default: break;
        }
    }
    // The loop leaves the last sampler's unit active, while later code binds to unit 0 without
    // selecting it.
    glActiveTexture(GL_TEXTURE0);
}

// Draws one item with the program of its family. The program is bound before the uploads because
// they go to whichever program is in use.
void GlRenderBackend::DrawItem(const View& view, const Lights& lights, const Item& item) {
    const GlProgram& program = m_shaders->For(item.family);
    glUseProgram(program.id);
    SetBlend(item.family);
    if (item.mesh)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE); // strips face the camera whichever way they run
    Upload(program.viewProj, view.viewProj);
    Upload(program.model, item.model);
    // Programs without a normal matrix skip the work, which includes a matrix inversion for each
    // item.
    if (program.normalMatrix >= 0) {
        const std::array<float, 9> n = NormalMatrix(item.model);
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, n.data());
    }
    if (program.ambient >= 0) {
        // The material's own ambient colour counts only when stored as a colour; a value of
        // another kind leaves kAmbient in force.
        const bool own = item.material && item.material->KindOfValue("_AmbColor") == Material::ValueKind::Color;
        const Color a = own ? item.material->GetColor("_AmbColor") : kAmbient;
        glUniform3f(program.ambient, a.r, a.g, a.b);
    }
    if (program.dirLightDir >= 0) {
        glUniform3f(program.dirLightDir, lights.direction.x, lights.direction.y, lights.direction.z);
        glUniform3f(program.dirLightColor, lights.directional.r, lights.directional.g, lights.directional.b);
        // The count is sent even when it is zero, so point lights of an earlier view do not stay
        // switched on in this program. The arrays need no upload then.
        glUniform1i(program.pointCount, lights.points);
        if (lights.points > 0) {
            glUniform3fv(program.pointPos, lights.points, lights.pointPos.data());
            glUniform3fv(program.pointColor, lights.points, lights.pointColor.data());
            glUniform1fv(program.pointRange, lights.points, lights.pointRange.data());
        }
    }
    ApplyMaterial(program, item.material);
    if (item.mesh) {
        glBindVertexArray(item.mesh->vao);
        // The null pointer is an offset of zero into the index buffer recorded in the mesh's
        // vertex array.
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++m_pending.drawCalls;
    } else {
        DrawStream(item.stripVertices, item.stripIndices);
    }
}

// Uploads and draws triangles in one go with whatever program, blending and textures the caller
// has set. The buffers are filled anew each time, so the caller may clear or reuse its vectors
// afterwards.
void GlRenderBackend::DrawStream(const std::vector<GpuVertex>& vertices, const std::vector<GLuint>& indices) {
    if (indices.empty()) return;
    glBindVertexArray(m_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // This lands in the stream index buffer because binding the vertex array above also brings in
    // its element buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++m_pending.drawCalls;
}

void GlRenderBackend::DrawParticles(const View& view) {
    // Every system this view sees in one draw: particles carry no material of their own.
    std::vector<GpuVertex> vertices;
    std::vector<GLuint> indices;
    for (ParticleSystem* system : RenderSystem::Get().ParticleSystems()) {
        if (!system || !system->GetGameObject()->ActiveInHierarchy()) continue;
        const int layer = system->GetGameObject()->GetLayer();
        // The range is checked first because shifting a 32-bit value by a negative amount or by 32
        // and more is undefined. With mask 5, layer 2 gives 5 >> 2 = 1 and is seen; layer 1 gives
        // 2, whose lowest bit is 0, and is skipped.
        if (layer < 0 || layer > 31 || !((static_cast<std::uint32_t>(view.cullingMask) >> layer) & 1u)) continue;
        for (const ParticleSystem::Particle& p : system->Particles()) {
            // Half the size goes to each side of the centre along the view's axes, so the square
            // faces the viewer and its side equals the particle's size.
            const Vector3 r = view.right * (p.size * 0.5f);
            const Vector3 u = view.up * (p.size * 0.5f);
            AddQuad(vertices, indices,
                    {Vertex(p.position - r - u, 0, 0, p.color), Vertex(p.position - r + u, 0, 1, p.color),
                     Vertex(p.position + r + u, 1, 1, p.color), Vertex(p.position + r - u, 1, 0, p.color)});
        }
    }
    if (indices.empty()) return;
    UseProgramForQuads(m_shaders->For(ShaderFamily::Sprite), view.viewProj);
    SetBlend(ShaderFamily::Sprite);
    glBindTexture(GL_TEXTURE_2D, m_cache->SoftParticle());
    DrawStream(vertices, indices);
}

void GlRenderBackend::DrawSprites(const View& view, const Camera& camera) {
    // Exactly one of the two pointers is set. The order is the number of entries already gathered,
    // so at equal depth texts, which are added after the sprites, lie over them.
    struct Entry {
        float depth;
        std::size_t order;
        Sprite* sprite;
        SpriteText* text;
    };
    std::vector<Entry> entries;
    for (Sprite* sprite : Sprite::All())
        if (sprite && sprite->IsShown() && sprite->RenderCamera() == &camera)
            entries.push_back({Vector3::Dot(sprite->GetTransform()->Position() - view.position, view.forward),
                               entries.size(), sprite, nullptr});
    const std::vector<SpriteText*>& texts = SpriteText::All();
    if (!texts.empty()) {
        // Sprite texts name no camera of their own here, so all go to the UI camera, or to the
        // main one without it. Other cameras leave them out, which keeps a text from being drawn
        // twice.
        Camera* textCamera = UiManager::FindUICamera();
        if (!textCamera) textCamera = Camera::Main();
        if (textCamera == &camera)
            for (SpriteText* text : texts)
                // A text mesh on the same object draws the text instead.
                if (text && !text->IsHidden() && text->IsActiveAndEnabled() && !text->Text().empty() &&
                    !text->GetComponent<TextMesh>())
                    entries.push_back({Vector3::Dot(text->GetTransform()->Position() - view.position, view.forward),
                                       entries.size(), nullptr, text});
    }
    if (entries.empty()) return;
    // Back to front; among equals, the one made later draws over the earlier.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // No two entries share an order number, so the comparison settles every tie and the result
        // does not vary from frame to frame, even with an unstable sort.
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });

    const GlProgram& program = m_shaders->For(ShaderFamily::Sprite);
    UseProgramForQuads(program, view.viewProj);
    SetBlend(ShaderFamily::Sprite);

    // Consecutive entries with the same texture (and mask) go out in one draw.
    std::vector<GpuVertex> vertices;
    std::vector<GLuint> indices;
    GLuint batchTexture = 0, batchMask = 0;
    bool batchAlpha = false;
    // Must be called before an entry adds its quads. If the texture, alpha flag and mask match,
    // the batch simply grows; otherwise what has gathered is drawn and a new batch starts.
    // Textures A, A, B thus make two draws, the first triggered by B and the second by the closing
    // flush.
    auto flushIfOther = [&](GLuint texture, bool alpha, GLuint mask = 0) {
        if (!indices.empty() && texture == batchTexture && alpha == batchAlpha && mask == batchMask) return;
        if (!indices.empty()) {
            // The mask sits on its own unit. Unit 0 is made active again at once, because the
            // batch texture is bound next.
            if (batchMask) {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + program.maskTextureUnit));
                glBindTexture(GL_TEXTURE_2D, batchMask);
                glActiveTexture(GL_TEXTURE0);
            }
            glBindTexture(GL_TEXTURE_2D, batchTexture);
            glUniform1i(program.alphaTexture, batchAlpha ? 1 : 0);
            glUniform1i(program.masked, batchMask ? 1 : 0);
            DrawStream(vertices, indices);
        }
        vertices.clear();
        indices.clear();
        batchTexture = texture;
        batchAlpha = alpha;
        batchMask = mask;
    };

    for (const Entry& e : entries) {
        const Matrix4x4 toWorld = (e.sprite ? e.sprite->GetTransform() : e.text->GetTransform())->LocalToWorldMatrix();
        if (Sprite* sprite = e.sprite) {
            // The kit holds no image: a renderer's material on the sprite's object lends its texture.
            Material* material = nullptr;
            if (auto* renderer = sprite->GetComponent<Renderer>()) material = renderer->SharedMaterial();
            Texture* image = material ? material->GetMainTexture() : nullptr;
            // A map sprite shows its "_MapTex" through the window that the main texture's scale
            // and offset choose; the main texture, if any, is then the mask over the whole quad.
            Texture* map = material ? material->GetTexture("_MapTex") : nullptr;
            Rect uv = sprite->UvRect();
            Rect mask(0.0f, 0.0f, 1.0f, 1.0f);
            if (map) {
                const Vector2 scale = material->GetTextureScale("_MainTex");
                const Vector2 offset = material->GetTextureOffset("_MainTex");
                // The sprite's rectangle is mapped into the window on the map. The full rectangle
                // (0, 0, 1, 1) with scale 0.25 and offset 0.5 becomes (0.5, 0.5, 0.25, 0.25), the
                // stretch from 0.5 to 0.75 each way.
                uv = Rect(uv.x * scale.x + offset.x, uv.y * scale.y + offset.y, uv.width * scale.x, uv.height * scale.y);
                flushIfOther(m_cache->Texture(*map), false, image ? m_cache->Texture(*image) : 0);
            } else if (image) {
                flushIfOther(m_cache->Texture(*image), false);
            } else {
                // Without an image the quad takes the default font's covered texel and batches with its texts.
                flushIfOther(AtlasFor(FontFace::DefaultPath()).Texture(), true);
                // A rectangle of zero size gives all four corners the same texel, so the quad
                // shows its plain colour.
                uv = Rect(GlyphAtlas::kCoveredU, GlyphAtlas::kCoveredV, 0.0f, 0.0f);
            }
            std::array<Vector3, 4> c = sprite->LocalCorners(); // lower left, upper left, upper right, lower right
            if (const auto* bar = ClassCast<const ProgressBar>(sprite)) {
                // A bar shows the left part of its image, as wide as it is filled.
                const Rect full = sprite->LocalRect(), filled = bar->FilledRect();
                // A filled width of 40 out of 100 gives 0.4. Cutting the texture coordinates by
                // the same share as the quad crops the image instead of squeezing it, and a bar of
                // no width avoids the division.
                const float share = full.width > 0.0f ? filled.width / full.width : 0.0f;
                // Corners 2 and 3 are the right-hand ones, so the left edge stays where it is.
                c[2].x = c[3].x = filled.XMax();
                uv.width *= share;
                mask.width *= share;
            }
            const Color& color = sprite->GetColor();
            AddQuad(vertices, indices,
                    {Vertex(toWorld.MultiplyPoint3x4(c[0]), Vector2(uv.x, uv.y), Vector2(mask.x, mask.y), color),
                     Vertex(toWorld.MultiplyPoint3x4(c[1]), Vector2(uv.x, uv.YMax()), Vector2(mask.x, mask.YMax()), color),
                     Vertex(toWorld.MultiplyPoint3x4(c[2]), Vector2(uv.XMax(), uv.YMax()), Vector2(mask.XMax(), mask.YMax()),
                            color),
                     Vertex(toWorld.MultiplyPoint3x4(c[3]), Vector2(uv.XMax(), uv.y), Vector2(mask.XMax(), mask.y), color)});
            continue;
        }
        SpriteText& text = *e.text;
        const std::string& fontPath = text.FontPath().empty() ? FontFace::DefaultPath() : text.FontPath();
        // Keyed by the resolved path, so texts that name no font share one atlas with those that
        // name the default font, and can share a batch.
        GlyphAtlas& atlas = AtlasFor(fontPath);
        const FontFace& face = FontCache::Get(text.FontPath());
        flushIfOther(atlas.Texture(), true);
        const float size = text.CharacterSize();
        const Rect block = text.LocalRect();
        // The small floor keeps the gradient from dividing by zero for a block without height.
        const float blockHeight = std::max(block.height, 0.0001f);
        // The gradient spans the whole block, not each line: with the block from -1 to 1, y = 0 is
        // half way between the colours. The lambda returns a Color by value, so the local is
        // copied before it ends.
        auto colorAt = [&](float y) {
            Color c;
            return Lerp(text.BottomColor(), text.TopColor(), std::clamp((y - block.y) / blockHeight, 0.0f, 1.0f), c);
        };
        const std::vector<std::string>& lines = text.Lines();
        for (std::size_t line = 0; line < lines.size(); ++line) {
            // The first baseline lies one ascender below the top of the block. With the top at 10,
            // ascender 0.8 and size 5 it is at 6; a line distance of 6 puts the second at 0.
            const float baseline = block.y + block.height - atlas.Ascender() * size -
                                   static_cast<float>(line) * text.LineDistance();
            float pen = text.LineStartX(static_cast<int>(line));
            // Zero means no previous character, so the first one of each line gets no kerning.
            char32_t previous = 0;
            for (const char32_t cp : Utf8ToUtf32(lines[line])) {
                if (previous) pen += face.Kerning(previous, cp, size);
                const GlyphAtlas::Glyph& g = atlas.Get(cp);
                if (!g.empty) {
                    // Glyph measures are relative to the character size and are scaled by it here.
                    // The top is measured up from the baseline and the height goes down from
                    // there.
                    const float x0 = pen + g.left * size, x1 = x0 + g.width * size;
                    const float y1 = baseline + g.top * size, y0 = y1 - g.height * size;
                    AddQuad(vertices, indices,
                            {Vertex(toWorld.MultiplyPoint3x4(Vector3(x0, y0, 0)), g.u0, g.v0, colorAt(y0)),
                             Vertex(toWorld.MultiplyPoint3x4(Vector3(x0, y1, 0)), g.u0, g.v1, colorAt(y1)),
                             Vertex(toWorld.MultiplyPoint3x4(Vector3(x1, y1, 0)), g.u1, g.v1, colorAt(y1)),
                             Vertex(toWorld.MultiplyPoint3x4(Vector3(x1, y0, 0)), g.u1, g.v0, colorAt(y0))});
                }
                // The pen moves on for empty glyphs too, such as a space, which add no quad but
                // still take up width.
                pen += face.Advance(cp, size);
                previous = cp;
            }
        }
        // Glyphs added while laying out this text go up before the batch draws.
        atlas.Texture();
    }
    // A batch is drawn only when a different key arrives, so without this call the last one would
    // be lost.
    flushIfOther(0, false);
    // The flags stay in the program, and DrawItem does not set them when it draws a mesh with the
    // same program.
    glUniform1i(program.alphaTexture, 0);
    glUniform1i(program.masked, 0);
}

// Draws the text meshes among the renderers the view was given, one draw for each. Their layout is
// already in the quads, so there is no kerning or pen movement here as there is in DrawSprites.
void GlRenderBackend::DrawTextMeshes(const View& view, const std::vector<Renderer*>& visible) {
    struct Entry {
        float depth;
        const Renderer* renderer;
        const TextMesh* text;
    };
    std::vector<Entry> entries;
    for (Renderer* renderer : visible)
        if (ClassCast<MeshRenderer>(renderer))
            if (const TextMesh* text = renderer->GetComponent<TextMesh>(); text && !text->Quads().empty() && !HiddenLabel(*renderer))
                entries.push_back({Vector3::Dot(renderer->GetBounds().center - view.position, view.forward), renderer, text});
    if (entries.empty()) return;
    // Back to front, so a glow copy further back (its z offset) lies under its text.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });

    const GlProgram& program = m_shaders->For(ShaderFamily::Sprite);
    UseProgramForQuads(program, view.viewProj);
    SetBlend(ShaderFamily::Sprite);
    // A font atlas is the only texture this pass binds, so the flag is set once for the whole
    // loop.
    glUniform1i(program.alphaTexture, 1);
    std::vector<GpuVertex> vertices;
    std::vector<GLuint> indices;
    for (const Entry& e : entries) {
        const TextMesh& text = *e.text;
        GlyphAtlas& atlas = AtlasFor(text.FontPath().empty() ? FontFace::DefaultPath() : text.FontPath());
        // The material tints the text: a gradient shader's top and bottom colours, else "_Color".
        const Material* material = e.renderer->SharedMaterial();
        auto colourOf = [material](const char* name) {
            return material && material->KindOfValue(name) == Material::ValueKind::Color ? material->GetColor(name)
                                                                                         : Color::white;
        };
        // Both colours must be present for a gradient. With just one of them the text falls back
        // to "_Color", or to white, which leaves its own colour unchanged.
        const bool gradient = material && material->KindOfValue("_TopColor") == Material::ValueKind::Color &&
                              material->KindOfValue("_BottomColor") == Material::ValueKind::Color;
        const Color top = text.GetColor() * (gradient ? colourOf("_TopColor") : colourOf("_Color"));
        const Color bottom = text.GetColor() * (gradient ? colourOf("_BottomColor") : colourOf("_Color"));
        const Rect block = text.LocalRect();
        const float blockHeight = std::max(block.height, 0.0001f);
        auto colorAt = [&](float y) {
            Color c;
            return Lerp(bottom, top, std::clamp((y - block.y) / blockHeight, 0.0f, 1.0f), c);
        };
        const Matrix4x4 toWorld = e.renderer->GetTransform()->LocalToWorldMatrix();
        const float em = text.EmSize(), z = text.OffsetZ();
        vertices.clear();
        indices.clear();
        for (const TextMesh::Quad& q : text.Quads()) {
            const GlyphAtlas::Glyph& g = atlas.Get(q.codePoint);
            if (g.empty) continue;
            // With the line's top at 2, an ascender of 0.75 and an em size of 2, the baseline lies
            // at 0.5.
            const float baseline = q.lineTop - atlas.Ascender() * em;
            const float x0 = q.penX + g.left * em, x1 = x0 + g.width * em;
            const float y1 = baseline + g.top * em, y0 = y1 - g.height * em;
            AddQuad(vertices, indices,
                    {Vertex(toWorld.MultiplyPoint3x4(Vector3(x0, y0, z)), g.u0, g.v0, colorAt(y0)),
                     Vertex(toWorld.MultiplyPoint3x4(Vector3(x0, y1, z)), g.u0, g.v1, colorAt(y1)),
                     Vertex(toWorld.MultiplyPoint3x4(Vector3(x1, y1, z)), g.u1, g.v1, colorAt(y1)),
                     Vertex(toWorld.MultiplyPoint3x4(Vector3(x1, y0, z)), g.u1, g.v0, colorAt(y0))});
        }
        // Texture() after the glyphs were looked up, so that new ones are uploaded first.
        glBindTexture(GL_TEXTURE_2D, atlas.Texture());
        // Sampler 0 means none, so the atlas keeps its own filter unless the text asks for point
        // filtering.
        glBindSampler(0, text.FilterMode() == FontFilterMode::Point ? m_pointSampler : 0);
        DrawStream(vertices, indices);
    }
    // A sampler stays on its unit whatever texture is bound next, so leaving it would make later
    // draws from unit 0 use nearest filtering and clamped edges.
    glBindSampler(0, 0);
    glUniform1i(program.alphaTexture, 0);
}

void GlRenderBackend::DrawFlares(const View& view, const Camera& camera) {
    std::vector<GpuVertex> vertices;
    std::vector<GLuint> indices;
    for (LensFlare* flare : RenderSystem::Get().LensFlares()) {
        if (!flare || !flare->IsActiveAndEnabled() || !camera.SeesLayer(flare->GetGameObject()->GetLayer())) continue;
        const Vector3 at = camera.WorldToScreenPoint(flare->GetTransform()->Position());
        if (at.z <= camera.NearClipPlane()) continue; // behind the camera
        // The glow reaches an eighth of the view's height from its centre at brightness 1: in a
        // view 720 pixels high that is 90 pixels, so the square is 180 wide.
        const float half = flare->Brightness() * 0.125f * static_cast<float>(view.height);
        if (half <= 0.0f) continue;
        Color c = flare->GetColor();
        // Additive blending scales the colour by its alpha, so fixing it at 1 leaves the
        // brightness to the glow's size, colour and texture.
        c.a = 1.0f;
        AddQuad(vertices, indices,
                {Vertex(Vector3(at.x - half, at.y - half, 0), 0, 0, c), Vertex(Vector3(at.x - half, at.y + half, 0), 0, 1, c),
                 Vertex(Vector3(at.x + half, at.y + half, 0), 1, 1, c), Vertex(Vector3(at.x + half, at.y - half, 0), 1, 0, c)});
    }
    if (indices.empty()) return;
    // Glows lie over the image in pixels of the target, never hidden by depth.
    UseProgramForQuads(m_shaders->For(ShaderFamily::Sprite),
                       Matrix4x4::Ortho(0.0f, static_cast<float>(view.width), 0.0f, static_cast<float>(view.height),
                                        -1.0f, 1.0f));
    // The sprite program is used with additive blending, so the family that picks the shader and
    // the one that picks the blend differ here on purpose.
    SetBlend(ShaderFamily::Additive);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, m_cache->Glow());
    DrawStream(vertices, indices);
    glEnable(GL_DEPTH_TEST);
}

// Builds an atlas the first time a font is asked for and keeps it until the back-end goes. The
// atlas is held by pointer, so a returned reference stays good when other fonts are added.
GlyphAtlas& GlRenderBackend::AtlasFor(const std::string& fontPath) {
    std::unique_ptr<GlyphAtlas>& atlas = m_atlases[fontPath];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(fontPath);
    return *atlas;
}

bool GlRenderBackend::DrawCubemapFaces(const Camera& camera, Asset& target, int faceMask) {
    const GpuTarget* gpu = nullptr;
    if (auto* texture = ClassCast<RenderTexture>(&target))
        gpu = m_cache->Target(*texture);
    else if (auto* cubemap = ClassCast<Cubemap>(&target))
        gpu = m_cache->CubeTarget(*cubemap);
    // Covers a target of neither type, one the cache cannot provide and a render texture that is
    // not a cube. Nothing has been drawn or bound at that point.
    if (!gpu || !gpu->cube) return false;
    // Each face looks along its axis with the up that OpenGL's cube-map layout expects.
    static const std::array<std::pair<Vector3, Vector3>, 6> kFaces = {{
        {Vector3::right, Vector3::down}, {Vector3::left, Vector3::down}, {Vector3::up, Vector3::forward},
        {Vector3::down, Vector3::back}, {Vector3::forward, Vector3::down}, {Vector3::back, Vector3::down},
    }};
    const Vector3 position = camera.GetTransform()->Position();
    // Six square views of 90 degrees fit together around a point without gap or overlap. The far
    // plane is kept at least 0.001 beyond the near one, so the depth range is never empty.
    const Matrix4x4 projection = Matrix4x4::Perspective(90.0f, 1.0f, camera.NearClipPlane(),
                                                        std::max(camera.FarClipPlane(), camera.NearClipPlane() + 0.001f));
    // Gathered once for all the faces. There is no test against a viewing volume, because each
    // face looks in another direction.
    std::vector<Renderer*> seen;
    for (Renderer* r : RenderSystem::Get().Renderers())
        if (r && r->IsActiveAndEnabled() && camera.SeesLayer(r->GetGameObject()->GetLayer()) && r->HasBounds())
            seen.push_back(r);
    for (int face = 0; face < 6; ++face) {
        // Bit i selects entry i of kFaces, so a mask of 5 draws the right and up faces and 63
        // draws all six.
        if (!(faceMask & (1 << face))) continue;
        const auto& [forward, up] = kFaces[static_cast<std::size_t>(face)];
        const Quaternion rotation = Quaternion::LookRotation(forward, up);
        View view;
        // TRS places the face's camera in the world, and its inverse brings world points into that
        // camera's space.
        view.viewProj = projection * Matrix4x4::TRS(position, rotation, Vector3::one).Inverse();
        view.position = position;
        view.forward = forward;
        view.up = up;
        view.right = rotation * Vector3::right;
        view.width = view.height = gpu->width;
        view.cullingMask = camera.CullingMask();
        // The first face is drawn through the target's main framebuffer; the others have one each
        // in faceFramebuffers, indexed by face number.
        glBindFramebuffer(GL_FRAMEBUFFER, face == 0 ? gpu->framebuffer : gpu->faceFramebuffers[static_cast<std::size_t>(face)]);
        glViewport(0, 0, view.width, view.height);
        // Every face is cleared to the background colour, whatever the camera's clear flags say.
        const Color& c = camera.BackgroundColor();
        glDepthMask(GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(view, camera, seen);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Copies the last screen image to the window and replaces its content, so anything meant to lie on
// top, such as the GUI, must be drawn afterwards.
void GlRenderBackend::PresentTo(int drawableWidth, int drawableHeight) {
    const GpuTarget& screen = m_cache->Screen(m_screenWidth, m_screenHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // At equal sizes nearest filtering copies pixel for pixel. Otherwise the image is stretched to
    // the window with linear filtering, for example from 1280x720 to 1920x1080.
    glBlitFramebuffer(0, 0, screen.width, screen.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      screen.width == drawableWidth && screen.height == drawableHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns four bytes a pixel, RGBA, with the top row first. The result has the size asked for even
// when the screen image is smaller, and it is empty for a size of zero or less.
std::vector<std::uint8_t> GlRenderBackend::ReadScreenPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // The buffer starts as zeros, so setting each fourth byte makes it opaque black, which is what
    // remains outside the screen image.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    if (!m_screenDrawn) return out;
    const GpuTarget& screen = m_cache->Screen(m_screenWidth, m_screenHeight);
    // Only the area that both sizes share is read, aligned at the top left corner.
    const int w = std::min(width, screen.width), h = std::min(height, screen.height);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    // Makes GL write rows without padding between them, as the size of the row buffer assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The image's top rows, which GL keeps last.
    glReadPixels(0, screen.height - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL delivers the bottom row first, so the copy turns the order round: with h = 3, output row
    // 0 takes row 2. The source advances by the width read, the destination by the width asked
    // for.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(h - 1 - y)), rowBytes,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4));
    return out;
}

} // namespace engine
