#pragma once
// The sprite kit's UI manager: each frame it turns the pointers (touches, else the mouse)
// into pointer events for sprite controls. A pointer is tested through each control's
// camera against the controls that are active, enabled, not hidden and touch enabled; the
// front-most control wins (a camera of higher depth first, then the nearest along the ray,
// then the control created last). Events: press; while held, move off / move over (or drag,
// once the pointer moved farther than the drag threshold from where it went down); on
// release, tap (no drag) or release (after a drag) over the pressed control, release off
// elsewhere. An unheld mouse sends move over / move off as it hovers.
//
// Pointer input is blocked while the counted input lock is above 0 or the block-input flag is
// set; a press in progress is dropped when blocking starts (its release sends nothing).
//
// One manager exists at a time, on an object named "UIManager" that is kept across scene
// loads; Instance() makes it on first use. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"

#include <vector>

namespace engine {

class Camera;
class SpriteControl;

class UiManager final : public MonoBehaviour {
    ENGINE_CLASS(UiManager, MonoBehaviour)
public:
    /// Use Instance(); public only for the class registry's factory.
    UiManager() = default;

    /// The manager, made on first use.
    static UiManager* Instance();
    /// The manager when one exists, else nullptr (reading settings without making one).
    static UiManager* Find();

    /// Name of the UI camera's object.
    static constexpr const char* kUICameraName = "UICamera";
    /// Orthographic size (half the view height, world units) of a UI camera made here.
    static constexpr float kUICameraSize = 10.0f;
    /// The first enabled camera on an active object named "UICamera"; nullptr when none.
    static Camera* FindUICamera();
    /// The same, making one in the active scene when none exists: an orthographic camera of
    /// size kUICameraSize at (0, 0, -10) looking along +z, depth 1, clearing depth only.
    static Camera* EnsureUICamera();

    // ---- Input lock and block ----
    /// Adds one level to the counted lock.
    void LockInput();
    /// Removes one level, or every level when `force`; never below 0.
    void UnlockInput(bool force = false);
    /// Drops every level.
    void ClearInputLock() { m_lockCount = 0; }
    int InputLockCount() const { return m_lockCount; }
    bool IsInputLocked() const { return m_lockCount > 0; }
    /// The direct block-input flag (independent of the count).
    bool BlockInput() const { return m_blockInput; }
    void SetBlockInput(bool block) { m_blockInput = block; }
    /// Pointer input reaches controls: not locked and not blocked.
    bool InputAllowed() const { return m_lockCount == 0 && !m_blockInput; }
    /// Set while something outside the kit (a platform overlay) holds the input; screens ask
    /// it before acting on controller keys. It does not block pointer input by itself.
    bool InputOverride() const { return m_inputOverride; }
    void SetInputOverride(bool held) { m_inputOverride = held; }

    // ---- Settings ----
    /// Pixels a held pointer must move from where it went down before it drags (default 8).
    float DragThreshold() const { return m_dragThreshold; }
    /// Negative or not-a-number is a logged warning and changes nothing.
    void SetDragThreshold(float pixels);
    /// The platform's multi-touch switch (Input::SetMultiTouchEnabled), which the kit follows:
    /// off, only the first finger is reported and followed.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    /// Factors applied to every sprite's width and height (default 1). Values that are not
    /// finite and above 0 are a logged warning and change nothing.
    float GlobalWidthScale() const { return m_globalWidthScale; }
    float GlobalHeightScale() const { return m_globalHeightScale; }
    void SetGlobalWidthScale(float scale);
    void SetGlobalHeightScale(float scale);

    /// The front-most control that takes input under a screen point (pixels); nullptr when
    /// none. `camera` receives the camera it was hit through.
    SpriteControl* HitTest(const Vector2& screenPoint, Camera** camera = nullptr) const;

    void Update() override;

private:
    struct Pointer {
        int id = kMousePointerId;
        bool held = false;
        bool dragging = false;
        bool overPressed = false;
        Vector2 position;
        Vector2 pressPosition;
        Handle<SpriteControl> pressed;
        Handle<Camera> pressCamera;
        Handle<SpriteControl> hovered;
        bool hoverTested = false; // `hovered` is up to date for `position`
        bool seen = false;        // reported in this frame
    };

    Pointer& PointerFor(int id);
    void Down(Pointer& p, const Vector2& position);
    void Move(Pointer& p, const Vector2& position);
    void Up(Pointer& p, const Vector2& position, bool canceled);
    void Hover(Pointer& p, const Vector2& position);
    void Send(SpriteControl* control, PointerEventKind kind, const Pointer& p, SpriteControl* hit, Camera* camera);
    void DropPointers();

    int m_lockCount = 0;
    bool m_blockInput = false;
    bool m_inputOverride = false;
    float m_dragThreshold = 8.0f;
    float m_globalWidthScale = 1.0f;
    float m_globalHeightScale = 1.0f;
    std::vector<Pointer> m_pointers;
};

} // namespace engine
