#pragma once
// What the OpenGL back-end keeps on the GPU, keyed by the engine object it came from:
// meshes (uploaded once, again only after their change count moved), textures (uploaded
// once with mipmaps from their decoded pixels, again after new pixels), render textures as
// framebuffers (2D, or cube maps with one framebuffer per face). Entries of freed objects
// are released by Sweep. Needs a current OpenGL 3.3 core context.

#include "engine/core/Handle.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Mesh.h"
#include "engine/data/Texture.h"
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine {

/// One vertex of every buffer the back-end draws: position, normal, two UV sets, colour.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float uv2[2];
    float color[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

/// A framebuffer and what it draws into.
struct GpuTarget {
    GLuint framebuffer = 0;
    GLuint color = 0; // a 2D texture, or the cube map of all faces
    GLuint depth = 0; // renderbuffer; 0 without depth
    int width = 0, height = 0;
    bool cube = false;
    std::array<GLuint, 6> faceFramebuffers{};
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// The mesh's buffers, uploaded when new or changed; nullptr for a mesh with nothing to
    /// draw (no vertices or no complete triangle).
    const GpuMesh* Mesh(engine::Mesh& mesh);
    /// The GL texture to sample for `texture`: its image, or a render texture's colour. A
    /// texture without pixels samples as 2x2 magenta (one warning naming it).
    GLuint Texture(engine::Texture& texture);
    /// The framebuffer of a render texture (created on first use); nullptr when it cannot be made.
    const GpuTarget* Target(RenderTexture& texture);
    /// The cube map texture that renders into a Cubemap asset go to.
    const GpuTarget* CubeTarget(engine::Cubemap& cubemap);
    /// The back-end's off-screen image of the screen, at this size.
    const GpuTarget& Screen(int width, int height);

    /// Built-in textures: white, 2x2 magenta, a soft round particle and a flare glow.
    GLuint White() const { return m_white; }
    GLuint Magenta() const { return m_magenta; }
    GLuint SoftParticle() const { return m_soft; }
    GLuint Glow() const { return m_glow; }

    /// Releases what belonged to freed objects (and render textures that were released).
    void Sweep();

    /// Since creation, for tests and benchmarks.
    std::int64_t MeshUploads() const { return m_meshUploads; }
    std::int64_t TextureUploads() const { return m_textureUploads; }

    /// Fills a vertex array's attribute layout for GpuVertex buffers (the bound VAO and VBO).
    static void DescribeVertexLayout();

private:
    struct MeshEntry {
        Handle<engine::Mesh> owner;
        std::uint64_t changeCount = 0;
        GpuMesh gpu;
        bool drawable = false;
    };
    struct TextureEntry {
        Handle<engine::Texture> owner;
        std::uint64_t revision = 0;
        GLuint id = 0;
    };
    struct TargetEntry {
        Handle<Object> owner;
        GpuTarget gpu;
    };
    static void Release(GpuMesh& mesh);
    static void Release(GpuTarget& target);
    bool MakeTarget(GpuTarget& target, int width, int height, int depthBits, bool cube);

    std::unordered_map<const engine::Mesh*, MeshEntry> m_meshes;
    std::unordered_map<const engine::Texture*, TextureEntry> m_textures;
    std::unordered_map<const Object*, TargetEntry> m_targets;
    GpuTarget m_screen;
    GLuint m_white = 0, m_magenta = 0, m_soft = 0, m_glow = 0;
    std::int64_t m_meshUploads = 0;
    std::int64_t m_textureUploads = 0;
};

} // namespace engine
