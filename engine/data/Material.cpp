#include "engine/data/Material.h"

#include "engine/data/JsonAssetFile.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : V(it->second);
}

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
    const Json* json = file.Take(key);
    if (!json) return;
    if (!json->is_object()) {
        file.Report("key \"" + std::string(key) + "\": expected an object of named values");
        return;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        V value{};
        if (file.ReadValue(FieldTypeOf<V>(), &value, it.value(), std::string(key) + " \"" + it.key() + "\""))
            table[it.key()] = value;
    }
}

} // namespace

bool Material::HasProperty(std::string_view name) const {
    return m_floats.contains(name) || m_colors.contains(name) || m_vectors.contains(name) ||
           m_textures.contains(name);
}

float Material::GetFloat(std::string_view name) const { return Lookup(m_floats, name, 0.0f); }
void Material::SetFloat(std::string_view name, float value) { Store(m_floats, name, value); }
Color Material::GetColor(std::string_view name) const { return Lookup(m_colors, name, Color(0, 0, 0, 1)); }
void Material::SetColor(std::string_view name, const Color& value) { Store(m_colors, name, value); }
Vector4 Material::GetVector(std::string_view name) const { return Lookup(m_vectors, name, Vector4()); }
void Material::SetVector(std::string_view name, const Vector4& value) { Store(m_vectors, name, value); }

Texture* Material::GetTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.Get();
}

void Material::SetTexture(std::string_view name, Texture* texture) { Store(m_textures, name, Handle<Texture>(texture)); }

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
                Texture* texture = nullptr;
                if (it->is_string()) {
                    texture = Resources::Load<Texture>(it->get_ref<const std::string&>());
                    if (!texture) error(where + ": no Texture at \"" + it->get<std::string>() + "\"");
                } else if (!it->is_null()) {
                    error(where + ": expected a resource path or null");
                    continue;
                }
                SetTexture(it.key(), texture);
            }
        }
    }
    file.ReportUnknownKeys();
    return true;
}

} // namespace engine
