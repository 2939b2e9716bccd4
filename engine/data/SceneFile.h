#pragma once
// Scene files (<root>/Scenes/<name>.scene) and template files (".prefab" under Resources)
// share one JSON format:
//
//   { "objects": [ NODE, ... ] }
//   NODE = { "name": "car", "tag": "Untagged", "layer": 0, "active": true,
//            "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//            "components": [ { "type": "carController", "enabled": true,
//                              "fields": { "m_speed": 3.5, "m_body": {"ref": "car/body"} } } ],
//            "children": [ NODE, ... ] }
//
// Every key is optional (defaults shown; the name defaults to "New Game Object"). Position,
// rotation (Euler angles in degrees) and scale are local. Component types are registered
// names (full, or short when unique); fields are written as FieldJson.h describes. A
// reference {"ref": "car/body"} is a path of names from a root of the same file (the first
// object of that name wins); with "component": "TypeName" it names that object's first
// component of the type, without it a component-typed field takes the object's first
// component of the field's class.
//
// Loading builds every object first, then sets all fields (so references may point forwards),
// then runs the creation callbacks root by root. Problems never stop a load: each one logs
// one error "<file>: <node path>: <problem>" ("<file>: <problem>" for the file as a whole)
// and the rest loads. Nodes without a usable name appear in paths as "[index]".

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Loads a scene file into the scene being built (or the active scene). False only when
/// nothing could be read: a missing file, invalid JSON or no "objects" array (logged).
bool LoadSceneFile(const std::string& filePath);

/// Builds the file's one root as a template: dormant (never active, no callbacks, not found
/// by lookups) until copied with Object::Instantiate. nullptr when nothing could be built.
/// A file with more than one root is an error; only the first is built.
GameObject* LoadTemplateFile(const std::string& filePath);

/// The trees under `roots` in the file format (indented, with values that fit in 100 columns
/// on one line, keys at their defaults left out). References to objects inside the
/// written trees are written as paths, to loaded assets as {"asset": path}, to anything else
/// as null. A reference that would read back as another object (a duplicate name on the
/// path, or a second component of the same type) is written anyway, with a logged warning.
/// A rotation read from a file and not changed since is written with the angles read, so a
/// scene loaded and written unchanged keeps its numbers.
std::string WriteSceneJson(const std::vector<GameObject*>& roots);

/// Lets SceneManager::LoadScene("name") load <root>/Scenes/name.scene when no code builder
/// has that name. Runtime::Reset forgets it; call again afterwards.
void InstallSceneFiles();

/// Registers the scene `name`, whose objects come from the file of the scene `fileScene`
/// (<root>/Scenes/fileScene.scene): the active scene is called `name`. A variant of a scene
/// in another quality shares its file this way. Runtime::Reset forgets it, as any builder.
void RegisterSceneFileVariant(std::string name, std::string fileScene);

} // namespace engine
