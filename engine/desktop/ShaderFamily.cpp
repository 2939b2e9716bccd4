/*
 * Sorts shader names into a few families and builds the OpenGL programs that draw them. A name
 * goes through an ordered table of name parts to its family, and the library's constructor
 * compiles the family sources against one common vertex program. Each linked program then has its
 * uniforms looked up and its samplers tied to texture units, so that drawing code needs only the
 * stored locations. Lookups of a family whose program failed end at the magenta one. Construction,
 * building and destruction all make OpenGL calls and need the context current.
 */
#include "engine/desktop/ShaderFamily.h"

#include "engine/core/Log.h"

#include <utility>

namespace engine {

namespace {

// First match wins: exact names of the game's shaders first, then patterns of common names.
struct FamilyRule {
    // Looked for anywhere in the shader name, not just at its start, and case-sensitive.
    std::string_view part;
    ShaderFamily family;
};
// The order decides between rules that both fit, so a narrow part must stand before a wider one.
// "Unlit/Transparent" holds both "Transparent" and "Unlit" and becomes Transparent because that
// rule comes first; the opaque window rules must likewise stay above "Tolmek/Windows/".
constexpr FamilyRule kRules[] = {
    {"Tolmek/Lights/", ShaderFamily::Additive},
    {"Tolmek/CarShadow", ShaderFamily::Shadow},
    // Opaque windows are tinted by their mask colour, as the paint of the body.
    {"Tolmek/Windows/ColorMask_Opaque_EnvMap", ShaderFamily::Car},
    {"Tolmek/Windows/ColorMask_Cube_Opaque", ShaderFamily::Car},
    {"Tolmek/Windows/", ShaderFamily::Transparent},
    // Car bodies and wheels: every one of their shaders has a colour mask, some also "TexLMw".
    {"Tolmek/Wheels/", ShaderFamily::Car},
    {"ColorMask", ShaderFamily::Car},
    {"Tolmek/RoadCubeMap", ShaderFamily::Lightmapped},
    {"TexLMw", ShaderFamily::Lightmapped},
    {"Tolmek/TexCol", ShaderFamily::Lit},
    {"Tolmek/CarCubeMap", ShaderFamily::Lit},
    {"Tolmek/Spoilers/", ShaderFamily::Lit},
    {"Particles/Additive", ShaderFamily::Additive},
    {"Additive", ShaderFamily::Additive},
    {"Particles/", ShaderFamily::Transparent},
    {"Transparent", ShaderFamily::Transparent},
    {"Sprites/", ShaderFamily::Sprite},
    {"UI/", ShaderFamily::Sprite},
    {"Lightmap", ShaderFamily::Lightmapped},
    {"VertexColor", ShaderFamily::VertexColor},
    {"Vertex Colored", ShaderFamily::VertexColor},
    {"Unlit", ShaderFamily::Unlit},
    {"Standard", ShaderFamily::Lit},
    {"Diffuse", ShaderFamily::Lit},
};

// Every family links against this one program, so its outputs must match the inputs in the
// fragment head by name and type. _MainTex_ST moves only the first UVs: (0.5, 0.5) with (2, 2,
// 0.1, 0) becomes (1.1, 1.0). The second UVs pass unchanged. Normals are not normalised here;
// Lighting() does that after interpolation.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_uv2 = a_uv2;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// A macro, so that the compiler can join it to the raw strings that follow. #version has to come
// before any other statement of the program, which is why the head always stands first.
#define DRIFT_FRAGMENT_HEAD                                                                                            \
    "#version 330 core\n"                                                                                              \
    "in vec3 v_world;\nin vec3 v_normal;\nin vec2 v_uv;\nin vec2 v_uv2;\nin vec4 v_color;\n"                           \
    "out vec4 o_color;\n"

const char* const kUnlit = DRIFT_FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { o_color = texture(_MainTex, v_uv) * _Color * v_color; }
)";

// The light that reaches a surface: ambient, one directional light and a few point lights.
// It follows the head of the lit families' fragment programs.
const char* const kLighting = R"(
uniform vec3 u_ambient;
uniform vec3 u_dirLightDir;   // the way the light travels, world space
uniform vec3 u_dirLightColor; // black without a directional light
uniform vec3 u_pointPos[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];
uniform int u_pointCount;
vec3 Lighting() {
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient + u_dirLightColor * max(dot(n, -u_dirLightDir), 0.0);
    for (int i = 0; i < u_pointCount; ++i) {
        vec3 toLight = u_pointPos[i] - v_world;
        float distance = length(toLight);
        float fade = clamp(1.0 - distance / max(u_pointRange[i], 0.0001), 0.0, 1.0);
        light += u_pointColor[i] * max(dot(n, toLight / max(distance, 0.0001)), 0.0) * fade * fade;
    }
    return light;
}
)";

// Has no head of its own: it compiles only behind kFragmentHead and kLighting, which declare its
// inputs and Lighting(). A point light fades with the square of the distance left: at 5 units with
// a range of 10, fade is 0.5 and the light counts a quarter. Light changes the colour but not the
// alpha.
const char* const kLit = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
    o_color = vec4(albedo.rgb * Lighting(), albedo.a);
}
)";

// The paint goes where the mask is not black, as strongly as the mask is bright there; without
// a mask texture (white) the whole surface takes it, and without a mask colour (white) none does.
const char* const kCar = R"(
uniform sampler2D _MainTex;
uniform sampler2D _ColorMaskTex;
uniform vec4 _Color;
uniform vec4 _MaskColor;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
    vec3 mask = texture(_ColorMaskTex, v_uv).rgb;
    albedo.rgb *= mix(vec3(1.0), _MaskColor.rgb, max(mask.r, max(mask.g, mask.b)));
    o_color = vec4(albedo.rgb * Lighting(), albedo.a);
}
)";

// Black, as opaque as the texture's alpha times the colour's (the track's shadow strength),
// fading out over the outer half of a rounded rectangle across the quad's UVs: a soft blob
// whatever image the texture holds.
const char* const kShadow = DRIFT_FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec2 p = abs(v_uv * 2.0 - 1.0);
    float d = pow(pow(p.x, 4.0) + pow(p.y, 4.0), 0.25);
    float soft = 1.0 - smoothstep(0.5, 1.0, d);
    o_color = vec4(0.0, 0.0, 0.0, texture(_MainTex, v_uv).a * _Color.a * v_color.a * soft);
}
)";

// The lightmap's own alpha is replaced by 1, so opacity comes from the texture, the colour and the
// vertices alone.
const char* const kLightmapped = DRIFT_FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform sampler2D _LightMap;
uniform vec4 _Color;
void main() { o_color = texture(_MainTex, v_uv) * _Color * v_color * vec4(texture(_LightMap, v_uv2).rgb, 1.0); }
)";

const char* const kVertexColor = DRIFT_FRAGMENT_HEAD R"(
uniform vec4 _Color;
void main() { o_color = v_color * _Color; }
)";

// The glyph step must run before the mask, because it overwrites alpha: coverage 0.5 under a mask
// alpha of 0.5 gives 0.25. There is no _Color here, so a tint has to come in through the vertex
// colours.
const char* const kSprite = DRIFT_FRAGMENT_HEAD R"(
uniform sampler2D _MainTex;
uniform int u_alphaTexture; // 1: the texture holds coverage in red (glyph atlases)
uniform sampler2D u_maskTex;
uniform int u_masked;       // 1: u_maskTex's alpha, at the second UVs, masks the texture
void main() {
    vec4 t = texture(_MainTex, v_uv);
    if (u_alphaTexture == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    if (u_masked == 1) t.a *= texture(u_maskTex, v_uv2).a;
    o_color = t * v_color;
}
)";

const char* const kMagenta = DRIFT_FRAGMENT_HEAD R"(
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Keeps the head as a value for joining at run time, since the macro ends below; the constructor
// puts it before the lit families' sources.
const char* const kFragmentHead = DRIFT_FRAGMENT_HEAD;

#undef DRIFT_FRAGMENT_HEAD

// Shaders and programs have twin query functions with the same signatures, so one body serves
// both. The reported length counts the closing '\0', which the loop trims together with trailing
// newlines. With no log the length is 0, nothing is written and the result is an empty string.
std::string InfoLog(GLuint object, bool program) {
    const auto getValue = program ? glGetProgramiv : glGetShaderiv;
    const auto getLog = program ? glGetProgramInfoLog : glGetShaderInfoLog;
    GLint length = 0;
    getValue(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Gives a shader that the caller must delete, or 0 after logging the reason. The log is read
// before the shader is deleted, as it goes with it.
GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Log::Error("OpenGL: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" +
               std::string(name) + "\" does not compile; its family draws magenta. " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

// Fills in the locations and texture units of a program that has just linked. A uniform that the
// program lacks, or that the GLSL compiler dropped as unused, gets -1, and OpenGL silently ignores
// values set at -1; so the same draw code can serve every family.
void Locate(GlProgram& p) {
    auto at = [&](const char* uniform) { return glGetUniformLocation(p.id, uniform); };
    p.model = at("u_model");
    p.viewProj = at("u_viewProj");
    p.normalMatrix = at("u_normalMatrix");
    p.dirLightDir = at("u_dirLightDir");
    p.dirLightColor = at("u_dirLightColor");
    p.pointPos = at("u_pointPos");
    p.pointColor = at("u_pointColor");
    p.pointRange = at("u_pointRange");
    p.pointCount = at("u_pointCount");
    p.ambient = at("u_ambient");
    p.alphaTexture = at("u_alphaTexture");
    p.mainTextureTransform = at("_MainTex_ST");
    p.maskTexture = at("u_maskTex");
    p.masked = at("u_masked");
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    // Counts up over all samplers of the program, so that no two share a unit. The units are
    // stored in the program's own state and need setting only this once.
    int unit = 0;
    // glUniform1i writes to the program in use, so this must come before the loop.
    glUseProgram(p.id);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        // Only names with a leading '_' take material values. The "u_" uniforms were located by
        // name above, and built-in "gl_" names are passed over too.
        if (length <= 0 || name[0] != '_') continue;
        // _MainTex_ST lands in this list as well as in mainTextureTransform when it is active.
        GlProgram::Named named{std::string(name, static_cast<std::size_t>(length)), glGetUniformLocation(p.id, name), type};
        if (type == GL_SAMPLER_2D) {
            named.textureUnit = unit++;
            glUniform1i(named.location, named.textureUnit);
        }
        p.named.push_back(std::move(named));
    }
    // Runs after the loop, so the mask takes the next free unit: in the sprite program _MainTex
    // has 0 and the mask 1. In programs without a mask the unit stays -1.
    if (p.maskTexture >= 0) {
        p.maskTextureUnit = unit++;
        glUniform1i(p.maskTexture, p.maskTextureUnit);
    }
    // Leaves no program in use; one that was in use before the call is not restored.
    glUseProgram(0);
}

} // namespace

// Walks the table from the top and stops at the first part found in the name. An empty name holds
// none of the parts and gives None.
ShaderFamily FamilyOfShader(std::string_view shaderName) {
    for (const FamilyRule& rule : kRules)
        if (shaderName.find(rule.part) != std::string_view::npos) return rule.family;
    return ShaderFamily::None;
}

// The caller owns the program it gets. The fragment stage is compiled only once the vertex stage
// has passed, so a failed build logs one error, not two.
GLuint ShaderLibrary::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = vertex ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        // Only the vertex shader can be left over here: the fragment shader is 0 whenever this
        // branch is taken.
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Shaders attached to a program are only marked for deletion and go when the program does, so
    // these calls are right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    Log::Error("OpenGL: the program \"" + std::string(name) + "\" does not link; its family draws magenta. " +
               InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
}

ShaderLibrary::ShaderLibrary() {
    struct Source {
        ShaderFamily family;
        const char* name;
        const char* fragment;
        bool lit = false; // the fragment program reads Lighting()
    };
    const Source sources[] = {
        {ShaderFamily::None, "magenta", kMagenta},
        {ShaderFamily::Unlit, "unlit", kUnlit},
        {ShaderFamily::Lit, "lit diffuse", kLit, true},
        {ShaderFamily::Car, "car paint", kCar, true},
        {ShaderFamily::Shadow, "blob shadow", kShadow},
        {ShaderFamily::Lightmapped, "lightmapped", kLightmapped},
        {ShaderFamily::VertexColor, "vertex colour", kVertexColor},
        {ShaderFamily::Sprite, "sprite", kSprite},
    };
    for (const Source& s : sources) {
        GlProgram& p = m_programs[static_cast<std::size_t>(s.family)];
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for Build to hand its text to OpenGL. The order is fixed: #version first, and Lighting()
        // before the main() that calls it.
        p.id = s.lit ? Build(s.name, kVertex, (std::string(kFragmentHead) + kLighting + s.fragment).c_str())
                     : Build(s.name, kVertex, s.fragment);
        if (p.id)
            Locate(p);
        else
            m_allLinked = false;
    }
    // Blended families share the unlit program; their difference is the blend state.
    m_programs[static_cast<std::size_t>(ShaderFamily::Transparent)] = m_programs[static_cast<std::size_t>(ShaderFamily::Unlit)];
    // These are copies that hold the same program id, not programs of their own. They must be made
    // after the loop has filled in Unlit; if Unlit failed, the id is 0 and both fall back to
    // magenta with it.
    m_programs[static_cast<std::size_t>(ShaderFamily::Additive)] = m_programs[static_cast<std::size_t>(ShaderFamily::Unlit)];
}

ShaderLibrary::~ShaderLibrary() {
    // Transparent and Additive are left out on purpose, since they hold Unlit's id and would
    // delete it a second time. A new family with its own program has to be added to this list.
    for (const ShaderFamily f : {ShaderFamily::None, ShaderFamily::Unlit, ShaderFamily::Lit, ShaderFamily::Car,
                                 ShaderFamily::Lightmapped, ShaderFamily::VertexColor, ShaderFamily::Sprite,
                                 ShaderFamily::Shadow})
        if (GLuint id = m_programs[static_cast<std::size_t>(f)].id) glDeleteProgram(id);
}

// The reference points into the library and lasts as long as it does. If magenta itself failed to
// build, the entry returned for a failed family has id 0.
const GlProgram& ShaderLibrary::For(ShaderFamily family) const {
    const GlProgram& p = m_programs[static_cast<std::size_t>(family)];
    return p.id ? p : m_programs[static_cast<std::size_t>(ShaderFamily::None)];
}

} // namespace engine
