#pragma once
// One numbered section of a track ("section_NN" under "environment") with its ground and wall
// collider objects. The section's direct children are shown and hidden progressively, a fifth
// of them per frame, from the first child onward. Kept by EnvironmentOcclusionSystem; main
// thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

#include <vector>

class EnvironmentSection {
public:
    /// Frames the progressive switch takes from nothing to everything.
    static constexpr int kSwitchFrames = 5;
    /// Step of the progressive switch per frame.
    static constexpr float m_visibleChildrenPercentPerFrame = 1.0f / kSwitchFrames;

    /// Sets the wanted visibility. With `force` every direct child of the section is switched
    /// at once and the progressive switch counts as complete.
    void SetVisible(bool isVisible, bool force);
    /// Switches the ground and wall collider objects on or off (their active flag).
    void SetCollidersActive(bool isActive);
    /// One frame of the progressive switch toward the wanted visibility; nothing once complete.
    void UpdateVisibility();

    engine::Handle<engine::GameObject> section;
    /// The objects that carry the section's ground ("ground_NNNN_col") and wall
    /// ("wall_NNNN_col") colliders; switching the object switches its collider.
    engine::Handle<engine::GameObject> groundCol;
    engine::Handle<engine::GameObject> wallCol;
    /// World positions: first the centre of the section, then its markers in number order.
    std::vector<engine::Vector3> centerPositions;
    /// Scratch value of the closest-section search (world units).
    float currentDistance = 0.0f;
    /// The wanted visibility.
    bool isVisible = true;
    /// Fraction (0..1) of the direct children the progressive switch has reached; a multiple
    /// of m_visibleChildrenPercentPerFrame.
    float m_visibleChildrenPercent = 0.0f;
};
