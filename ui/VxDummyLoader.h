#pragma once
// The component of the intermediate scene "dummy_loader": on its first frame it frees memory
// and loads the scene named under "CurrentScene" in the preferences (default "main_menu").

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class VxDummyLoader : public engine::MonoBehaviour {
    ENGINE_CLASS(VxDummyLoader, engine::MonoBehaviour)
public:
    VxDummyLoader() = default;
    static void Describe(engine::ClassBuilder<VxDummyLoader>& c);

    void Start() override;

private:
    engine::Routine LoadTarget();
};
