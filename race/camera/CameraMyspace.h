#pragma once
// The replay's high overhead view: the main view stands at a fixed offset from the player car
// along the car's own axes (right 7.2, forward 34.94, up 34 metres), pushed by the base
// collision handling, and looks at the car. It snaps into place on activation. Some stretches
// of each track do not allow it (c_arNoMyspaceZones); the replay director asks CanBeActive.
// Main thread only, in the late-frame pass.

#include "race/camera/CameraBase.h"

#include "content/tracks/eTrack.h"

#include <array>
#include <cstddef>

class CameraMyspace : public CameraBase {
    ENGINE_CLASS(CameraMyspace, CameraBase)
public:
    CameraMyspace() = default;
    static void Describe(engine::ClassBuilder<CameraMyspace>& c);

    /// Four (start, end) pairs of track-progress percentages per track, in eTrack order: the
    /// overhead view is not allowed while the progress lies in a pair, both ends included. A
    /// pair whose start exceeds its end blocks nothing; (0, 0) blocks exactly 0.
    static constexpr int kZoneValues = 8;
    static constexpr std::size_t kTrackRows = static_cast<std::size_t>(eTrack::qty);
    static const std::array<std::array<int, kZoneValues>, kTrackRows> c_arNoMyspaceZones;

    /// The height above the car's origin that the overhead and look-back views look at: 1 on
    /// the layouts UIIphone5 and UIIphone5Retina, else 0.5 (metres).
    static float LayoutLookHeight();

    /// Whether the car's current track percentage lies outside every zone of the race's track
    /// (CONST::TRACK_TYPE). False without a car, and for a track outside the 13 rows (one
    /// warning).
    bool CanBeActive() const;

    float m_rightOffset = 7.2f;
    float m_forwardOffset = 34.94f;
    float m_upOffset = 34.0f;
    float m_YOffset = 0.5f;

protected:
    void StartImpl() override;
    void UpdateImpl() override {}
    /// The base collision handling, then the view looks at the car.
    void UpdateCollisionDetect(float speed) override;
    bool HasLensFlares() const override { return true; }
    bool HasVolumetricLight() const override { return true; }
    engine::Vector3 GetGoalPosition() const override;
    /// Collision handling at rate 3000 (the view lands in one frame), then the NoOffset light shader.
    void OnActivateImpl() override;

private:
    mutable bool m_warnedTrack = false;
};
