/*
 * Draws skid marks as ribbons of quads, kept in a ring of fixed size where new marks overwrite the
 * oldest. Callers lay marks with AddSkidMark and hand each returned index back to continue a
 * strip; that call only stores the mark and raises a flag, and LateUpdate then rebuilds once,
 * however many marks came in. Rebuild works on member arrays that keep the previous result, leaves
 * quads alone whose two marks are unchanged, and copies the arrays into one of two meshes that
 * take turns on the holder. Awake has to run first, since it creates the meshes and sizes the
 * arrays.
 */
#include "vehicle/effects/Skidmarks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"

#include <algorithm>
#include <string>

using engine::Vector3;

namespace {

/// The ring a new component starts with.
constexpr int kInitialMarks = 256;

/// Ring slot of mark `index` (0 and above).
int Slot(int index, int size) { return index % size; }

/// Segment places per block of the bounds: a rebuild measures again only the blocks it wrote.
constexpr int kBoundsBlock = 16;

/// Widens `low`..`high` by the points `from`..`to`. Plain comparisons, unlike
/// Mesh::RecalculateBounds: they vectorise.
void Widen(const Vector3* from, const Vector3* to, Vector3& low, Vector3& high) {
    for (const Vector3* p = from; p != to; ++p) {
        low.x = p->x < low.x ? p->x : low.x;
        low.y = p->y < low.y ? p->y : low.y;
        low.z = p->z < low.z ? p->z : low.z;
        high.x = p->x > high.x ? p->x : high.x;
        high.y = p->y > high.y ? p->y : high.y;
        high.z = p->z > high.z ? p->z : high.z;
    }
}

} // namespace

Skidmarks::Skidmarks() = default;
Skidmarks::~Skidmarks() = default;

void Skidmarks::Describe(engine::ClassBuilder<Skidmarks>& c) {
    c.Field("markWidth", &Skidmarks::markWidth);
    c.Field("groundOffset", &Skidmarks::groundOffset);
}

void Skidmarks::Awake() {
    engine::MeshFilter* holder = GetComponent<engine::MeshFilter>();
    if (!holder) {
        engine::Log::Warning("Skidmarks.Awake: object " + GetName() +
                                 " has no mesh holder (MeshFilter); adding one, so the marks have a mesh to fill.",
                             this);
        holder = GetGameObject()->AddComponent<engine::MeshFilter>();
    }
    if (!holder->SharedMesh()) holder->GetMesh();
    m_meshFilter = holder;
    m_meshA = std::make_unique<engine::Mesh>();
    m_meshA->SetName("SkidmarksA");
    holder->SetSharedMesh(m_meshA.get());
    m_meshB = std::make_unique<engine::Mesh>();
    m_meshB->SetName("SkidmarksB");
    holder->SetSharedMesh(m_meshB.get());
    SetMaxMarks(kInitialMarks);
}

void Skidmarks::SetMaxMarks(int value) {
    const int marks = std::clamp(value, kMinMarks, kMaxMarks);
    if (marks != value)
        engine::Log::Warning("Skidmarks.SetMaxMarks: " + std::to_string(value) + " marks on " + GetName() +
                                 " is out of range " + std::to_string(kMinMarks) + ".." + std::to_string(kMaxMarks) +
                                 "; using " + std::to_string(marks) + ".",
                             this);
    maxMarks = marks;
    const std::size_t corners = static_cast<std::size_t>(marks) * 4;
    vertices.assign(corners, Vector3());
    normals.assign(corners, Vector3());
    tangents.assign(corners, engine::Vector4());
    colors.assign(corners, engine::Color());
    uvs.assign(corners, engine::Vector2());
    // Places not yet filled keep six equal indices, which form triangles without area, so the
    // unused part of the arrays draws nothing.
    triangles.assign(static_cast<std::size_t>(marks) * 6, 0);
    skidmarks.assign(static_cast<std::size_t>(marks), MarkSection());
    m_sectionStamps.assign(static_cast<std::size_t>(marks), 0);
    m_laid.assign(static_cast<std::size_t>(marks), LaidSegment());
    // Rounds up so that a partly used last block counts: 250 marks need (250 + 15) / 16 = 16
    // blocks, the last with 10 places.
    const std::size_t blocks = static_cast<std::size_t>((marks + kBoundsBlock - 1) / kBoundsBlock);
    m_blockLow.assign(blocks, Vector3());
    m_blockHigh.assign(blocks, Vector3());
    // Every block starts as written, so the first MeasureBounds also measures the blocks no
    // segment has reached yet.
    m_blockWritten.assign(blocks, 1);
}

// Returns a running number, not a ring slot: it keeps growing while the slots repeat. A negative
// intensity lays nothing and returns -1, which, passed back as lastIndex, makes the next mark
// begin a new strip.
int Skidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0.0f) return -1;
    if (lastIndex < -1 || lastIndex >= numMarks) {
        engine::Log::Warning("Skidmarks.AddSkidMark: mark " + std::to_string(lastIndex) + " to continue on " +
                                 GetName() + " is out of range -1.." + std::to_string(numMarks - 1) +
                                 "; starting a new strip.",
                             this);
        lastIndex = -1;
    }
    MarkSection& curr = skidmarks[static_cast<std::size_t>(Slot(numMarks, maxMarks))];
    curr.pos = pos + normal * groundOffset;
    curr.normal = normal;
    curr.intensity = intensity;
    curr.lastIndex = lastIndex;
    // The slot number alone can't show that the ring has reused a slot; the new stamp lets Rebuild
    // see that its content changed.
    m_sectionStamps[static_cast<std::size_t>(Slot(numMarks, maxMarks))] = ++m_stamp;
    if (lastIndex != -1) {
        MarkSection& last = skidmarks[static_cast<std::size_t>(Slot(lastIndex, maxMarks))];
        // Across is at right angles to both the travel and the ground normal. Moving along +z on
        // ground with normal +y gives -x, so posl lies half a width towards -x and posr half a
        // width towards +x.
        const Vector3 across = Vector3::Cross(curr.pos - last.pos, normal).Normalized();
        const Vector3 side = across * (markWidth * 0.5f);
        curr.posl = curr.pos + side;
        curr.posr = curr.pos - side;
        curr.tangent = engine::Vector4(across.x, across.y, across.z, 1.0f);
        // The strip's first mark has no direction of its own: it takes this one's edges,
        // which are measured at this mark's place.
        if (last.lastIndex == -1) {
            last.tangent = curr.tangent;
            last.posl = curr.posl;
            last.posr = curr.posr;
            // The previous mark was changed as well, so it needs a new stamp too, or a quad
            // already laid from it would keep the old edges.
            m_sectionStamps[static_cast<std::size_t>(Slot(lastIndex, maxMarks))] = m_stamp;
        }
    }
    updated = true;
    return numMarks++;
}

engine::Bounds Skidmarks::MeasureBounds() {
    // The box around every corner of the arrays, places past this rebuild's segments too.
    const std::size_t corners = vertices.size();
    const std::size_t perBlock = static_cast<std::size_t>(kBoundsBlock) * 4;
    for (std::size_t b = 0; b < m_blockWritten.size(); ++b) {
        if (!m_blockWritten[b]) continue;
        m_blockWritten[b] = 0;
        const Vector3* from = vertices.data() + b * perBlock;
        // The last block may be short: 250 marks have 1000 corners, so block 15 runs from 960 to
        // 1000 instead of 1024.
        const Vector3* to = vertices.data() + std::min(corners, (b + 1) * perBlock);
        // Widen can only enlarge a box, so it is seeded with a real corner of the block rather
        // than with the old limits, which could then never shrink.
        m_blockLow[b] = m_blockHigh[b] = *from;
        Widen(from, to, m_blockLow[b], m_blockHigh[b]);
    }
    Vector3 low = m_blockLow.front(), high = m_blockHigh.front();
    Widen(m_blockLow.data(), m_blockLow.data() + m_blockLow.size(), low, high);
    Widen(m_blockHigh.data(), m_blockHigh.data() + m_blockHigh.size(), low, high);
    engine::Bounds bounds;
    bounds.SetMinMax(low, high);
    return bounds;
}

const Skidmarks::MarkSection& Skidmarks::Section(int index) const {
    // Negative numbers read slot 0, and a number whose mark was overwritten reads the newer mark:
    // in a ring of 256, 44 and 300 share slot 44.
    return skidmarks[static_cast<std::size_t>(Slot(std::max(index, 0), maxMarks))];
}

void Skidmarks::LateUpdate() {
    if (updated) Rebuild();
}

void Skidmarks::Rebuild() {
    updated = false;
    const int count = std::min(numMarks, maxMarks);
    // After 300 marks in a ring of 256 this is 44. It is negative until the ring has filled, and
    // then no segment is dropped for age.
    const int oldest = numMarks - maxMarks; // marks up to here have left the ring
    // A ring of 256 fades over 51 marks: with oldest at 44, a segment starting at mark 45 gets
    // 1/51 and one starting at 95 is at full strength. A length of 0 never reaches the division,
    // since starts up to oldest are skipped first.
    const int fadeLength = maxMarks / 5;
    int segment = 0;
    for (int i = 0; i < count; ++i) {
        const MarkSection& curr = skidmarks[static_cast<std::size_t>(i)];
        // The first mark of a strip has nothing to join to. A start that is too old is dropped
        // because its slot may already hold an unrelated newer mark, and the quad would stretch
        // across the track to it.
        if (curr.lastIndex == -1 || curr.lastIndex <= oldest) continue;
        const std::size_t lastSlot = static_cast<std::size_t>(Slot(curr.lastIndex, maxMarks));
        const MarkSection& last = skidmarks[lastSlot];
        float fade = 1.0f;
        if (curr.lastIndex < oldest + fadeLength)
            fade = static_cast<float>(curr.lastIndex - oldest) / static_cast<float>(fadeLength);
        // A new mark changes one or two sections and, in a full ring, the fade of the oldest
        // fifth; a place that holds the same two sections, unchanged, keeps its corners, and at
        // the same fade its colours too.
        LaidSegment& laid = m_laid[static_cast<std::size_t>(segment)];
        const LaidSegment wanted{i, m_sectionStamps[static_cast<std::size_t>(i)], m_sectionStamps[lastSlot], fade};
        const std::size_t v = static_cast<std::size_t>(segment) * 4;
        const bool sameMarks = laid.SameMarks(wanted);
        if (!sameMarks || laid.fade != fade) {
            colors[v] = engine::Color(0.0f, 0.0f, 0.0f, last.intensity * fade);
            colors[v + 1] = colors[v];
            colors[v + 2] = engine::Color(0.0f, 0.0f, 0.0f, curr.intensity * fade);
            colors[v + 3] = colors[v + 2];
        }
        // Stored even when the marks are the same, because the fade may have moved on and the next
        // rebuild compares against it.
        laid = wanted;
        if (sameMarks) {
            ++segment;
            continue;
        }
        // Set only when corners move; a change of fade alone leaves the bounds as they are.
        m_blockWritten[static_cast<std::size_t>(segment / kBoundsBlock)] = 1;
        vertices[v] = last.posl;
        vertices[v + 1] = last.posr;
        vertices[v + 2] = curr.posl;
        vertices[v + 3] = curr.posr;
        normals[v] = last.normal;
        normals[v + 1] = last.normal;
        normals[v + 2] = curr.normal;
        normals[v + 3] = curr.normal;
        tangents[v] = last.tangent;
        tangents[v + 1] = last.tangent;
        tangents[v + 2] = curr.tangent;
        tangents[v + 3] = curr.tangent;
        uvs[v] = engine::Vector2(0.0f, 0.0f);
        uvs[v + 1] = engine::Vector2(1.0f, 0.0f);
        uvs[v + 2] = engine::Vector2(0.0f, 1.0f);
        uvs[v + 3] = engine::Vector2(1.0f, 1.0f);
        const std::size_t t = static_cast<std::size_t>(segment) * 6;
        const int first = segment * 4;
        // Both triangles share the diagonal and are wound the same way, so they face the same
        // side. Segment 3 uses corners 12, 14, 13 and 14, 15, 13.
        triangles[t] = first;
        triangles[t + 1] = first + 2;
        triangles[t + 2] = first + 1;
        triangles[t + 3] = first + 2;
        triangles[t + 4] = first + 3;
        triangles[t + 5] = first + 1;
        ++segment;
    }

    // Fills the mesh that the previous rebuild did not put on the holder, so the one on show is
    // not altered while it is in use.
    engine::Mesh* mesh = m_isMeshA ? m_meshA.get() : m_meshB.get();
    int& remembered = m_isMeshA ? lastNumMarksA : lastNumMarksB;
    // Assigning into cleared vectors keeps their storage: no allocation after the first fill.
    if (remembered != numMarks) {
        mesh->vertices.clear();
        mesh->normals.clear();
        mesh->tangents.clear();
        mesh->triangles.clear();
        mesh->colors.clear();
        mesh->uv.clear();
    }
    remembered = segment;
    // The full arrays are copied, not just the changed places, because this mesh missed the
    // changes that the last rebuild gave to the other one.
    mesh->vertices = vertices;
    mesh->normals = normals;
    mesh->tangents = tangents;
    mesh->triangles = triangles;
    mesh->colors = colors;
    mesh->uv = uvs;
    mesh->bounds = MeasureBounds();
    // The lists were written directly: without the mark a window keeps drawing its first upload.
    mesh->MarkChanged();
    if (engine::MeshFilter* holder = m_meshFilter.Get()) holder->SetSharedMesh(mesh);
    m_isMeshA = !m_isMeshA;
}
