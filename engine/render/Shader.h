#pragma once
// A shader known by name, with the properties a material may set on it. The game's shaders
// and their properties are listed in <assets>/Settings/Shaders.json:
//
//   {"shaders": [{"name": "Tolmek/CarShadow", "properties": {"_MainTex": "Texture", "_Color": "Color"}}]}
//
// Property types: "Float", "Range", "Color", "Vector", "Texture", "Cube", "Matrix". What a
// shader draws belongs to the graphics back-end; the engine only keeps the list.

#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyType { Float, Range, Color, Vector, Texture, Cube, Matrix };

class Shader final : public Object {
    ENGINE_CLASS(Shader, Object)
public:
    Shader() = default;

    /// The shader of that name in the shader list, or nullptr for a name the list does not have.
    /// The list is read from <Resources::Root()>/Settings/Shaders.json on first use and again
    /// after the assets root changed or the runtime was reset.
    static Shader* Find(std::string_view name);
    /// Every listed shader, in file order.
    static std::vector<Shader*> All();

    /// True when the shader declares this property.
    bool HasProperty(std::string_view property) const { return m_properties.contains(property); }
    /// The declared type; false when the property is not declared.
    bool GetPropertyType(std::string_view property, ShaderPropertyType& type) const;
    /// Declared property names, sorted.
    std::vector<std::string> PropertyNames() const;
    int PropertyCount() const { return static_cast<int>(m_properties.size()); }

    /// Lets materials (engine/data) find shader objects; runs at start-up, callable again.
    static void InstallMaterialLookup();

private:
    static void EnsureLoaded();
    // Reads the list file; problems are logged and skip the entry they are in.
    static std::vector<std::unique_ptr<Shader>> ReadList(const std::string& file);

    std::map<std::string, ShaderPropertyType, std::less<>> m_properties;
};

} // namespace engine
