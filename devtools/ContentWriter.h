#pragma once
// File writing for the content generators: every generated file goes below one assets root
// (the folder that mirrors assets/), through the engine's writers, so the same input gives
// the same bytes. Resource paths are relative, "/"-separated and without extension, as
// Resources loads them; the writer adds "Resources/" in front and the extension behind.

#include "engine/codec/Json.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {
class GameObject;
class Mesh;
} // namespace engine

namespace drift::content {

class ContentWriter {
public:
    /// `assetsRoot`: the folder that mirrors assets/ (made when missing).
    explicit ContentWriter(std::string assetsRoot);

    const std::string& Root() const { return m_root; }

    /// Writes `text` to <root>/<relativePath>, making the folders on the way. False, with a
    /// logged warning, when the file cannot be written.
    bool WriteText(const std::string& relativePath, const std::string& text) const;
    /// A 4 x 4 PNG of one colour at Resources/<path>.png, chosen from what the name shows.
    bool WritePng(const std::string& path) const;
    /// A cube map placeholder at Resources/<path>.cubemap.
    bool WriteCubemap(const std::string& path) const;
    /// A material file at Resources/<path>.mat (Material.h describes the keys).
    bool WriteMaterial(const std::string& path, const engine::Json& material) const;
    /// A binary glTF mesh at Resources/<path>.glb.
    bool WriteMesh(const std::string& path, const engine::Mesh& mesh) const;
    /// The tree under `root` as a template file at Resources/<path>.prefab, through the
    /// engine's scene writer. Meshes and materials the tree uses must have been loaded
    /// through Resources, so that they are written as {"asset": path}.
    bool WriteTemplate(const std::string& path, engine::GameObject& root) const;
    /// A 16-bit PCM mono WAV file at Resources/<path>.wav: `samples` at `sampleRate` Hz.
    bool WriteWav(const std::string& path, int sampleRate, std::span<const std::int16_t> samples) const;

private:
    std::string m_root;
};

/// A template tree under construction: its objects hang below a deactivated holder, so no
/// component is awoken or enabled while the tree is built and written. The holder and the
/// tree are freed with the builder.
class TemplateTree {
public:
    explicit TemplateTree(const std::string& rootName);
    ~TemplateTree();
    TemplateTree(const TemplateTree&) = delete;
    TemplateTree& operator=(const TemplateTree&) = delete;

    engine::GameObject& Root() const { return *m_root; }

private:
    engine::GameObject* m_holder = nullptr;
    engine::GameObject* m_root = nullptr;
};

/// Points Resources at another root for the life of the object, then back at the previous one.
class ResourcesRootScope {
public:
    explicit ResourcesRootScope(const std::string& root);
    ~ResourcesRootScope();
    ResourcesRootScope(const ResourcesRootScope&) = delete;
    ResourcesRootScope& operator=(const ResourcesRootScope&) = delete;

private:
    std::string m_previous;
};

} // namespace drift::content
