#pragma once
// Scenes by name. A scene's content is made by a builder registered under its
// name (code) or, failing that, by a scene loader installed by the data layer
// (scene files). Loading replaces every object not kept across loads.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(int id, std::string name) : m_id(id), m_name(std::move(name)) {}
    int GetHandle() const { return m_id; }
    /// The name it was loaded under.
    const std::string& GetName() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    /// Root objects of this scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Runtime;
    int m_id;
    std::string m_name;
    bool m_loaded = true;
};

/// A scene load in progress. Progress stops at 0.9 while activation is not allowed.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : m_sceneName(std::move(sceneName)) {}
    bool IsDone() const override { return m_done; }
    float Progress() const override { return m_progress; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    const std::string& SceneName() const { return m_sceneName; }

private:
    friend class Runtime;
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_allowActivation = true;
    bool m_done = false;
};

struct SceneManager {
    using Builder = std::function<void()>;
    /// Makes a scene loadable by name; its builder creates the scene's objects.
    static void RegisterScene(std::string name, Builder builder);
    /// Where scenes without a builder come from (the data layer's scene files).
    struct Source {
        std::function<bool(const std::string& name)> exists;
        /// Creates the scene's objects; false when it failed (logged by the source).
        std::function<bool(const std::string& name)> load;
    };
    static void SetSource(Source source);
    static bool HasScene(std::string_view name);

    /// Loads at the end of the current frame (at once when called between frames).
    /// An unknown name is a logged error and nothing else.
    static void LoadScene(std::string_view name);
    /// Loads over the next frames; nullptr (and a logged error) for an unknown name.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    /// The scene objects kept across loads belong to.
    static Scene* GetDontDestroyOnLoadScene();

    /// Raised after a scene's objects were created and their creation callbacks ran.
    static Event<Scene*>& SceneLoaded();
};

} // namespace engine
