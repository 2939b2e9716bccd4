/*
 * Keeps a material's properties in one map per kind of value and fills most of them from a JSON
 * file. Getters fall back to a fixed default without adding an entry; setters add or overwrite
 * one. The shader is held as a name and resolved on each request through function pointers shared
 * by the whole process, so the lookup must be installed before a shader can be found or switched.
 * Reading adds to the tables without clearing them first, and an entry of the wrong kind is
 * reported and left out while the rest still loads.
 */
#include "engine/data/Material.h"

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/data/JsonAssetFile.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// The pointers belong together: HasProperty calls `declares` after testing only `find`, so whoever
// installs one must install the other.
struct ShaderLookup {
    Material::ShaderFinder find = nullptr;
    Material::ShaderNamer name = nullptr;
    Material::ShaderPropertyTest declares = nullptr;
};

// The record is built on the first call, so installing the lookup from another file's static
// initialiser works whatever the order of initialisation.
ShaderLookup& Lookup() {
    static ShaderLookup lookup;
    return lookup;
}

// Scale in x, y and offset in z, w. It stands in for a name without an entry, so setting one half
// leaves the other half neutral.
constexpr Vector4 kDefaultScaleAndOffset(1.0f, 1.0f, 0.0f, 0.0f);

// The tables compare with std::less<>, so the search takes the string_view as it is and builds no
// std::string.
template <class Map, class V>
V Find(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : V(it->second);
}

// A std::string is built only for a name that is new; overwriting an existing property allocates
// no key.
template <class Map, class V>
void Store(Map& map, std::string_view name, const V& value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), value);
    else
        it->second = value;
}

// Reads one "name": value map of the file into `table`.
template <class V>
void ReadTable(JsonAssetFile& file, std::string_view key, std::map<std::string, V, std::less<>>& table) {
    // Taking the key marks it as known, so a table of the wrong kind is reported once here and not
    // again as an unknown key.
    const Json* json = file.Take(key);
    if (!json) return;
    if (!json->is_object()) {
        file.Report("key \"" + std::string(key) + "\": expected an object of named values");
        return;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        // Each entry is decoded into a local first, so a wrong value neither creates an entry nor
        // disturbs one already set.
        V value{};
        if (file.ReadValue(FieldTypeOf<V>(), &value, it.value(), std::string(key) + " \"" + it.key() + "\""))
            table[it.key()] = value;
    }
}

} // namespace

// The Asset base is built fresh and not copied, so the name is carried over by hand. A table added
// to the class must be added to this list as well, or copies would silently lose it.
Material::Material(const Material& other)
    : Asset(), m_shaderName(other.m_shaderName), m_floats(other.m_floats), m_colors(other.m_colors),
      m_vectors(other.m_vectors), m_matrices(other.m_matrices), m_textures(other.m_textures),
      m_textureScaleAndOffset(other.m_textureScaleAndOffset) {
    SetName(other.GetName());
}

void Material::InstallShaderLookup(ShaderFinder find, ShaderNamer name, ShaderPropertyTest declares) {
    Lookup() = ShaderLookup{find, name, declares};
}

Shader* Material::GetShader() const {
    const ShaderLookup& lookup = Lookup();
    return lookup.find ? lookup.find(m_shaderName) : nullptr;
}

void Material::SetShader(Shader* shader) {
    const ShaderLookup& lookup = Lookup();
    if (!shader || !lookup.name) {
        Log::Warning("Material.SetShader: the shader is missing; \"" + GetName() + "\" keeps \"" + m_shaderName + "\".",
                     this);
        return;
    }
    m_shaderName = lookup.name(*shader);
}

bool Material::HasProperty(std::string_view name) const {
    const ShaderLookup& lookup = Lookup();
    // A shader that is found has the last word: a value set under a name it does not declare gives
    // false. Stored values count only when no shader is found.
    if (const Shader* shader = lookup.find ? lookup.find(m_shaderName) : nullptr) return lookup.declares(*shader, name);
    return KindOfValue(name) != ValueKind::None;
}

// Each kind has its own table, so one name can hold several values, and the first match in this
// order wins: after SetColor and SetFloat on the same name the answer is Float. A texture scale or
// offset alone does not count as a value.
Material::ValueKind Material::KindOfValue(std::string_view name) const {
    if (m_floats.contains(name)) return ValueKind::Float;
    if (m_colors.contains(name)) return ValueKind::Color;
    if (m_vectors.contains(name)) return ValueKind::Vector;
    if (m_matrices.contains(name)) return ValueKind::Matrix;
    if (m_textures.contains(name)) return ValueKind::Texture;
    return ValueKind::None;
}

float Material::GetFloat(std::string_view name) const { return Find(m_floats, name, 0.0f); }
void Material::SetFloat(std::string_view name, float value) { Store(m_floats, name, value); }
Color Material::GetColor(std::string_view name) const { return Find(m_colors, name, Color(0, 0, 0, 1)); }
void Material::SetColor(std::string_view name, const Color& value) { Store(m_colors, name, value); }
Vector4 Material::GetVector(std::string_view name) const { return Find(m_vectors, name, Vector4()); }
void Material::SetVector(std::string_view name, const Vector4& value) { Store(m_vectors, name, value); }
Matrix4x4 Material::GetMatrix(std::string_view name) const { return Find(m_matrices, name, Matrix4x4::identity); }
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) { Store(m_matrices, name, value); }

Texture* Material::GetTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    // Textures and cube maps share one table, and this cast is what tells them apart.
    return it == m_textures.end() ? nullptr : ClassCast<Texture>(it->second.Get());
}

Cubemap* Material::GetCubemap(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : ClassCast<Cubemap>(it->second.Get());
}

// A null pointer is stored as an empty handle and does not erase the entry, so KindOfValue still
// answers Texture. Setting a cube map under the same name replaces the 2D texture.
void Material::SetTexture(std::string_view name, Texture* texture) { Store(m_textures, name, Handle<Asset>(texture)); }
void Material::SetTexture(std::string_view name, Cubemap* cubemap) { Store(m_textures, name, Handle<Asset>(cubemap)); }
void Material::SetTexture(std::string_view name, std::nullptr_t) { Store(m_textures, name, Handle<Asset>()); }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Vector4 st = Find(m_textureScaleAndOffset, name, kDefaultScaleAndOffset);
    return Vector2(st.z, st.w);
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    // Scale and offset share one vector, so the current value is read first to keep the other
    // half: offset (0.5, 0) on an unset name stores (1, 1, 0.5, 0).
    const Vector4 st = Find(m_textureScaleAndOffset, name, kDefaultScaleAndOffset);
    Store(m_textureScaleAndOffset, name, Vector4(st.x, st.y, offset.x, offset.y));
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Vector4 st = Find(m_textureScaleAndOffset, name, kDefaultScaleAndOffset);
    return Vector2(st.x, st.y);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    const Vector4 st = Find(m_textureScaleAndOffset, name, kDefaultScaleAndOffset);
    Store(m_textureScaleAndOffset, name, Vector4(scale.x, scale.y, st.z, st.w));
}

// False only when the file is not a JSON object; other problems are reported and the result is
// still true. Matrices and texture scales and offsets have no key in the file.
bool Material::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    JsonAssetFile file(bytes, error);
    if (!file.IsObject()) return false;
    file.Read("shader", m_shaderName);
    ReadTable(file, "floats", m_floats);
    ReadTable(file, "colors", m_colors);
    ReadTable(file, "vectors", m_vectors);
    if (const Json* textures = file.Take("textures")) {
        if (!textures->is_object()) {
            error("key \"textures\": expected an object of texture paths");
        } else {
            for (auto it = textures->begin(); it != textures->end(); ++it) {
                const std::string where = "textures \"" + it.key() + "\"";
                if (it->is_string()) {
                    const std::string& path = it->get_ref<const std::string&>();
                    // Probing the cube map file first keeps Resources from warning about a type mismatch.
                    if (Resources::IsValidPath(path) && File::Exists(Resources::Folder() + "/" + path + ".cubemap")) {
                        // A cube map file wins over a texture at the same path. A failed load is
                        // reported, yet the property is still set, to none.
                        Cubemap* cubemap = Resources::Load<Cubemap>(path);
                        if (!cubemap) error(where + ": no Cubemap at \"" + path + "\"");
                        SetTexture(it.key(), cubemap);
                        continue;
                    }
                    Texture* texture = Resources::Load<Texture>(path);
                    if (!texture) error(where + ": no Texture at \"" + path + "\"");
                    SetTexture(it.key(), texture);
                } else if (it->is_null()) {
                    SetTexture(it.key(), nullptr);
                } else {
                    error(where + ": expected a resource path or null");
                }
            }
        }
    }
    // This has to follow every Take and Read above, since a key not yet asked for would be
    // reported as unknown.
    file.ReportUnknownKeys();
    return true;
}

} // namespace engine
