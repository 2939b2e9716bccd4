/*
 * Turns JSON text into game object trees and such trees back into JSON. Reading takes two passes:
 * the first builds nodes and components and notes where each component's fields lie in the
 * document, the second fills the fields once the reference targets exist. A scene is then
 * activated, a template is not. Writing indexes the paths of all objects first, so references can
 * be stored as paths of names. Both sides let the first object of a path win, in depth-first
 * order, and must change together. The functions at the end connect this to files and scene names.
 */
#include "engine/data/SceneFile.h"

#include "engine/codec/Json.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Join("", "car") is "car" and Join("car", "body") is "car/body", so paths have no leading slash.
// Reader and writer both build their paths here, which keeps them equal.
std::string Join(const std::string& parentPath, const std::string& segment) {
    return parentPath.empty() ? segment : parentPath + "/" + segment;
}

std::string IndexSegment(std::size_t index) { return "[" + std::to_string(index) + "]"; }

// One line, with a space after each ":" and ","; false (with `out` cut short) as soon as it
// grows past `limit` characters, so deep trees are not written out once per level.
bool WriteOneLine(const Json& value, std::size_t limit, std::string& out) {
    // Plain values and empty containers are added whole even past the limit; WriteReadable relies
    // on getting their full text.
    if ((!value.is_object() && !value.is_array()) || value.empty()) {
        out += WriteJson(value);
        return out.size() <= limit;
    }
    out += value.is_object() ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (value.is_object()) out += WriteJson(Json(it.key())) + ": ";
        if (out.size() > limit || !WriteOneLine(it.value(), limit, out)) return false;
    }
    out += value.is_object() ? '}' : ']';
    // The closing bracket counts too: {"a": [1, 2]} has 13 characters, so with a limit of 12 the
    // inner array still fits but the whole does not.
    return out.size() <= limit;
}

// Indented two spaces per level, but a value that fits on one line within kWidth columns
// stays on one line ("position": [0.0, 1.5, 0.0]): files stay small and diffs to the point.
void WriteReadable(const Json& value, std::size_t column, std::size_t depth, std::string& out) {
    constexpr std::size_t kWidth = 100;
    std::string line;
    // `column` is where the value starts on its line. For "position" inside an object at depth 1,
    // four spaces and 12 characters of key text give column 16, which leaves 84. From column 100
    // on the limit is 0, since the unsigned subtraction would wrap around.
    const bool fits = WriteOneLine(value, column < kWidth ? kWidth - column : 0, line);
    // A filled container that did not fit has left a cut-off `line`, which is dropped; the
    // container is then written again over several lines.
    if (fits || (!value.is_object() && !value.is_array()) || value.empty()) {
        out += line; // plain values are written whole even when too long
        return;
    }
    const std::string inner((depth + 1) * 2, ' ');
    out += value.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        std::size_t at = inner.size();
        if (value.is_object()) {
            const std::string key = WriteJson(Json(it.key())) + ": ";
            out += key;
            at += key.size();
        }
        WriteReadable(it.value(), at, depth + 1, out);
    }
    out += '\n';
    out.append(depth * 2, ' ');
    out += value.is_object() ? '}' : ']';
}

// Good for one Read: the path map and the pending list are not cleared, so a second call would mix
// two files.
class SceneReader {
public:
    SceneReader(const std::string& file, bool asTemplate) : m_file(file), m_template(asTemplate) {}

    /// Builds the file's trees into `roots`; false when nothing could be read.
    bool Read(std::string_view text, std::vector<GameObject*>& roots) {
        JsonParseResult parsed = ParseJson(text);
        if (!parsed) {
            FileError(parsed.error);
            return false;
        }
        m_document = std::move(parsed.value);
        if (!m_document.is_object()) {
            FileError("expected a JSON object with an \"objects\" array, got " + std::string(m_document.type_name()));
            return false;
        }
        // An unknown key is reported but does not stop the load.
        for (auto it = m_document.begin(); it != m_document.end(); ++it)
            if (it.key() != "objects") FileError("unknown key \"" + it.key() + "\"");
        auto objects = m_document.find("objects");
        if (objects == m_document.end() || !objects->is_array()) {
            FileError("no \"objects\" array");
            return false;
        }
        std::size_t count = objects->size();
        // With three roots a template builds the first. With none it builds nothing and Read still
        // returns true; LoadTemplateFile notices the empty `roots`.
        if (m_template && count != 1) {
            FileError("a template needs exactly one root object, found " + std::to_string(count));
            count = count > 0 ? 1 : 0;
        }

        for (std::size_t i = 0; i < count; ++i)
            if (GameObject* root = BuildNode((*objects)[i], nullptr, "", "", i)) roots.push_back(root);
        // Nodes set their active flags silently while the trees were incomplete, so the state of
        // the hierarchy is brought up to date here, before fields are read and anything is
        // activated.
        for (GameObject* root : roots) root->RefreshActiveInHierarchy();

        // Second pass: every object of the file exists, so references may point anywhere in it.
        for (const PendingFields& pending : m_pending) {
            FieldReadContext context;
            context.error = [&](std::string message) { Error(pending.where, message); };
            context.resolveReference = [this](const Json& ref, const ClassInfo& target) { return Resolve(ref, target); };
            RecordFromJson(*pending.component, *pending.fields, context);
        }

        // Activation comes last, so callbacks meet complete trees with their fields filled.
        // Afterwards `roots` may hold pointers to destroyed objects, and LoadSceneFile does not
        // use it.
        if (!m_template) {
            std::vector<Handle<GameObject>> built(roots.begin(), roots.end());
            for (const Handle<GameObject>& root : built)
                if (GameObject* live = root.Get()) Runtime::Get().ActivateSubtree(live); // callbacks may destroy others
        }
        // True means that the document had a usable shape; single nodes, components or fields may
        // still have been reported and left out.
        return true;
    }

private:
    // The fields of one component, kept for the second pass. Both pointers are borrowed.
    struct PendingFields {
        Component* component;
        const Json* fields;
        std::string where; // "car/body: carController"
    };

    void FileError(const std::string& problem) const { Log::Error(m_file + ": " + problem); }
    void Error(const std::string& nodePath, const std::string& problem) const {
        Log::Error(m_file + ": " + nodePath + ": " + problem);
    }

    // Node keys go through the same field reader as component fields, so both accept the same
    // kinds of value. On false the callers leave the object's own value alone.
    template <class T>
    bool ReadKey(const Json& value, T& out, const std::string& nodePath, std::string_view key) const {
        FieldReadContext context;
        context.error = [&](std::string message) { Error(nodePath, "key \"" + std::string(key) + "\": " + message); };
        return ReadField(FieldTypeOf<T>(), &out, value, context);
    }

    // `refParent` is the path of names references use; `shownParent` the one messages use,
    // which stands in "[index]" for nodes without a name.
    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& refParent,
                          const std::string& shownParent, std::size_t index) {
        // A bad node is dropped together with its subtree, while its siblings are still built.
        if (!node.is_object()) {
            Error(Join(shownParent, IndexSegment(index)),
                  "a node must be an object, got " + std::string(node.type_name()));
            return nullptr;
        }
        // A node without a name uses this one in reference paths but its index in messages: the
        // second child of "car" is "car/New Game Object" to references and "car/[1]" in the log.
        std::string name = "New Game Object";
        bool named = false;
        auto nameIt = node.find("name");
        if (nameIt != node.end() && nameIt->is_string()) {
            name = nameIt->get<std::string>();
            named = true;
        }
        const std::string shown = Join(shownParent, named ? name : IndexSegment(index));
        const std::string refPath = Join(refParent, name);
        if (nameIt != node.end() && !named) {
            std::string ignored;
            ReadKey(*nameIt, ignored, shown, "name"); // reports the wrong kind
        }

        GameObject* go = GameObject::Create(name);
        Transform* transform = go->GetTransform();
        // The node joins its parent before position, rotation and scale are read, as those are
        // local values.
        if (parent)
            transform->SetParent(parent, false);
        else if (m_template)
            go->MarkAsTemplate(); // before any behaviour joins, so none ever gets a callback
        // The first object of a path is kept. Of two children named "wheel" the second cannot be
        // referred to, though its own children can, as long as the first has none of the same
        // name.
        m_byPath.try_emplace(refPath, go);

        // These are only remembered in the loop and built after it. Components thus come before
        // children, and both after the node's own keys, whatever the order of keys in the file.
        const Json* components = nullptr;
        const Json* children = nullptr;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            if (key == "name") {
                continue;
            } else if (key == "tag") {
                std::string tag;
                if (ReadKey(value, tag, shown, key)) go->SetTag(std::move(tag));
            } else if (key == "layer") {
                int layer = 0;
                if (!ReadKey(value, layer, shown, key)) continue;
                // A layer of 32 is reported, and the object keeps the one it was created with.
                if (layer < 0 || layer > 31)
                    Error(shown, "key \"layer\": " + std::to_string(layer) + " is out of range 0..31");
                else
                    go->SetLayer(layer);
            } else if (key == "active") {
                bool active = true;
                if (ReadKey(value, active, shown, key)) go->SetActiveSelfSilently(active);
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vector3 v;
                if (!ReadKey(value, v, shown, key)) continue;
                // Rotation is stored as Euler angles. The setter used here is the counterpart of
                // LocalEulerAnglesToWrite in SceneWriter, so the two belong together.
                if (key == "position")
                    transform->SetLocalPosition(v);
                else if (key == "rotation")
                    transform->SetLocalEulerAnglesAsRead(v);
                else
                    transform->SetLocalScale(v);
            } else if (key == "components" || key == "children") {
                if (!value.is_array()) {
                    Error(shown, "key \"" + key + "\": expected an array, got " + std::string(value.type_name()));
                    continue;
                }
                (key == "components" ? components : children) = &value;
            } else {
                Error(shown, "unknown key \"" + key + "\"");
            }
        }
        if (components)
            for (std::size_t i = 0; i < components->size(); ++i) BuildComponent(go, (*components)[i], shown, i);
        // A null result needs no handling, because BuildNode has already logged the reason.
        if (children)
            for (std::size_t i = 0; i < children->size(); ++i) BuildNode((*children)[i], transform, refPath, shown, i);
        return go;
    }

    // Makes a component from its type name, applies "enabled" and queues "fields". A failure skips
    // only this entry, so the rest of the game object still loads.
    void BuildComponent(GameObject* go, const Json& entry, const std::string& shown, std::size_t index) {
        if (!entry.is_object()) {
            Error(shown, "component " + IndexSegment(index) + " must be an object, got " + entry.type_name());
            return;
        }
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) {
            Error(shown, "component " + IndexSegment(index) + " has no \"type\" name");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ClassInfo* info = ClassRegistry::Find(typeName);
        if (!info) {
            Error(shown, "unknown component type \"" + typeName + "\"");
            return;
        }
        if (!info->IsA(Component::StaticClass())) {
            Error(shown, "\"" + typeName + "\" is not a component type");
            return;
        }
        // The node already got its Transform from GameObject::Create, and the node's own keys set
        // it.
        if (info->IsA(Transform::StaticClass())) {
            Error(shown, "a game object has exactly one Transform; the \"" + typeName + "\" entry is skipped");
            return;
        }
        // The cast gives null both when Create returns nothing and when the object is not a
        // component; `made` still owns the object on that path.
        std::unique_ptr<Reflected> made = info->Create();
        auto* component = dynamic_cast<Component*>(made.get());
        if (!component) {
            Error(shown, "component type \"" + typeName + "\" is abstract and cannot be created");
            return;
        }
        // Ownership passes to a Component pointer, which AttachComponent takes. The object stays
        // at its address, so `component` remains usable, also in m_pending after the move.
        made.release();
        std::unique_ptr<Component> owned(component);
        const std::string where = shown + ": " + typeName;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") {
                continue;
            } else if (key == "enabled") {
                bool enabled = true;
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (!ReadKey(it.value(), enabled, where, key)) continue;
                if (behaviour)
                    behaviour->SetEnabled(enabled); // not attached yet: no callbacks
                else
                    Error(where, "key \"enabled\": this component type has no enabled flag");
            } else if (key == "fields") {
                // The fields are not read yet, because one of them may refer to a node further
                // down the file that has not been built.
                if (it->is_object())
                    m_pending.push_back({component, &it.value(), where});
                else
                    Error(where, "key \"fields\": expected an object, got " + std::string(it->type_name()));
            } else {
                Error(where, "unknown key \"" + key + "\"");
            }
        }
        go->AttachComponent(std::move(owned), false);
    }

    // Looks only inside this file. The caller must pass an object whose "ref" is a string and
    // whose "component", when present, is a string too. Null means that nothing fitting was found.
    Object* Resolve(const Json& ref, const ClassInfo& target) const {
        std::string_view path = ref["ref"].get_ref<const std::string&>();
        // Stored paths have no slash in front, so "/car/body" and "car/body" find the same object.
        if (path.starts_with('/')) path.remove_prefix(1);
        auto it = m_byPath.find(std::string(path));
        if (it == m_byPath.end()) return nullptr;
        GameObject* go = it->second;
        if (auto named = ref.find("component"); named != ref.end()) {
            const ClassInfo* type = ClassRegistry::Find(named->get_ref<const std::string&>());
            if (!type) return nullptr;
            // Only the first component of the named type counts: if it does not fit the field's
            // type, the search ends with null.
            for (const auto& c : go->Components())
                if (c->GetClass().IsA(*type)) return c->GetClass().IsA(target) ? c.get() : nullptr;
            return nullptr;
        }
        // Without a component name the field's type decides: Object or GameObject gets the game
        // object itself, another type the first component that fits, the Transform included.
        if (GameObject::StaticClass().IsA(target)) return go;
        for (const auto& c : go->Components())
            if (c->GetClass().IsA(target)) return c.get();
        return nullptr;
    }

    std::string m_file;
    bool m_template;
    Json m_document; // the field values are read from it in the second pass
    // Maps a reference path to the first object built with it. The pointers do not notice
    // destruction, so the map is used only before activation.
    std::unordered_map<std::string, GameObject*> m_byPath;
    std::vector<PendingFields> m_pending;
};

// Indexes all roots before writing any, because a component may refer to an object in a later
// root. Good for one Write, as the maps are not cleared.
class SceneWriter {
public:
    std::string Write(const std::vector<GameObject*>& roots) {
        for (const GameObject* root : roots)
            if (root) Index(root, "");
        Json objects = Json::array();
        for (const GameObject* root : roots) {
            // A null root is left out and the others are still written. An empty list gives
            // {"objects": []} and a newline.
            if (!root) {
                Log::Error("WriteSceneJson: a root is none; skipped.");
                continue;
            }
            objects.push_back(Node(root));
        }
        Json document = Json::object();
        document["objects"] = std::move(objects);
        std::string text;
        WriteReadable(document, 0, 0, text);
        text += '\n';
        return text;
    }

private:
    // Visits a parent before its children and the children in order, as BuildNode does, so the
    // object stored for a path here is the one the reader will find.
    void Index(const GameObject* go, const std::string& parentPath) {
        const std::string path = Join(parentPath, go->GetName());
        m_paths.emplace(go, path);
        m_byPath.try_emplace(path, go); // the reader's rule: the first object of a path wins
        for (const Transform* child : go->GetTransform()->Children()) Index(child->GetGameObject(), path);
    }

    // Gives JSON null for a target without a path: one that is neither game object nor component,
    // a component without a game object, or an object outside the written trees.
    Json Reference(const Object& target) const {
        const auto* component = dynamic_cast<const Component*>(&target);
        const GameObject* go = component ? component->GetGameObject() : dynamic_cast<const GameObject*>(&target);
        if (!go) return nullptr;
        auto it = m_paths.find(go);
        if (it == m_paths.end()) return nullptr;
        const std::string& path = it->second;
        // The lookup cannot fail, since Index puts each path into both maps.
        if (m_byPath.at(path) != go)
            Log::Warning("WriteSceneJson: \"" + path + "\" names more than one object; a reference to a later one reads back as the first.");
        Json ref = Json::object();
        ref["ref"] = path;
        if (component) {
            const ClassInfo& type = component->GetClass();
            ref["component"] = type.Name();
            // Follows the first-match rule of Resolve. An earlier component of a derived type also
            // matches, so it too leads to the warning.
            for (const auto& c : go->Components()) {
                if (!c->GetClass().IsA(type)) continue;
                if (c.get() != component)
                    Log::Warning("WriteSceneJson: \"" + path + "\" has more than one " + type.Name() +
                                 "; a reference to a later one reads back as the first.");
                break;
            }
        }
        return ref;
    }

    Json Node(const GameObject* go) const {
        const Transform* t = go->GetTransform();
        const Vector3 euler = t->LocalEulerAnglesToWrite();
        // Keys at their defaults are left out, which keeps files small and diffs to the point.
        Json node = Json::object();
        node["name"] = go->GetName();
        // A skipped value must equal that of a new GameObject, because the reader leaves the
        // object alone when a key is missing.
        if (go->GetTag() != "Untagged") node["tag"] = go->GetTag();
        if (go->GetLayer() != 0) node["layer"] = go->GetLayer();
        if (!go->ActiveSelf()) node["active"] = false;
        // Exact comparisons: the math types' == is approximate and would drop small offsets.
        const Vector3& p = t->LocalPosition();
        const Quaternion& q = t->LocalRotation();
        const Vector3& s = t->LocalScale();
        if (p.x != 0 || p.y != 0 || p.z != 0) node["position"] = WriteField(FieldTypeOf<Vector3>(), &p);
        // The quaternion decides whether the key is written, with 0, 0, 0, 1 as no rotation, but
        // the angles are what goes into the file.
        if (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) node["rotation"] = WriteField(FieldTypeOf<Vector3>(), &euler);
        if (s.x != 1 || s.y != 1 || s.z != 1) node["scale"] = WriteField(FieldTypeOf<Vector3>(), &s);

        FieldWriteContext context;
        context.reference = [this](const Object& target) { return Reference(target); };
        Json components = Json::array();
        for (const auto& c : go->Components()) {
            // The Transform's values are the node keys above, and BuildComponent refuses a
            // Transform entry.
            if (c.get() == t) continue;
            Json entry = Json::object();
            entry["type"] = c->GetClass().Name();
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(c.get()); behaviour && !behaviour->IsEnabled())
                entry["enabled"] = false;
            // Object fields pass through the callback above and become paths. A component with no
            // fields to write keeps just its type, and "enabled" when it is off.
            Json fields = RecordToJson(*c, context);
            if (!fields.empty()) entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) node["components"] = std::move(components);
        Json children = Json::array();
        for (const Transform* child : t->Children()) children.push_back(Node(child->GetGameObject()));
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }

    // Object to path; the map below goes from path to first object. Where the two disagree,
    // Reference knows that a path is shared.
    std::unordered_map<const GameObject*, std::string> m_paths;
    std::unordered_map<std::string, const GameObject*> m_byPath;
};

// A name may contain folders: "Levels/One" gives Scenes/Levels/One.scene under the root. The
// callers test the name with IsValidPath first, so it holds no ".." segment.
std::string ScenePath(const std::string& name) { return Resources::Root() + "/Scenes/" + name + ".scene"; }

} // namespace

// False covers both an unreadable file and a document of the wrong shape; errors in single nodes
// are only logged.
bool LoadSceneFile(const std::string& filePath) {
    std::optional<std::string> text = File::ReadAllText(filePath);
    if (!text) {
        Log::Error(filePath + ": the scene file cannot be read.");
        return false;
    }
    std::vector<GameObject*> roots;
    return SceneReader(filePath, false).Read(*text, roots);
}

GameObject* LoadTemplateFile(const std::string& filePath) {
    std::optional<std::string> text = File::ReadAllText(filePath);
    if (!text) {
        Log::Error(filePath + ": the template file cannot be read.");
        return nullptr;
    }
    std::vector<GameObject*> roots;
    // The result is not needed: on a failure `roots` stays empty, and an accepted template has at
    // most one root.
    SceneReader(filePath, true).Read(*text, roots);
    return roots.empty() ? nullptr : roots.front();
}

std::string WriteSceneJson(const std::vector<GameObject*>& roots) { return SceneWriter().Write(roots); }

void RegisterSceneFileVariant(std::string name, std::string fileScene) {
    // The path is worked out when the scene is loaded, not here, so a later SetRoot applies. When
    // the file name is not a valid path, the load does nothing.
    SceneManager::RegisterScene(std::move(name), [file = std::move(fileScene)] {
        if (Resources::IsValidPath(file)) LoadSceneFile(ScenePath(file));
    });
}

void InstallSceneFiles() {
    // The first function answers whether a scene exists, the second loads it. Both test the name
    // first, so an invalid one gives false without touching the disk.
    SceneManager::SetSource({
        [](const std::string& name) { return Resources::IsValidPath(name) && File::Exists(ScenePath(name)); },
        [](const std::string& name) { return Resources::IsValidPath(name) && LoadSceneFile(ScenePath(name)); },
    });
}

} // namespace engine
