#pragma once
// The root of a standard-UI tree: the camera its elements are seen through, or none for a
// screen overlay, where element positions are screen pixels. Canvases of a higher sort order
// are on top.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace engine {

class UiCanvas : public Behaviour {
    ENGINE_CLASS(UiCanvas, Behaviour)
public:
    UiCanvas() = default;
    static void Describe(ClassBuilder<UiCanvas>& c) {
        c.Field("camera", &UiCanvas::m_camera);
        c.Field("sortOrder", &UiCanvas::m_sortOrder);
    }

    /// nullptr: a screen overlay.
    Camera* GetCamera() const { return m_camera.Get(); }
    void SetCamera(Camera* camera) { m_camera = camera; }
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

private:
    Handle<Camera> m_camera;
    int m_sortOrder = 0;
};

} // namespace engine
