/*
 * Loads the shader list from JSON on demand and answers lookups by name. Find and All first pass
 * through EnsureLoaded, which rereads the list when the assets root differs or a runtime reset has
 * emptied the shared ShaderState. ReadList turns the file into owned Shader objects, and the state
 * adds a name index over them. Materials reach the same lookups through function pointers
 * installed during static initialisation.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/JsonAssetFile.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"

#include <optional>
#include <set>
#include <utility>

namespace engine {

namespace {

// Owns the loaded shaders; byName holds plain pointers into that list, so the two must be filled
// and emptied together. Forgetting destroys the Shader objects, and pointers handed out by Find or
// All end with them.
struct ShaderState final : EngineSystem {
    bool loaded = false;
    std::string root;
    std::vector<std::unique_ptr<Shader>> shaders;
    std::map<std::string, Shader*, std::less<>> byName;

    void OnRuntimeReset() override { Forget(); }
    void Forget() {
        loaded = false;
        byName.clear();
        shaders.clear();
    }
};

ShaderState& State() {
    // Never freed, like the runtime it registers with.
    static ShaderState* state = [] {
        // Registered on first use, so a runtime reset reaches the state only once something has
        // asked for a shader.
        auto* s = new ShaderState();
        Runtime::Get().AddSystem(s);
        return s;
    }();
    return *state;
}

// Matches the exact spelling, case included: "Color" is accepted and "color" is not. On failure
// `type` is left untouched.
bool ParseType(const std::string& text, ShaderPropertyType& type) {
    static const std::pair<const char*, ShaderPropertyType> kTypes[] = {
        {"Float", ShaderPropertyType::Float},   {"Range", ShaderPropertyType::Range},
        {"Color", ShaderPropertyType::Color},   {"Vector", ShaderPropertyType::Vector},
        {"Texture", ShaderPropertyType::Texture}, {"Cube", ShaderPropertyType::Cube},
        {"Matrix", ShaderPropertyType::Matrix},
    };
    for (const auto& [name, value] : kTypes) {
        if (text == name) {
            type = value;
            return true;
        }
    }
    return false;
}

// Materials name their shader; these let engine_data resolve that name without depending on us.
Shader* FindForMaterial(std::string_view name) { return Shader::Find(name); }
const std::string& NameForMaterial(const Shader& shader) { return shader.GetName(); }
bool DeclaresForMaterial(const Shader& shader, std::string_view property) { return shader.HasProperty(property); }

// The initialiser exists for its side effect, and the bool only gives it something to initialise.
// It passes pointers alone; the list file is still read at the first lookup.
[[maybe_unused]] const bool s_materialLookupInstalled = [] {
    Shader::InstallMaterialLookup();
    return true;
}();

} // namespace

void Shader::InstallMaterialLookup() {
    Material::InstallShaderLookup(&FindForMaterial, &NameForMaterial, &DeclaresForMaterial);
}

// An unreadable file or a wrong top-level shape gives an empty list. Below that level errors are
// contained: a bad entry is dropped, while a bad property costs only that property and its shader
// stays.
std::vector<std::unique_ptr<Shader>> Shader::ReadList(const std::string& file) {
    std::vector<std::unique_ptr<Shader>> out;
    std::optional<std::string> text = File::ReadAllText(file);
    if (!text) {
        Log::Error(file + ": the file cannot be read.");
        return out;
    }
    auto report = [&](std::string message) { Log::Error(file + ": " + message); };
    JsonAssetFile json(*text, report);
    if (!json.IsObject()) return out;
    const Json* list = json.Take("shaders");
    json.ReportUnknownKeys();
    if (!list || !list->is_array()) {
        report("expected \"shaders\": an array of shaders");
        return out;
    }
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            report("shader [" + std::to_string(i) + "]: expected an object with a \"name\" text");
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        const std::string where = "shader \"" + name + "\"";
        if (seen.contains(name)) {
            report(where + ": listed twice; the first entry is kept");
            continue;
        }
        // Recorded before the properties are checked, so a later entry of the same name is
        // rejected even when the first one had faulty properties.
        seen.insert(name);
        auto shader = std::make_unique<Shader>();
        shader->SetName(name);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "name") continue;
            // Unknown keys are reported but do not reject the shader.
            if (it.key() != "properties") report(where + ": unknown key \"" + it.key() + "\"");
        }
        if (entry.contains("properties")) {
            const Json& properties = entry["properties"];
            if (!properties.is_object()) {
                report(where + ": \"properties\" must be an object of property types");
            } else {
                for (auto it = properties.begin(); it != properties.end(); ++it) {
                    ShaderPropertyType type{};
                    if (!it->is_string() || !ParseType(it->get<std::string>(), type)) {
                        report(where + " property \"" + it.key() +
                               "\": expected one of Float, Range, Color, Vector, Texture, Cube, Matrix");
                        continue;
                    }
                    shader->m_properties[it.key()] = type;
                }
            }
        }
        out.push_back(std::move(shader));
    }
    return out;
}

void Shader::EnsureLoaded() {
    ShaderState& s = State();
    // The root is part of the cache key: after loading from "A", a switch to "B" makes the next
    // lookup discard A's shaders and read B's file.
    if (s.loaded && s.root == Resources::Root()) return;
    s.Forget();
    // Set before the file is looked for, so a missing or broken list is logged once and not again
    // on each lookup.
    s.loaded = true;
    s.root = Resources::Root();
    const std::string file = s.root + "/Settings/Shaders.json";
    if (!File::Exists(file)) {
        Log::Warning("Shader list " + file + " is missing; no shader is known.");
        return;
    }
    s.shaders = ReadList(file);
    // The pointers stay valid because the vector owns each shader through a unique_ptr and is not
    // changed until the next Forget.
    for (const auto& shader : s.shaders) s.byName[shader->GetName()] = shader.get();
}

Shader* Shader::Find(std::string_view name) {
    EnsureLoaded();
    ShaderState& s = State();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second;
}

std::vector<Shader*> Shader::All() {
    std::vector<Shader*> out;
    EnsureLoaded();
    for (const auto& shader : State().shaders) out.push_back(shader.get());
    return out;
}

bool Shader::GetPropertyType(std::string_view property, ShaderPropertyType& type) const {
    auto it = m_properties.find(property);
    if (it == m_properties.end()) return false;
    // Written only on success, so a caller's preset value survives an undeclared property.
    type = it->second;
    return true;
}

std::vector<std::string> Shader::PropertyNames() const {
    std::vector<std::string> out;
    out.reserve(m_properties.size());
    for (const auto& [name, type] : m_properties) out.push_back(name);
    return out;
}

} // namespace engine
