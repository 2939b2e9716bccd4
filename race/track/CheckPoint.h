#pragma once
// A checkpoint trigger of the track (layer 12, tag "CheckPoint"): its sequence number and
// branch come from its object's name, its neighbours and track direction from the track
// builder's linking. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

class CheckPoint : public engine::MonoBehaviour {
    ENGINE_CLASS(CheckPoint, engine::MonoBehaviour)
public:
    CheckPoint() = default;
    static void Describe(engine::ClassBuilder<CheckPoint>& c);

    /// Reads number and splitId from the object's name: the four characters after the first
    /// "_" are the number; a name ending in "_a" is branch 1, "_b" branch 2.
    void Awake() override;

    /// On a branch (not the main line).
    bool IsSplitCheckpoint() const { return splitId != 0; }
    /// A main-line checkpoint with both neighbours, one of which is on a branch: the last one
    /// before a fork or the first one after a merge.
    bool IsAtSplitEdge() const;

    engine::Handle<CheckPoint> prevCheckpoint;
    engine::Handle<CheckPoint> nextCheckPoint;
    /// Unit direction in which the track runs here; zero until linked (and for the last one).
    engine::Vector3 trackDirection;
    int number = -1;
    /// 0 main line, 1 branch "a", 2 branch "b".
    int splitId = 0;
};
