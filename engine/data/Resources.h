#pragma once
// Assets, data records and templates loaded by path from <root>/Resources. Main thread only.
//
// Paths are relative, "/"-separated and without extension ("Languages/EN_MAIN",
// "Prefabs/UI/Popup"); the loader tries the extensions the requested type accepts:
//   TextAsset       .txt .json .xml .csv .bytes .qvtr (first match in that order)
//   Texture         .png              Cubemap       .cubemap
//   AudioClip       .wav .ogg .audio  Material      .mat
//   PhysicMaterial  .physicmat        Font          .ttf .otf .font
//   Mesh            .glb (binary glTF 2.0; see MeshFile.h)
//   GameObject      .prefab (a template; see SceneFile.h)
// A base type (Object, Asset) accepts every type derived from it, in that order.
//
// Loaded objects are cached by path and type and live until ClearCache() or the runtime's
// reset; keep handles to them, not pointers.

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/data/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Resources {
    /// The assets folder: resources live in <root>/Resources, scene files in <root>/Scenes.
    /// Default: $DRIFT_ASSETS_DIR, else the build's assets folder. "" goes back to the
    /// default. A different root drops the cache.
    static void SetRoot(std::string root);
    static const std::string& Root();
    /// <root>/Resources.
    static std::string Folder();

    /// The asset of type T at `path`, or nullptr. A missing file is silent (probing is normal);
    /// a file of another type is a logged warning; a file that cannot be read, a logged error.
    template <class T> static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, T::StaticClass()));
    }
    static Object* Load(std::string_view path, const ClassInfo& type);
    /// Every asset of type T (or derived) among the files directly in `folder` (sub-folders
    /// are not searched), each named after its file without extension (GetName()). One asset
    /// per name and type, chosen and cached as Load does. The order is unspecified: sort by
    /// name where it matters. A missing folder gives an empty list silently; an invalid path,
    /// a logged warning and an empty list.
    template <class T> static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> typed;
        for (Object* object : LoadAll(folder, T::StaticClass())) typed.push_back(static_cast<T*>(object));
        return typed;
    }
    static std::vector<Object*> LoadAll(std::string_view folder, const ClassInfo& type);
    /// True when a file of any loadable type is at `path`.
    static bool Exists(std::string_view path);

    /// A registered record class (deriving from Reflected, not Object) filled from
    /// "<path>.json" field by field (see FieldJson.h). Field errors are logged with the file
    /// name and keep the fields' defaults. Owned by the cache; nullptr when missing.
    template <class T> static T* LoadRecord(std::string_view path) {
        return static_cast<T*>(LoadRecord(path, T::StaticClass()));
    }
    static Reflected* LoadRecord(std::string_view path, const ClassInfo& type);

    /// Lets a library outside engine/data make its own asset type loadable by path (for
    /// example animation clips): files with these extensions ("." included) are read into a
    /// new T through Asset::Read. Call it from T's Describe so it happens at registration.
    template <class T> static void RegisterAssetType(std::vector<std::string> extensions) {
        RegisterAssetType(&T::StaticClass, std::move(extensions),
                          []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); });
    }
    static void RegisterAssetType(const ClassInfo& (*type)(), std::vector<std::string> extensions,
                                  std::unique_ptr<Asset> (*make)());

    /// Nothing to do: assets stay cached until ClearCache().
    static void UnloadUnusedAssets() {}
    /// Frees every cached asset, record and template (for tests; the runtime's reset calls it).
    static void ClearCache();

    /// The resource path the object was loaded under (an asset or a template root); "" otherwise.
    static std::string PathOf(const Object* object);
    /// Relative, "/"-separated, no empty, "." or ".." segment, no "\" and no NUL.
    static bool IsValidPath(std::string_view path);
};

} // namespace engine
