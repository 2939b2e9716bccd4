#include "devtools/ContentWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/MeshFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

#include <filesystem>
#include <system_error>

namespace drift::content {

ContentWriter::ContentWriter(std::string assetsRoot) : m_root(std::move(assetsRoot)) {
    std::error_code ec;
    std::filesystem::create_directories(m_root, ec);
}

bool ContentWriter::WriteText(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = std::filesystem::path(m_root) / relativePath;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec || !engine::File::WriteAllText(file.string(), text)) {
        engine::Log::Warning("ContentWriter.WriteText: cannot write \"" + file.string() +
                             "\"; the file is left out of the generated content.");
        return false;
    }
    return true;
}

bool ContentWriter::WritePng(const std::string& path) const {
    static const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\x02\0\0\0", 29);
    return WriteText("Resources/" + path + ".png", kPng);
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
    return engine::WriteGlbFile(file.string(), mesh);
}

bool ContentWriter::WriteTemplate(const std::string& path, engine::GameObject& root) const {
    return WriteText("Resources/" + path + ".prefab", engine::WriteSceneJson({&root}));
}

TemplateTree::TemplateTree(const std::string& rootName) {
    m_holder = engine::GameObject::Create("template holder");
    m_holder->SetActive(false);
    m_root = engine::GameObject::Create(rootName);
    m_root->GetTransform()->SetParent(m_holder->GetTransform(), false);
}

TemplateTree::~TemplateTree() { engine::Object::DestroyImmediate(m_holder); }

ResourcesRootScope::ResourcesRootScope(const std::string& root) : m_previous(engine::Resources::Root()) {
    engine::Resources::SetRoot(root);
}

ResourcesRootScope::~ResourcesRootScope() { engine::Resources::SetRoot(m_previous); }

} // namespace drift::content
