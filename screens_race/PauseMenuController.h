#pragma once
// The race's pause menu. Its pages come with the race screens; for now it is shown or hidden
// on its options page.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class PauseMenuController : public engine::MonoBehaviour {
    ENGINE_CLASS(PauseMenuController, engine::MonoBehaviour)
public:
    PauseMenuController() = default;

    /// The pause menu of the race scene (the first one keeps it).
    static inline engine::Handle<PauseMenuController> INSTANCE;
    void Awake() override {
        if (!INSTANCE.Get()) INSTANCE = this;
    }

    /// Shows the menu on its options page, or hides it.
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }

private:
    bool m_visible = false;
};
