#pragma once
// Swaps the texture of its target for the current language's version: the texture asset
// named like the current one under "Languages/Assets/" + code + "/". Runs once when created
// and again on every language switch. Targets: a material (its main texture) or a mesh
// renderer (the main texture of its own material); other types log a warning.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class LocalizedAsset : public engine::MonoBehaviour {
    ENGINE_CLASS(LocalizedAsset, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<LocalizedAsset>& c);

    /// The object whose texture is localised, set in the scene.
    engine::Handle<engine::Object> localizeTarget;

    /// Localises `localizeTarget`.
    void LocalizeAsset();
    /// Localises `target`. None logs "LocalizedAsset target is null"; a texture without a
    /// version for the current language is left as it is.
    void LocalizeAsset(engine::Object* target);

    void Awake() override;
};
