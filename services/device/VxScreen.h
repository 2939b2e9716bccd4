#pragma once
// Screen service: checks the screen size after every frame and raises OnScreenResize when
// it changed; holds a safe area that a debug setting can override; tests whether a screen
// rectangle is touched. The base serves every platform; VxScreenAndroid only says the
// screen can resize.

#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace VxPlugin {

class VxScreen : public VxPluginBase {
    ENGINE_CLASS(VxScreen, VxPluginBase)
public:
    /// Marks the service as created itself and takes the current size, so the first frame raises nothing.
    void Awake() override;
    /// Compares the screen size with the last one seen; on a change runs OnScreenResizeImpl, then OnScreenResize.
    void LateUpdate() override;

    /// The engine's screen size in pixels.
    static int Width();
    static int Height();
    /// Width divided by height.
    static float AspectRatio();

    /// Pixels: the debug override when it is not the zero rectangle, else the engine's safe area
    /// (the whole screen on this engine).
    static engine::Rect SafeArea();
    /// Sets the debug override; the zero rectangle restores the engine's area.
    static void SetSafeArea(const engine::Rect& area);
    /// The same debug override, through the service.
    engine::Rect FakeSafeArea() const;
    void SetFakeSafeArea(const engine::Rect& area);

    /// `aRect` in normalised screen coordinates (0..1 on both axes, origin bottom left): true
    /// when any current touch, or else the mouse, lies inside it.
    static bool IsScreenRectTouched(const engine::Rect& aRect);

    /// The window's shape is unusable (set only by a desktop-window subclass).
    bool IsScreenError() const { return m_isScreenError; }
    virtual bool CanScreenResize() const { return false; }
    /// Raised after a frame in which the screen size changed.
    engine::Event<>& OnScreenResize() { return m_onScreenResize; }

    /// Clears the safe-area override.
    static void ResetForTesting();

protected:
    /// Runs on each size change, before OnScreenResize.
    virtual void OnScreenResizeImpl() {}

    int m_lastWidth = 0;
    int m_lastHeight = 0;
    bool m_isScreenError = false;

private:
    engine::Event<> m_onScreenResize;
};

} // namespace VxPlugin
