#pragma once
// A shader name plus named float, colour, vector and texture properties.
// File "*.mat":
//   {"shader": "Standard", "floats": {"_Glossiness": 0.5}, "colors": {"_Color": [1, 0, 0, 1]},
//    "vectors": {"_Offset": [0, 0, 0, 0]}, "textures": {"_MainTex": "Textures/road"}}
// Texture paths are resource paths, loaded as Textures when the material loads.

#include "engine/core/Handle.h"
#include "engine/data/Asset.h"
#include "engine/data/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Material final : public Asset {
    ENGINE_CLASS(Material, Asset)
public:
    Material() = default;
    explicit Material(std::string shaderName) : m_shaderName(std::move(shaderName)) {}

    /// "Standard" unless the file names one.
    const std::string& ShaderName() const { return m_shaderName; }

    /// True when a property of any kind has this name.
    bool HasProperty(std::string_view name) const;
    /// Getters return 0, black, zero or nullptr for a property that is not set.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);

    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    template <class V> using Table = std::map<std::string, V, std::less<>>;

    std::string m_shaderName = "Standard";
    Table<float> m_floats;
    Table<Color> m_colors;
    Table<Vector4> m_vectors;
    Table<Handle<Texture>> m_textures;
};

} // namespace engine
