#pragma once
// The replay view from ahead of the player car looking back at it: every frame the main view
// stands 11.36 metres ahead of the car and 3.8 up (along the car's own axes) and looks at the
// car. No collision handling. Main thread only, in the late-frame pass.

#include "race/camera/CameraBase.h"

class CameraLookBack : public CameraBase {
    ENGINE_CLASS(CameraLookBack, CameraBase)
public:
    CameraLookBack() = default;
    static void Describe(engine::ClassBuilder<CameraLookBack>& c);

    float m_rightOffset = 0.0f;
    float m_forwardOffset = 11.36f;
    float m_upOffset = 3.8f;
    /// Height above the car's origin that the view looks at (CameraMyspace::LayoutLookHeight).
    float m_YOffset = 0.5f;
    /// Turns in radians that a tilted look-back could use; the look-at decides the whole
    /// rotation, so they change nothing and are not applied.
    float m_rotateAngleY = 3.1416f;
    float m_rotateAngleX = 0.19f;

protected:
    void StartImpl() override;
    /// Places the view ahead of the car and looks at it.
    void UpdateImpl() override;
    void UpdateCollisionDetect(float speed) override;
    bool HasLensFlares() const override { return true; }
    bool HasVolumetricLight() const override { return false; }
    engine::Vector3 GetGoalPosition() const override;

private:
};
