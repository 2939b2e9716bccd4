/*
 * Watches the engine's screen size and answers safe-area and touch questions. Awake records the
 * size, and LateUpdate compares against it each frame, running the subclass hook before the
 * listeners. The safe-area override is a single static rectangle, so the static and the instance
 * accessors change the same value.
 */
#include "services/device/VxScreen.h"

#include "engine/data/Screen.h"
#include "engine/input/Input.h"

namespace VxPlugin {

namespace {

engine::Rect& FakeSafeAreaStore() {
    static engine::Rect area;
    return area;
}

// Scales pixels to the 0..1 range of the rectangle: x 960 on a 1920-pixel-wide screen becomes 0.5.
bool IsInsideNormalised(const engine::Rect& rect, float pixelX, float pixelY) {
    const float width = static_cast<float>(VxScreen::Width());
    const float height = static_cast<float>(VxScreen::Height());
    return rect.Contains(engine::Vector2(pixelX / width, pixelY / height));
}

} // namespace

void VxScreen::Awake() {
    // Replaces the base hook, so it proves creation itself.
    ValidateDependencies();
    m_lastWidth = Width();
    m_lastHeight = Height();
}

void VxScreen::LateUpdate() {
    bool changed = false;
    const int height = Height();
    if (height != m_lastHeight) {
        m_lastHeight = height;
        changed = true;
    }
    // Width is checked even when height has already changed. Otherwise a rotation from 1920x1080
    // to 1080x1920 would leave the old width stored and raise a second event on the next frame.
    const int width = Width();
    if (width != m_lastWidth) {
        m_lastWidth = width;
    } else if (!changed) {
        return;
    }
    // Both sizes are stored by now, so the hook and the listeners run once per change, however
    // many dimensions changed.
    OnScreenResizeImpl();
    m_onScreenResize.Raise();
}

int VxScreen::Width() { return engine::Screen::Width(); }
int VxScreen::Height() { return engine::Screen::Height(); }

float VxScreen::AspectRatio() { return static_cast<float>(Width()) / static_cast<float>(Height()); }

engine::Rect VxScreen::SafeArea() {
    const engine::Rect& fake = FakeSafeAreaStore();
    if (fake != engine::Rect()) return fake;
    // The engine has no notch or rounded-corner insets: its safe area is the whole screen.
    return engine::Rect(0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height()));
}

void VxScreen::SetSafeArea(const engine::Rect& area) { FakeSafeAreaStore() = area; }

engine::Rect VxScreen::FakeSafeArea() const { return FakeSafeAreaStore(); }

void VxScreen::SetFakeSafeArea(const engine::Rect& area) { FakeSafeAreaStore() = area; }

bool VxScreen::IsScreenRectTouched(const engine::Rect& aRect) {
    const int touchCount = engine::Input::TouchCount();
    for (int i = 0; i < touchCount; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (IsInsideNormalised(aRect, touch.position.x, touch.position.y)) return true;
    }
    // Tested when no touch matched, including when there are no touches at all; the mouse position
    // counts without a button being pressed.
    const engine::Vector3 mouse = engine::Input::MousePosition();
    return IsInsideNormalised(aRect, mouse.x, mouse.y);
}

void VxScreen::ResetForTesting() { FakeSafeAreaStore() = engine::Rect(); }

} // namespace VxPlugin
