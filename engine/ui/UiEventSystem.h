#pragma once
// The standard UI's event system: each frame it delivers the pointers (touches, else the
// mouse's primary button) to the front-most element that is a raycast target (a canvas of
// higher sort order first, then the nearest along the ray, then the element created last):
// a press to OnPointerDown, and a release over the element it pressed to OnPointerClick.
// It runs apart from the sprite kit: the UI manager's input lock and block do not stop it.
//
// One exists at a time, on an object named "UIEventSystem" kept across scene loads;
// Instance() makes it on first use (the first element does). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class UiGraphic;

class UiEventSystem final : public MonoBehaviour {
    ENGINE_CLASS(UiEventSystem, MonoBehaviour)
public:
    /// Use Instance(); public only for the class registry's factory.
    UiEventSystem() = default;

    static UiEventSystem* Instance();
    /// The element that takes a press at a screen point (pixels); nullptr when none.
    static UiGraphic* HitTest(const Vector2& screenPoint);

    void Update() override;

private:
    struct Pointer {
        int id = -1;
        Vector2 pressPosition;
        Handle<UiGraphic> pressed;
        bool seen = false;
    };
    Pointer* Find(int id);
    void Down(int id, const Vector2& position);
    void Up(int id, const Vector2& position);

    std::vector<Pointer> m_pointers;
};

} // namespace engine
