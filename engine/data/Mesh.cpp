/*
 * Derives bounds and normals from a mesh's public lists, copies meshes and loads them from glTF
 * bytes, raising the change count each time so that uploaded data is known to be out of date.
 */
#include "engine/data/Mesh.h"

#include "engine/core/Log.h"
#include "engine/data/MeshFile.h"

#include <cstddef>

namespace engine {

void Mesh::Describe(ClassBuilder<Mesh>& c) {
    c.Field("vertices", &Mesh::vertices);
    c.Field("normals", &Mesh::normals);
    c.Field("tangents", &Mesh::tangents);
    c.Field("colors", &Mesh::colors);
    c.Field("uv", &Mesh::uv);
    c.Field("uv2", &Mesh::uv2);
    c.Field("triangles", &Mesh::triangles);
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        MarkChanged();
        return;
    }
    // Starting from the first vertex keeps the origin out of the box: a lone vertex at (5, 5, 5)
    // gives a box of zero size there, not one reaching back to (0, 0, 0).
    Vector3 min = vertices.front();
    Vector3 max = vertices.front();
    for (const Vector3& v : vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    bounds.SetMinMax(min, max);
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices.size());
    const std::size_t count = vertices.size();
    bool skipped = triangles.size() % 3 != 0;
    // Writing the test as t + 2 leaves out an incomplete last triangle: with 7 indices t takes 0
    // and 3, and index 6 is ignored.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(a) >= count || static_cast<std::size_t>(b) >= count ||
            static_cast<std::size_t>(c) >= count) {
            skipped = true;
            continue;
        }
        // The cross product's length is twice the area, which weights the mean.
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums) n = n.Normalized();
    normals = std::move(sums);
    MarkChanged();
    if (skipped)
        Log::Warning("Mesh \"" + GetName() + "\": triangles with a vertex index out of range were skipped.", this);
}

void Mesh::CopyFrom(const Mesh& source) {
    // Copying a mesh onto itself changes nothing, so the change count must not move either.
    if (&source == this) return;
    vertices = source.vertices;
    normals = source.normals;
    tangents = source.tangents;
    colors = source.colors;
    uv = source.uv;
    uv2 = source.uv2;
    triangles = source.triangles;
    bounds = source.bounds;
    SetName(source.GetName());
    MarkChanged();
}

bool Mesh::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    // The count moves even when reading fails. On success RecalculateBounds moves it again, which
    // does no harm because only a difference matters.
    MarkChanged();
    return ReadGlb(bytes, *this, error);
}

} // namespace engine
