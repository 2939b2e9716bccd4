#pragma once
// What the display's track maps share: the world rectangle between the track scene's
// "locator_nw" and "locator_se" (x east, z north), and the cars of the race controller.
// Main thread only.

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
} // namespace engine
class carBase;

class MapLocators {
public:
    /// Looks the two locators up in the loaded scenes.
    void Find();
    /// Both locators exist and span a rectangle; the width and height are recomputed. A
    /// rectangle of zero width or height counts as missing, with one warning from `owner`
    /// (the operation that asked) for the life of this object, so nothing divides by zero.
    bool Measure(const char* owner);
    engine::GameObject* NorthWest() const { return m_nw.Get(); }
    engine::GameObject* SouthEast() const { return m_se.Get(); }
    float Width() const { return m_width; }
    float Height() const { return m_height; }

private:
    engine::Handle<engine::GameObject> m_nw;
    engine::Handle<engine::GameObject> m_se;
    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_warned = false;
};

/// The sprite on `object` (which may be none); without one, the error "<operation>: the
/// display has no sprite "<name>"; <instead>." and none.
engine::Sprite* RequireMapSprite(engine::GameObject* object, const char* operation, const char* name,
                                 const char* instead);

namespace MapCars {
/// The race controller's player car; none without race controller or car.
carBase* Player();
/// The opponent: the ghost car when there is one, else the remote car.
carBase* Opponent();
/// The car's heading: its yaw in degrees (0..360).
float Yaw(const engine::Transform& car);
} // namespace MapCars
