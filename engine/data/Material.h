#pragma once
// A shader name plus named float, colour, vector, matrix and texture properties, and a
// scale and offset per texture property.
// File "*.mat":
//   {"shader": "Standard", "floats": {"_Glossiness": 0.5}, "colors": {"_Color": [1, 0, 0, 1]},
//    "vectors": {"_Offset": [0, 0, 0, 0]}, "textures": {"_MainTex": "Textures/road"}}
// Texture paths are resource paths, loaded as Textures when the material loads (as a Cubemap
// when a ".cubemap" file is at the path).
//
// The shader objects (their property lists) live in the render layer, engine/render/Shader.h,
// which installs the lookup below; without it a material knows only its shader's name.

#include "engine/core/Handle.h"
#include "engine/data/Asset.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <cstddef>

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Shader;

class Material final : public Asset {
    ENGINE_CLASS(Material, Asset)
public:
    Material() = default;
    explicit Material(std::string shaderName) : m_shaderName(std::move(shaderName)) {}
    /// A new material with the other's name, shader and every property (textures are shared,
    /// not copied); made in code, so without a resource path. Changing either leaves the other.
    Material(const Material& other);

    /// "Standard" unless the file names one.
    const std::string& ShaderName() const { return m_shaderName; }
    void SetShaderName(std::string name) { m_shaderName = std::move(name); }
    /// The listed shader of that name; nullptr when the shader list has none (or no render
    /// layer is linked).
    Shader* GetShader() const;
    /// Switches to `shader`, keeping every property; nullptr is refused with a logged warning.
    void SetShader(Shader* shader);

    /// With a listed shader: true when the shader declares this property (set or not).
    /// Otherwise: true when a property of any kind has been set under this name.
    bool HasProperty(std::string_view name) const;
    /// The kind of value set under this name (whatever the shader declares); None when unset.
    enum class ValueKind { None, Float, Color, Vector, Matrix, Texture };
    ValueKind KindOfValue(std::string_view name) const;
    /// Getters return 0, black, zero, identity or nullptr for a property that is not set.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Matrix4x4 GetMatrix(std::string_view name) const;
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    /// The 2D (or render) texture of the property; nullptr when it holds a cube map.
    Texture* GetTexture(std::string_view name) const;
    /// The cube map of the property; nullptr when it holds a 2D texture.
    Cubemap* GetCubemap(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    void SetTexture(std::string_view name, Cubemap* cubemap);
    /// Clears the property's texture (it stays set, to none).
    void SetTexture(std::string_view name, std::nullptr_t);

    /// Texture coordinates are multiplied by the scale (default (1, 1)), then the offset
    /// (default (0, 0)) is added; per texture property.
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);

    /// The same for the main texture, "_MainTex".
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    Vector2 GetMainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 GetMainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale("_MainTex", scale); }

    // ---- Shader lookup, installed by the render layer at start-up ----
    using ShaderFinder = Shader* (*)(std::string_view name);
    using ShaderNamer = const std::string& (*)(const Shader& shader);
    using ShaderPropertyTest = bool (*)(const Shader& shader, std::string_view property);
    static void InstallShaderLookup(ShaderFinder find, ShaderNamer name, ShaderPropertyTest declares);

    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    template <class V> using Table = std::map<std::string, V, std::less<>>;

    std::string m_shaderName = "Standard";
    Table<float> m_floats;
    Table<Color> m_colors;
    Table<Vector4> m_vectors;
    Table<Matrix4x4> m_matrices;
    Table<Handle<Asset>> m_textures;         // a Texture or a Cubemap
    Table<Vector4> m_textureScaleAndOffset; // scale in x, y; offset in z, w
};

} // namespace engine
