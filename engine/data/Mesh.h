#pragma once
// Triangle mesh data in the mesh's local space: per-vertex attributes and an index list.
// Front faces wind clockwise seen from the front (the engine is left-handed), so a face's
// normal is Cross(b - a, c - a) for its corners a, b, c.
// Mesh files are binary glTF 2.0 (".glb"; see MeshFile.h); meshes made in code have no path.

#include "engine/data/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh : public Asset {
    ENGINE_CLASS(Mesh, Asset)
public:
    static void Describe(ClassBuilder<Mesh>& c);

    /// Positions.
    std::vector<Vector3> vertices;
    /// Unit normals, one per vertex (or empty).
    std::vector<Vector3> normals;
    /// Tangents, one per vertex (or empty); w is +1 or -1, the side of the bitangent.
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    /// First and second texture coordinates, one per vertex (or empty).
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    /// Three vertex indices per triangle.
    std::vector<int> triangles;
    /// Box around the vertices; RecalculateBounds brings it up to date after a change.
    Bounds bounds;

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    /// Sets `bounds` to the box around the vertices (zero at the origin without vertices).
    void RecalculateBounds();
    /// Sets one normal per vertex: the area-weighted mean of the normals of the triangles
    /// that use it; zero for a vertex no triangle uses. Triangles with an index out of range
    /// (and a last incomplete triangle) are skipped with one logged warning.
    void RecalculateNormals();
    /// Copies every attribute, the triangles, the bounds and the name of `source`.
    void CopyFrom(const Mesh& source);

    /// Counts the changes to the lists: the helpers above and reading a file bump it, and so
    /// must code that edits the public lists directly (MarkChanged) once it is done. A graphics
    /// back-end uploads a mesh once and again only after the count moved.
    std::uint64_t ChangeCount() const { return m_changeCount; }
    void MarkChanged() { ++m_changeCount; }

    /// ".glb": the file's one mesh, as ReadGlb (MeshFile.h) reads it.
    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    std::uint64_t m_changeCount = 0;
};

} // namespace engine
