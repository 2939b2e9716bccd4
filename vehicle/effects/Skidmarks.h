#pragma once
// The skid-mark ribbon of one car, on the object made from "Prefabs/InGame/Skidmarker" (a
// mesh holder and a renderer beside this component). The car adds one mark per sample and
// rear wheel; marks that continue another are joined into quads. The marks live in a ring
// of MaxMarks sections: the next mark overwrites the oldest, and the oldest fifth fades out.
// After every frame with new marks the ring is written into one of two meshes, alternately,
// so the mesh being drawn is never the one being refilled.
//
// Positions are world space (the object stays at the origin). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <vector>

class Skidmarks : public engine::MonoBehaviour {
    ENGINE_CLASS(Skidmarks, engine::MonoBehaviour)
public:
    /// One mark of the ring.
    class MarkSection {
    public:
        /// Where the mark lies, lifted by the ground offset along the normal (world space).
        engine::Vector3 pos;
        engine::Vector3 normal;
        /// The ribbon's sideways direction, w = 1.
        engine::Vector4 tangent;
        /// The ribbon's left and right edge at this mark (world space).
        engine::Vector3 posl;
        engine::Vector3 posr;
        /// 0..1: the mark's opacity.
        float intensity = 0.0f;
        /// The mark this one continues from, -1 for the first mark of a strip. A fresh
        /// section holds -1 too, so a ring emptied by MaxMarks draws nothing.
        int lastIndex = -1;
    };

    /// A smaller ring would leave no fifth to fade (f = maxMarks / 5 would be 0).
    static constexpr int kMinMarks = 5;
    /// The largest ring: 4096 marks keep the arrays near 1.5 MB.
    static constexpr int kMaxMarks = 4096;

    Skidmarks();
    ~Skidmarks() override;
    static void Describe(engine::ClassBuilder<Skidmarks>& c);

    /// Takes the object's mesh holder (adding one, with a warning, when the template has
    /// none), makes the two meshes and a ring of 256 marks.
    void Awake() override;
    /// The rebuild, once per frame and only after new marks.
    void LateUpdate() override;

    int MaxMarks() const { return maxMarks; }
    /// Replaces the ring with `value` fresh sections (every mark is gone; numMarks counts
    /// on) and allocates the arrays once at their full size. Values outside
    /// kMinMarks..kMaxMarks are warned about and brought into that range.
    void SetMaxMarks(int value);
    /// Ribbon width in world units (0.5 at creation).
    void SetMarkWidth(float value) { markWidth = value; }
    /// Lift above the ground along the normal, world units (0.02 at creation).
    void SetGroundOffset(float value) { groundOffset = value; }

    /// Adds a mark at `pos` (world space) with the ground's `normal`, continuing the strip of
    /// mark `lastIndex` (-1 starts a new strip). Intensity above 1 is stored as 1; 0 adds a
    /// transparent mark that still links the strip; a negative intensity adds nothing and
    /// returns -1. Returns the new mark's index, the next call's lastIndex for that wheel. A
    /// lastIndex below -1 or not yet added is warned about and starts a new strip.
    int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float intensity, int lastIndex);

    /// Marks added so far (never reset).
    int NumMarks() const { return numMarks; }
    /// The ring section that mark `index` occupies (index taken modulo MaxMarks, 0 and above).
    const MarkSection& Section(int index) const;
    /// The mesh the next rebuild fills (true: mesh A).
    bool IsMeshANext() const { return m_isMeshA; }
    const engine::Mesh* MeshA() const { return m_meshA.get(); }
    const engine::Mesh* MeshB() const { return m_meshB.get(); }
    /// Segments written into mesh A or B by its last rebuild.
    int SegmentsInA() const { return lastNumMarksA; }
    int SegmentsInB() const { return lastNumMarksB; }

    /// Writes the ring into the next mesh and hands that mesh to the holder; the frame pass
    /// calls it (LateUpdate) when marks were added. Public for the benchmark.
    void Rebuild();

private:
    int maxMarks = 256;
    float markWidth = 0.5f;
    float groundOffset = 0.02f;
    int numMarks = 0;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
    std::vector<MarkSection> skidmarks;
    bool m_isMeshA = true;
    engine::Handle<engine::MeshFilter> m_meshFilter;
    std::unique_ptr<engine::Mesh> m_meshA;
    std::unique_ptr<engine::Mesh> m_meshB;
    bool updated = false;
    int lastNumMarksA = 0;
    int lastNumMarksB = 0;
    /// What a segment place of the arrays was last written from: the ring slot of its mark,
    /// the change stamps of that mark's and its predecessor's sections, and its fade.
    struct LaidSegment {
        int slot = -1;
        std::uint64_t currStamp = 0;
        std::uint64_t lastStamp = 0;
        float fade = 0.0f;
        bool SameMarks(const LaidSegment& o) const { return slot == o.slot && currStamp == o.currStamp && lastStamp == o.lastStamp; }
    };
    /// Per ring slot, the stamp of its section's last change (0: never written).
    std::vector<std::uint64_t> m_sectionStamps;
    std::vector<LaidSegment> m_laid;
    std::uint64_t m_stamp = 0;
    /// The box around each block of segment places' corners, and whether a block was written
    /// since it was measured.
    std::vector<engine::Vector3> m_blockLow;
    std::vector<engine::Vector3> m_blockHigh;
    std::vector<unsigned char> m_blockWritten;
    engine::Bounds MeasureBounds();
};
