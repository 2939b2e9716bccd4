#pragma once
// The component of the intermediate scene "dummy_loader": on its first frame it frees memory
// and loads the scene named under "CurrentScene" in the preferences (default "main_menu").
// A name that is no scene to go on to (unknown, or "dummy_loader" itself) is logged and
// "main_menu" is loaded instead, so the game never stays on the empty intermediate scene.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class VxDummyLoader : public engine::MonoBehaviour {
    ENGINE_CLASS(VxDummyLoader, engine::MonoBehaviour)
public:
    VxDummyLoader() = default;
    static void Describe(engine::ClassBuilder<VxDummyLoader>& c);

    /// The scene loaded when "CurrentScene" is missing or names no scene.
    static constexpr const char* kDefaultScene = "main_menu";

    void Start() override;

private:
    engine::Routine LoadTarget();
};
