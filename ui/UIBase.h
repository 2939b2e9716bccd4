#pragma once
// Base of every screen component: one screen per scene, drawn by the screen's sprite-UI
// camera. Main thread only.

#include "foundation/game/eGameState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

#include <string>

class UIBase : public engine::MonoBehaviour {
    ENGINE_CLASS(UIBase, engine::MonoBehaviour)
protected:
    UIBase() = default;

public:
    static void Describe(engine::ClassBuilder<UIBase>& c);

    /// The orthographic camera that draws this screen's sprite UI, centred on the world
    /// origin (the camera named "UICamera"); none until the screen is given one.
    engine::Handle<engine::Camera> uiCamera;

    /// Step routines of every screen: refused while a screen load runs (the static flag);
    /// otherwise they set the flag, block UI input, store the progress percentage and save,
    /// set the game state (from the mode, or looked up from the level name with a warning
    /// when none matches) and run the scene loader with the scene name on this screen.
    /// Start them on the screen: `StartCoroutine(LoadLevelByName(mode))`.
    engine::Routine LoadLevelByName(eGameState mode);
    engine::Routine LoadLevelByName(std::string levelName);

    /// The base part of a screen's initialisation, run by every screen when it has built
    /// itself: releases the scene-change flag and the UI input the load held back.
    virtual void Initialize();

    /// A screen load is running; the next screen releases it when it starts.
    static inline bool s_isLoadingLevel = false;

    /// No load running and UI input not held by one (tests; the flag outlives scenes).
    static void ResetForTesting();

private:
    /// What the running load did to the UI manager's input, undone by Initialize: the UI
    /// manager outlives the scene, so the next screen would otherwise stay without input.
    static inline bool s_loadLockedInput = false;
    static inline bool s_loadBlockedInput = false;

    /// Stores the progress percentage and saves the store (both forms, before the state changes).
    static void SaveProgress();
};
