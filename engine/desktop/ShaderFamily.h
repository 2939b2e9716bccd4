#pragma once
// The few GLSL programs every named shader maps to, written once, and the rule that maps a
// shader name to its family. Uniforms named like material properties ("_MainTex", "_Color",
// "_MainTex_ST") take the material's values by name; the back-end sets the others.
// Needs a current OpenGL 3.3 core context.

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderFamily {
    Unlit,        // main texture x colour x vertex colour
    Lit,          // the same, lit by a directional light, a few point lights and ambient
    Car,          // lit as Lit, painted with "_MaskColor" where "_ColorMaskTex" is not black
    Lightmapped,  // main texture x colour x lightmap on the second UV set
    VertexColor,  // vertex colours x colour
    Transparent,  // unlit, blended by alpha, drawn back to front
    Additive,     // unlit, added to what is behind (particles, flares, lights)
    Sprite,       // the sprite kit and texts: texture (or glyph coverage) x vertex colour
    Shadow,       // a blob shadow: darkens what is under it, softly towards the quad's edges
    None,         // no family: plain magenta
};
constexpr std::size_t kShaderFamilyCount = static_cast<std::size_t>(ShaderFamily::None) + 1;

/// The family of a shader name; None for a name no rule knows.
ShaderFamily FamilyOfShader(std::string_view shaderName);
/// Transparent and additive families draw after the opaque ones, back to front.
constexpr bool IsBlended(ShaderFamily f) {
    return f == ShaderFamily::Transparent || f == ShaderFamily::Additive || f == ShaderFamily::Sprite ||
           f == ShaderFamily::Shadow;
}

/// A linked program and where its uniforms are.
struct GlProgram {
    GLuint id = 0;
    // Set by the back-end for every draw.
    GLint model = -1, viewProj = -1, normalMatrix = -1;
    GLint dirLightDir = -1, dirLightColor = -1, pointPos = -1, pointColor = -1, pointRange = -1, pointCount = -1;
    GLint ambient = -1, alphaTexture = -1;
    // The sprite program's second texture: its alpha masks the first, read at the second UVs.
    GLint maskTexture = -1, masked = -1;
    int maskTextureUnit = -1;
    GLint mainTextureTransform = -1; // "_MainTex_ST": scale in x, y, offset in z, w
    /// Uniforms named after material properties (leading "_"), with their types.
    struct Named {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
        int textureUnit = -1; // samplers
    };
    std::vector<Named> named;
};

/// The programs of every family; a program that fails to compile or link logs its info log
/// once and its family draws with the magenta program.
class ShaderLibrary {
public:
    ShaderLibrary();
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    const GlProgram& For(ShaderFamily family) const;
    /// True when every program linked.
    bool AllLinked() const { return m_allLinked; }

    /// Compiles and links one program; 0 (logged with the info log) on failure. Public for tests.
    static GLuint Build(std::string_view name, const char* vertexSource, const char* fragmentSource);

private:
    std::array<GlProgram, kShaderFamilyCount> m_programs{};
    bool m_allLinked = true;
};

} // namespace engine
