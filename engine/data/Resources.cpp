/*
 * Turns a resource path and a class into a cached object by walking a table of loaders, each tying
 * a class to its file extensions. A request passes a path check, then the cache, then the disk. An
 * asset is filled by its own Read, a template is built by LoadTemplateFile, and a record is filled
 * field by field from a JSON object. The results sit in one shared State, which a runtime reset, a
 * change of root or ClearCache empties. Cached assets and templates can be destroyed from outside,
 * so lookups check a handle first.
 */
#include "engine/data/Resources.h"

#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Cubemap.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Font.h"
#include "engine/data/Material.h"
#include "engine/data/Mesh.h"
#include "engine/data/PhysicMaterial.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TextAsset.h"
#include "engine/data/Texture.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#ifndef DRIFT_DEFAULT_ASSETS_DIR
#define DRIFT_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// One row of the search table. The order of the extensions is the order in which files are tried,
// so for text "a.txt" hides "a.json".
struct Loader {
    const ClassInfo& (*type)();
    std::vector<std::string> extensions;
    /// Makes an empty asset to read the file into; nullptr for templates (built by SceneFile).
    std::unique_ptr<Asset> (*make)();
    // When false, Read gets an empty string in place of the file's bytes, and LoadFile does not
    // report an unreadable file.
    bool readsContent = true;
};

template <class T> std::unique_ptr<Asset> Make() { return std::make_unique<T>(); }

// The order of the rows decides what a base type gets when several files share a path: asking for
// Object with "car.png" and "car.prefab" on disk gives the texture. The table is built on the
// first call, so a registration during static initialization finds it ready.
std::vector<Loader>& Loaders() {
    static std::vector<Loader> loaders = {
        {&TextAsset::StaticClass, {".txt", ".json", ".xml", ".csv", ".bytes", ".qvtr"}, &Make<TextAsset>},
        {&Texture::StaticClass, {".png"}, &Make<Texture>},
        {&Cubemap::StaticClass, {".cubemap"}, &Make<Cubemap>},
        {&AudioClip::StaticClass, {".wav", ".ogg", ".audio"}, &Make<AudioClip>},
        {&Material::StaticClass, {".mat"}, &Make<Material>},
        {&PhysicMaterial::StaticClass, {".physicmat"}, &Make<PhysicMaterial>},
        {&Mesh::StaticClass, {".glb"}, &Make<Mesh>},
        {&Font::StaticClass, {".ttf", ".otf", ".font"}, &Make<Font>, false},
        {&GameObject::StaticClass, {".prefab"}, nullptr},
    };
    return loaders;
}

using Key = std::pair<std::string, const ClassInfo*>;

// Ownership and liveness are kept apart: `asset` frees the object, `alive` tells whether it still
// exists. When the handle is dead, `asset` must be released before it is dropped, or the object
// would be freed twice.
struct AssetEntry {
    std::unique_ptr<Object> asset;
    // Object::Destroy frees a plain object itself; the handle tells the cache it is gone.
    Handle<Object> alive;
};

// The maps are keyed by path and class address, so one path can hold a text asset and a texture
// side by side. The root is not part of the key, which is why a new root needs an empty cache.
struct State final : EngineSystem {
    std::string root;
    std::map<Key, AssetEntry> assets;
    std::map<Key, Handle<GameObject>> templates; // template trees belong to the runtime
    std::map<Key, std::unique_ptr<Reflected>> records;
    std::set<Key> loading;

    void OnRuntimeReset() override { Resources::ClearCache(); }
};

// "assets//" becomes "assets", while "/" stays. SetRoot compares roots as text, so without this
// "assets/" would count as a new root and drop the cache.
std::string DropTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A variable that is set but empty counts as unset.
std::string DefaultRoot() {
    const char* env = std::getenv("DRIFT_ASSETS_DIR");
    return DropTrailingSlashes(env && *env ? std::string(env) : std::string(DRIFT_DEFAULT_ASSETS_DIR));
}

State& GetState() {
    // Never freed, like the runtime: cached objects must not outlive the slot table at exit.
    static State* state = [] {
        auto* s = new State();
        s->root = DefaultRoot();
        Runtime::Get().AddSystem(s);
        return s;
    }();
    return *state;
}

// Looks in both maps and erases an entry whose object has been destroyed, so the caller reads the
// file again as if it had not been loaded before.
Object* FindCached(State& s, const Key& key) {
    if (auto it = s.assets.find(key); it != s.assets.end()) {
        if (Object* live = it->second.alive.Get()) return live;
        it->second.asset.release(); // already freed by Object::Destroy
        s.assets.erase(it);
    }
    if (auto it = s.templates.find(key); it != s.templates.end()) {
        if (GameObject* live = it->second.Get()) return live;
        s.templates.erase(it);
    }
    return nullptr;
}

bool CheckPath(std::string_view path, std::string_view caller) {
    if (Resources::IsValidPath(path)) return true;
    Log::Error(std::string(caller) + ": \"" + std::string(path) +
               "\" is not a valid resource path (relative, \"/\"-separated, without \"..\").");
    return false;
}

// Only a success is cached, so a file that fails is read and reported again on the next request.
Object* LoadFile(State& s, const Loader& loader, const Key& key, const std::string& file, std::string_view extension) {
    // The key enters the cache only after the load, so a nested request for it would recurse
    // without end; it gets nullptr here instead.
    if (s.loading.contains(key)) {
        Log::Error(file + ": refers to itself while it is being loaded.");
        return nullptr;
    }
    s.loading.insert(key);
    // Takes the key out on every return below, failures included; a key left behind would make
    // later loads of that file fail. It refers to the caller's key, which must outlive it.
    struct Done {
        State& s;
        const Key& key;
        ~Done() { s.loading.erase(key); }
    } done{s, key};

    // A loader without a factory is for templates. The map keeps just a handle, so ClearCache has
    // to destroy the tree explicitly.
    if (!loader.make) {
        GameObject* root = LoadTemplateFile(file);
        if (root) s.templates[key] = root;
        return root;
    }
    std::string bytes;
    if (loader.readsContent) {
        std::optional<std::string> text = File::ReadAllText(file);
        if (!text) {
            Log::Error(file + ": the file cannot be read.");
            return nullptr;
        }
        bytes = std::move(*text);
    }
    std::unique_ptr<Asset> asset = loader.make();
    if (!asset->Read(bytes, extension, [&](std::string message) { Log::Error(file + ": " + message); }))
        return nullptr;
    asset->SetResourcePath(key.first);
    // Taken before the move on the next line, which leaves `asset` empty.
    Asset* raw = asset.get();
    s.assets[key] = AssetEntry{std::move(asset), Handle<Object>(raw)};
    return raw;
}

// The asset of one loader at `path`: cached, else read from the first of the loader's
// extensions that exists; nullptr when none does.
Object* LoadWith(State& s, const Loader& loader, std::string_view path) {
    // The key holds the loader's own class, not the one asked for, so loading a path as Object and
    // later as Texture gives the same cached object.
    const Key key{std::string(path), &loader.type()};
    if (Object* cached = FindCached(s, key)) return cached;
    const std::string base = Resources::Folder() + "/" + std::string(path);
    for (const std::string& extension : loader.extensions) {
        std::string file = base + std::string(extension);
        // The first file that exists settles it: if it cannot be read, the later extensions are
        // not tried.
        if (File::Exists(file)) return LoadFile(s, loader, key, file, extension);
    }
    return nullptr;
}

// The match is exact, case included, so "rock.PNG" has no loader. An extension listed by two
// loaders goes to the earlier one.
const Loader* LoaderOfExtension(std::string_view extension) {
    for (const Loader& loader : Loaders())
        for (const std::string& known : loader.extensions)
            if (known == extension) return &loader;
    return nullptr;
}

} // namespace

void Resources::SetRoot(std::string root) {
    root = root.empty() ? DefaultRoot() : DropTrailingSlashes(std::move(root));
    State& s = GetState();
    // Setting the same root again keeps the cache, and with it the objects that callers still use.
    if (root == s.root) return;
    ClearCache();
    s.root = std::move(root);
}

const std::string& Resources::Root() { return GetState().root; }

std::string Resources::Folder() { return Root() + "/Resources"; }

// Cuts the path at each slash and tests the segments. "a/b" gives "a" and "b" and passes; "a/"
// gives "a", then an empty segment at start 2, and fails. Only a whole segment ".." is refused, so
// "a..b" passes.
bool Resources::IsValidPath(std::string_view path) {
    // A NUL would end the path early in C file functions, so another file than the one named could
    // be opened.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

Object* Resources::Load(std::string_view path, const ClassInfo& type) {
    if (!CheckPath(path, "Resources.Load")) return nullptr;
    if (!type.IsA(Object::StaticClass())) {
        Log::Error("Resources.Load: " + type.Name() + " is not an engine object type; records load with LoadRecord.");
        return nullptr;
    }
    State& s = GetState();
    const std::string base = Folder() + "/" + std::string(path);
    // A failed load moves on to the next matching loader, so a base type can still be served from
    // a file of another kind.
    for (const Loader& loader : Loaders()) {
        if (!loader.type().IsA(type)) continue;
        if (Object* loaded = LoadWith(s, loader, path)) return loaded;
    }
    // This pass only explains the failure: the first file of an unfitting type at the path gives a
    // warning and ends the search.
    for (const Loader& loader : Loaders()) {
        if (loader.type().IsA(type)) continue;
        for (const std::string& extension : loader.extensions) {
            if (!File::Exists(base + std::string(extension))) continue;
            Log::Warning("Resources.Load: \"" + std::string(path) + "\" is a " + loader.type().Name() + " (" +
                         std::string(path) + std::string(extension) + "), not a " + type.Name() + ".");
            return nullptr;
        }
    }
    return nullptr;
}

std::vector<Object*> Resources::LoadAll(std::string_view folder, const ClassInfo& type) {
    std::vector<Object*> found;
    // An empty string is not a valid path, so the Resources folder itself cannot be listed.
    if (!IsValidPath(folder)) {
        Log::Warning("Resources.LoadAll: \"" + std::string(folder) +
                     "\" is not a valid resource folder (relative, \"/\"-separated, without \"..\"); no assets are loaded.");
        return found;
    }
    if (!type.IsA(Object::StaticClass())) {
        Log::Warning("Resources.LoadAll: " + type.Name() +
                     " is not an engine object type (records load with LoadRecord); no assets are loaded.");
        return found;
    }
    State& s = GetState();
    // One asset per name and loader, as Load would give it: "a.txt" and "a.json" are one
    // text asset, "a.txt" and "a.png" two assets.
    std::set<Key> seen;
    const std::string directory = Folder() + "/" + std::string(folder);
    if (!File::DirectoryExists(directory)) return found; // no such folder (probing is normal)
    for (const std::string& file : File::List(directory)) {
        const std::size_t dot = file.rfind('.');
        // A name like ".txt" has nothing before the dot to ask for. Only the last dot counts:
        // "rock.old.png" is "rock.old" with ".png".
        if (dot == std::string::npos || dot == 0) continue;
        const Loader* loader = LoaderOfExtension(std::string_view(file).substr(dot));
        if (!loader || !loader->type().IsA(type)) continue;
        const std::string path = std::string(folder) + "/" + file.substr(0, dot);
        // With "a.txt" and "a.json" in the folder, whichever is listed first adds the key and the
        // other is skipped; LoadWith picks "a.txt" either way.
        if (!seen.insert(Key{path, &loader->type()}).second) continue;
        if (Object* loaded = LoadWith(s, *loader, path)) found.push_back(loaded);
    }
    return found;
}

bool Resources::Exists(std::string_view path) {
    if (!CheckPath(path, "Resources.Exists")) return false;
    const std::string base = Folder() + "/" + std::string(path);
    for (const Loader& loader : Loaders())
        for (const std::string& extension : loader.extensions)
            if (File::Exists(base + std::string(extension))) return true;
    return false;
}

Reflected* Resources::LoadRecord(std::string_view path, const ClassInfo& type) {
    if (!CheckPath(path, "Resources.LoadRecord")) return nullptr;
    if (type.IsA(Object::StaticClass())) {
        Log::Error("Resources.LoadRecord: " + type.Name() + " is an engine object type, not a record; use Load.");
        return nullptr;
    }
    State& s = GetState();
    // The exact class is part of the key, so one file read as two record classes gives two
    // separate records.
    const Key key{std::string(path), &type};
    if (auto it = s.records.find(key); it != s.records.end()) return it->second.get();
    const std::string file = Folder() + "/" + std::string(path) + ".json";
    if (!File::Exists(file)) return nullptr;
    std::optional<std::string> text = File::ReadAllText(file);
    if (!text) {
        Log::Error(file + ": the file cannot be read.");
        return nullptr;
    }
    JsonParseResult parsed = ParseJson(*text);
    if (!parsed) {
        Log::Error(file + ": " + parsed.error);
        return nullptr;
    }
    if (!parsed.value.is_object()) {
        Log::Error(file + ": expected a JSON object of fields, got " + std::string(parsed.value.type_name()) + ".");
        return nullptr;
    }
    std::unique_ptr<Reflected> record = type.Create();
    if (!record) {
        Log::Error("Resources.LoadRecord: " + type.Name() + " cannot be created (abstract or without a default constructor).");
        return nullptr;
    }
    FieldReadContext context;
    context.error = [&](std::string message) { Log::Error(file + ": " + message); };
    // Field errors do not stop the record from being cached, so they are logged on the first load
    // and not on each request.
    RecordFromJson(*record, parsed.value, context);
    Reflected* raw = record.get();
    s.records[key] = std::move(record);
    return raw;
}

void Resources::RegisterAssetType(const ClassInfo& (*type)(), std::vector<std::string> extensions,
                                  std::unique_ptr<Asset> (*make)()) {
    // The type function is stored, not called: registration may run while the class itself
    // is still being registered.
    Loaders().push_back({type, std::move(extensions), make});
}

void Resources::ClearCache() {
    State& s = GetState();
    // The maps are moved out first, so code that runs during the destruction below and calls back
    // into Resources meets an empty cache, not a map being walked.
    std::map<Key, AssetEntry> assets = std::move(s.assets);
    std::map<Key, Handle<GameObject>> templates = std::move(s.templates);
    std::map<Key, std::unique_ptr<Reflected>> records = std::move(s.records);
    // A moved-from map is only sure to be valid, not empty.
    s.assets.clear();
    s.templates.clear();
    s.records.clear();
    for (auto& [key, entry] : assets)
        if (!entry.alive.Get()) entry.asset.release(); // already freed by Object::Destroy
    // Templates are destroyed while the assets still exist. The local maps then go in reverse
    // order of declaration, so the assets are freed last.
    for (auto& [key, root] : templates)
        if (GameObject* live = root.Get()) Object::DestroyImmediate(live);
}

// An asset carries its own path; a template root is searched for among the cached handles. A child
// inside a template gives "".
std::string Resources::PathOf(const Object* object) {
    if (!object) return {};
    if (const auto* asset = dynamic_cast<const Asset*>(object)) return asset->ResourcePath();
    for (const auto& [key, root] : GetState().templates)
        if (root.Get() == object) return key.first;
    return {};
}

} // namespace engine
