/*
 * Mirrors engine objects as OpenGL objects and returns the cached copy while it is still current.
 * Entries are keyed by address and also hold a handle to their owner and the state they were built
 * from; a lookup that finds a mismatch rebuilds the entry in place. Render textures, cube maps and
 * the screen image all go through MakeTarget. Returned pointers and texture names hold until the
 * entry is rebuilt or Sweep drops it, so ask again rather than keep them. Lookups can change GL
 * bindings, including the framebuffer, so make them before binding state for a draw.
 */
#include "engine/desktop/GpuCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

namespace {

// The mipmaps flag picks the use as well: images with mipmaps repeat, the others clamp at their
// edges. The minifying filter must match, because a texture without its mip levels is incomplete
// under a mipmap filter.
GLuint MakeTexture(int width, int height, const std::uint8_t* rgbaBottomFirst, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaBottomFirst);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// GL's first row is the image's bottom; image files and Texture::Pixels start at the top.
std::vector<std::uint8_t> BottomFirst(const std::vector<std::uint8_t>& topFirst, int width, int height) {
    // The input must hold exactly width * height * 4 bytes, which Texture checks before it calls.
    // With height 4, source row 0 lands in output row 3 and row 3 in row 0.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(topFirst.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(topFirst.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    out.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    return out;
}

// A round spot of `size` pixels whose alpha falls off from the centre with `power`.
GLuint MakeSpot(int size, float power) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1 around the middle: for size 32, x = 0 gives
            // -0.96875 and x = 15 gives -0.03125.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Corners lie farther than 1 from the centre, and a negative base with a fractional
            // power would give NaN, so the clamp makes them 0. At distance 0.5 with power 3 the
            // falloff is 0.125, stored as alpha 32.
            const float falloff = std::pow(std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f), power);
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * size + x) * 4];
            // Colour stays white even where alpha is 0, so filtering between texels does not
            // darken the rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(falloff * 255.0f));
        }
    }
    return MakeTexture(size, size, pixels.data(), true);
}

} // namespace

// Uploads the built-in textures at once, so the GL context must be current before a cache is
// constructed.
GpuCache::GpuCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = MakeTexture(1, 1, white, false);
    const std::uint8_t magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    m_magenta = MakeTexture(2, 2, magenta, false);
    m_soft = MakeSpot(32, 1.5f);
    m_glow = MakeSpot(64, 3.0f);
}

// The context must still be current here. glDeleteTextures ignores the name 0, so entries without
// a texture need no test.
GpuCache::~GpuCache() {
    for (auto& [key, entry] : m_meshes) Release(entry.gpu);
    for (auto& [key, entry] : m_textures) glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : m_targets) Release(entry.gpu);
    Release(m_screen);
    const GLuint builtIn[] = {m_white, m_magenta, m_soft, m_glow};
    glDeleteTextures(4, builtIn);
}

// The attribute numbers 0 to 4 are the locations a vertex shader must use for these inputs. One
// vertex is 14 floats, a stride of 56 bytes, with offsets 0, 12, 24, 32 and 40.
// glVertexAttribPointer records the buffer bound at that moment, so the VBO has to be bound first.
void GpuCache::DescribeVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(GpuVertex, position));
    attribute(1, 3, offsetof(GpuVertex, normal));
    attribute(2, 2, offsetof(GpuVertex, uv));
    attribute(3, 2, offsetof(GpuVertex, uv2));
    attribute(4, 4, offsetof(GpuVertex, color));
}

// Resetting the names to 0 makes a second call harmless and makes Mesh create new buffers for the
// entry.
void GpuCache::Release(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    mesh = GpuMesh{};
}

// Face 0 of a cube is deleted through framebuffer, because MakeTarget clears its slot in the
// array. The reset leaves framebuffer at 0, which the lookups read as not built.
void GpuCache::Release(GpuTarget& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    for (GLuint& face : target.faceFramebuffers)
        if (face) glDeleteFramebuffers(1, &face);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = GpuTarget{};
}

// On a change, the separate vertex arrays are interleaved into GpuVertex records, the indices are
// checked and both buffers are refilled. A mesh with nothing to draw is uploaded too and marked
// not drawable, so later calls return nullptr without repeating the work.
const GpuMesh* GpuCache::Mesh(engine::Mesh& mesh) {
    MeshEntry& entry = m_meshes[&mesh];
    // A freed mesh's address may come back as another mesh: the handle tells them apart.
    if (entry.owner.Get() == &mesh && entry.gpu.vao && entry.changeCount == mesh.ChangeCount())
        return entry.drawable ? &entry.gpu : nullptr;
    entry.owner = &mesh;
    entry.changeCount = mesh.ChangeCount();

    const std::size_t count = mesh.vertices.size();
    std::vector<GpuVertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i) {
        GpuVertex& v = vertices[i];
        const Vector3& p = mesh.vertices[i];
        // Optional arrays may be shorter than the positions, and each vertex falls back on its
        // own: with 4 vertices and 2 normals, vertices 2 and 3 get the up vector.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0.0f, 1.0f, 0.0f);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        // Without a second set the lightmap reads the first one.
        const Vector2 uv2 = i < mesh.uv2.size() ? mesh.uv2[i] : uv;
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
        v = GpuVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {uv2.x, uv2.y}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<GLuint> indices;
    indices.reserve(mesh.triangles.size());
    std::size_t skipped = 0;
    // Leftover indices that form no full triangle are ignored: 7 indices give two triangles.
    // Adding 2 to t, rather than subtracting it from the unsigned size, keeps an empty list from
    // wrapping around.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        auto valid = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < count; };
        // One bad index drops the whole triangle, since the GPU would otherwise fetch outside the
        // vertex buffer.
        if (!valid(a) || !valid(b) || !valid(c)) {
            ++skipped;
            continue;
        }
        indices.insert(indices.end(), {static_cast<GLuint>(a), static_cast<GLuint>(b), static_cast<GLuint>(c)});
    }
    if (skipped > 0)
        Log::Warning("OpenGL: mesh \"" + mesh.GetName() + "\" has " + std::to_string(skipped) +
                         " triangles with a vertex index outside 0.." + std::to_string(count) +
                         "; they are not drawn.",
                     &mesh);

    // The vertex array remembers its layout and its index buffer, so both are set up once. On
    // later uploads binding it brings the index buffer back, while the GL_ARRAY_BUFFER binding is
    // not part of it and must be set again.
    if (!entry.gpu.vao) {
        glGenVertexArrays(1, &entry.gpu.vao);
        glGenBuffers(1, &entry.gpu.vbo);
        glGenBuffers(1, &entry.gpu.ibo);
        glBindVertexArray(entry.gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
        DescribeVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.ibo);
    } else {
        glBindVertexArray(entry.gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
    }
    // glBufferData replaces the storage under the same buffer name, so the recorded layout stays
    // valid when the vertex count changes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbinding keeps a later index buffer binding elsewhere from being recorded in this vertex
    // array.
    glBindVertexArray(0);
    entry.gpu.indexCount = static_cast<GLsizei>(indices.size());
    entry.drawable = !indices.empty();
    ++m_meshUploads;
    return entry.drawable ? &entry.gpu : nullptr;
}

GLuint GpuCache::Texture(engine::Texture& texture) {
    if (auto* target = ClassCast<RenderTexture>(&texture)) {
        const GpuTarget* gpu = Target(*target);
        // A cube map name cannot be bound as a 2D texture, so a cube target samples as magenta, as
        // does one that could not be built.
        return gpu && !gpu->cube ? gpu->color : m_magenta;
    }
    TextureEntry& entry = m_textures[&texture];
    if (entry.owner.Get() == &texture && entry.id && entry.revision == texture.PixelRevision()) return entry.id;
    // Read before the owner is overwritten: it separates new pixels for a known texture from a
    // first meeting, and just the latter warns.
    const bool known = entry.owner.Get() == &texture;
    entry.owner = &texture;
    entry.revision = texture.PixelRevision();
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry.id = 0;
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    const int w = texture.Width(), h = texture.Height();
    // The exact size matters because BottomFirst copies whole rows by width and height. A 64x32
    // image needs 8192 bytes; the casts make the product run in size_t rather than int.
    if (pixels.empty() || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        if (!known)
            Log::Warning("OpenGL: texture \"" + texture.GetName() +
                             "\" has no decoded pixels (loaded before the window opened); it draws magenta.",
                         &texture);
        const std::uint8_t magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
        // The placeholder is kept under the recorded revision, so it is reused until the texture's
        // pixel revision moves. It does not count as an upload.
        entry.id = MakeTexture(2, 2, magenta, false);
    } else {
        const std::vector<std::uint8_t> flipped = BottomFirst(pixels, w, h);
        entry.id = MakeTexture(w, h, flipped.data(), true);
        ++m_textureUploads;
        // The GPU holds the image now; the bytes would only double the memory.
        texture.ReleasePixels();
        // Read again after the release, so that any change ReleasePixels makes to the revision
        // does not trigger a rebuild from bytes that are gone.
        entry.revision = texture.PixelRevision();
    }
    return entry.id;
}

// Frees whatever the target held, then builds colour, optional depth and framebuffers. On failure
// everything is released again, so the target is either complete or empty. A depth of 16 bits is
// taken as asked, any other positive number gives 24, and 0 or less gives no depth buffer.
bool GpuCache::MakeTarget(GpuTarget& t, int width, int height, int depthBits, bool cube) {
    Release(t);
    t.width = width;
    t.height = height;
    t.cube = cube;
    glGenTextures(1, &t.color);
    const GLenum kind = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(kind, t.color);
    if (cube) {
        // Null data allocates storage with undefined contents, so a pass must clear or cover it
        // before it is sampled.
        for (int face = 0; face < 6; ++face)
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, width, height, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(kind, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(kind, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(kind, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width,
                              height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // All six faces of a cube attach the same depth renderbuffer, so depth has to be cleared
    // before each face is drawn.
    auto attach = [&](GLuint& framebuffer, GLenum textarget) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, textarget, t.color, 0);
        if (t.depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool complete = true;
    if (cube) {
        // attach stands left of && so that it runs for each face even after one has failed.
        for (int face = 0; face < 6; ++face)
            complete = attach(t.faceFramebuffers[static_cast<std::size_t>(face)],
                              static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face)) && complete;
        // Face 0 is reached through framebuffer and faces 1 to 5 through the array. Taking slot 0
        // from the array would bind 0, the window's own framebuffer.
        t.framebuffer = t.faceFramebuffers[0];
        t.faceFramebuffers[0] = 0; // owned once, as framebuffer
    } else {
        complete = attach(t.framebuffer, GL_TEXTURE_2D);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Release(t);
    return complete;
}

// A new width, height or dimension rebuilds the target, which also changes its colour texture
// name. When MakeTarget fails the entry stays empty, so the next call tries, and logs, again.
const GpuTarget* GpuCache::Target(RenderTexture& texture) {
    TargetEntry& entry = m_targets[&texture];
    const bool cube = texture.Dimension() == TextureDimension::Cube;
    if (entry.owner.Get() == &texture && entry.gpu.framebuffer && entry.gpu.width == texture.Width() &&
        entry.gpu.height == texture.Height() && entry.gpu.cube == cube)
        return &entry.gpu;
    entry.owner = Handle<Object>(&texture);
    if (!texture.Create()) return nullptr;
    if (!MakeTarget(entry.gpu, texture.Width(), texture.Height(), texture.DepthBits(), cube)) {
        Log::Error("OpenGL: render texture \"" + texture.GetName() + "\" (" + std::to_string(texture.Width()) + "x" +
                       std::to_string(texture.Height()) + ") cannot be made a framebuffer; nothing is drawn into it.",
                   &texture);
        return nullptr;
    }
    return &entry.gpu;
}

const GpuTarget* GpuCache::CubeTarget(engine::Cubemap& cubemap) {
    TargetEntry& entry = m_targets[&cubemap];
    // Faces need at least one texel to form a complete framebuffer, so a size of 0 becomes 1x1.
    // Faces are square here, which is why comparing the width is enough.
    const int size = std::max(cubemap.Size(), 1);
    if (entry.owner.Get() == &cubemap && entry.gpu.framebuffer && entry.gpu.width == size) return &entry.gpu;
    entry.owner = Handle<Object>(&cubemap);
    if (!MakeTarget(entry.gpu, size, size, 24, true)) {
        Log::Error("OpenGL: cube map \"" + cubemap.GetName() + "\" of size " + std::to_string(size) +
                       " cannot be made a framebuffer; nothing is drawn into it.",
                   &cubemap);
        return nullptr;
    }
    return &entry.gpu;
}

// A new size replaces the old image, so names read from the earlier one are no longer valid. After
// a failure the returned target is empty, with framebuffer 0.
const GpuTarget& GpuCache::Screen(int width, int height) {
    if (m_screen.framebuffer && m_screen.width == width && m_screen.height == height) return m_screen;
    if (!MakeTarget(m_screen, width, height, 24, false))
        Log::Error("OpenGL: the screen image of " + std::to_string(width) + "x" + std::to_string(height) +
                   " cannot be made; the window stays black.");
    return m_screen;
}

void GpuCache::Sweep() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // The key may be the address of a freed object, so it is compared and never dereferenced.
        if (it->second.owner.Get() == it->first) {
            ++it;
            continue;
        }
        Release(it->second.gpu);
        it = m_meshes.erase(it);
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.Get() == it->first) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = m_textures.erase(it);
    }
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        const Object* live = it->second.owner.Get();
        const auto* texture = ClassCast<const RenderTexture>(live);
        // A Cubemap is not a RenderTexture, so its entry stays as long as it lives. A render
        // texture must also still be created; once released it loses its GPU memory here, and
        // Target builds it again on next use.
        if (live == it->first && (!texture || texture->IsCreated())) {
            ++it;
            continue;
        }
        Release(it->second.gpu);
        it = m_targets.erase(it);
    }
}

} // namespace engine
