/*
 * Turns objects held in memory into files below one root and reports success as a bool. Cube maps,
 * materials, templates and sounds are first built as one string and go through WriteText, while
 * images and meshes make their folder here and leave the bytes to the engine's writers. A template
 * is built under a TemplateTree, which has to live until WriteTemplate has returned.
 * ResourcesRootScope redirects loading in the meantime, so that a tree can refer to assets below
 * the chosen root.
 */
#include "devtools/ContentWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/MeshFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include <filesystem>
#include <system_error>

namespace drift::content {

// An error here is not reported, because the write methods make their folders again before they
// open a file.
ContentWriter::ContentWriter(std::string assetsRoot) : m_root(std::move(assetsRoot)) {
    std::error_code ec;
    std::filesystem::create_directories(m_root, ec);
}

bool ContentWriter::WriteText(const std::string& relativePath, const std::string& text) const {
    // The path has to be relative: joined to an absolute one, std::filesystem would drop m_root.
    const std::filesystem::path file = std::filesystem::path(m_root) / relativePath;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A folder that already exists leaves ec clear, so only a real failure skips the write.
    if (ec || !engine::File::WriteAllText(file.string(), text)) {
        engine::Log::Warning("ContentWriter.WriteText: cannot write \"" + file.string() +
                             "\"; the file is left out of the generated content.");
        return false;
    }
    return true;
}

namespace {

// The one colour of a generated texture: white for masks (they scale what they cover), then
// by what the name says it shows, else a soft colour of the name's own, so that a window shows
// surfaces apart instead of one flat tone.
std::array<std::uint8_t, 3> PlaceholderColour(const std::string& path) {
    // The whole path is searched, folder names included, and the first match wins:
    // "Tracks/grass_mask" is white because the mask test comes before those for track and grass.
    std::string name = path;
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // non-ASCII byte can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("mask") || has("lightmap")) return {255, 255, 255};
    if (has("road") || has("asphalt") || has("track")) return {96, 98, 104};
    if (has("grass") || has("tree") || has("leaf")) return {86, 128, 64};
    if (has("sky") || has("sphere")) return {150, 186, 222};
    if (has("window") || has("glass")) return {40, 52, 64};
    if (has("wheel") || has("tire") || has("tyre")) return {48, 48, 50};
    // FNV-1a: the same name gives the same colour on every run and machine.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // Squeezes one byte of the hash into 140..230, so the colour stays light: 0 gives 140, 128
    // gives 185 and 255 gives 230. The three channels use the three lowest bytes.
    const auto channel = [&](int shift) { return static_cast<std::uint8_t>(140 + ((hash >> shift) & 0xFF) * 90 / 255); };
    return {channel(0), channel(8), channel(16)};
}

} // namespace

bool ContentWriter::WritePng(const std::string& path) const {
    constexpr int kSize = 4;
    const std::array<std::uint8_t, 3> colour = PlaceholderColour(path);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSize * kSize * 4);
    for (int i = 0; i < kSize * kSize; ++i) rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], 255});
    const std::filesystem::path file = std::filesystem::path(m_root) / "Resources" / (path + ".png");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    // When the folder fails, the image writer is not called and error stays empty, so the warning
    // takes its reason from ec.
    if (ec || !engine::PngWriter::Write(file.string(), kSize, kSize, rgba, error)) {
        engine::Log::Warning("ContentWriter.WritePng: cannot write \"" + file.string() + "\" (" +
                             (ec ? ec.message() : error) + "); the image is left out of the generated content.");
        return false;
    }
    return true;
}

bool ContentWriter::WriteCubemap(const std::string& path) const {
    return WriteText("Resources/" + path + ".cubemap", engine::WriteJson(engine::Json{{"size", 4}}) + "\n");
}

bool ContentWriter::WriteMaterial(const std::string& path, const engine::Json& material) const {
    return WriteText("Resources/" + path + ".mat", engine::WriteJson(material, 2) + "\n");
}

bool ContentWriter::WriteMesh(const std::string& path, const engine::Mesh& mesh) const {
    const std::filesystem::path file = std::filesystem::path(m_root) / "Resources" / (path + ".glb");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The result is the mesh writer's alone and nothing is logged here, so the caller has to look
    // at it.
    return engine::WriteGlbFile(file.string(), mesh);
}

bool ContentWriter::WriteTemplate(const std::string& path, engine::GameObject& root) const {
    return WriteText("Resources/" + path + ".prefab", engine::WriteSceneJson({&root}));
}

TemplateTree::TemplateTree(const std::string& rootName) {
    m_holder = engine::GameObject::Create("template holder");
    // Switched off before the root goes below it; components are added only after this
    // constructor, so they start out inactive. The root's own active flag is not touched.
    m_holder->SetActive(false);
    m_root = engine::GameObject::Create(rootName);
    m_root->GetTransform()->SetParent(m_holder->GetTransform(), false);
}

// Takes the root along, so a reference obtained from Root() ends here.
TemplateTree::~TemplateTree() { engine::Object::DestroyImmediate(m_holder); }

// The old root is stored before SetRoot replaces it. Nested scopes must end in reverse order, as
// local objects do.
ResourcesRootScope::ResourcesRootScope(const std::string& root) : m_previous(engine::Resources::Root()) {
    engine::Resources::SetRoot(root);
}

ResourcesRootScope::~ResourcesRootScope() { engine::Resources::SetRoot(m_previous); }

bool ContentWriter::WriteWav(const std::string& path, int sampleRate, std::span<const std::int16_t> samples) const {
    // RIFF is little-endian whatever the machine, so the bytes are put together one by one.
    std::string bytes;
    // Appends the lowest `size` bytes, least significant first: put(0x1234, 2) adds 0x34, then
    // 0x12.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    };
    // Two bytes per sample. The sizes in the header are 32 bits wide, so this count plus 36 has to
    // fit in that.
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    bytes.reserve(44 + data);
    bytes += "RIFF";
    // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the
    // data chunk's header, then the samples. Three samples give 42 here and a file of 50 bytes.
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4); // bytes per second
    put(2, 2);        // bytes per frame
    put(16, 2);       // bits per sample
    bytes += "data";
    put(data, 4);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
    for (const std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return WriteText("Resources/" + path + ".wav", bytes);
}

} // namespace drift::content
