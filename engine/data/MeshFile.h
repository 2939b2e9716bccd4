#pragma once
// Mesh files: binary glTF 2.0 (".glb"), one mesh per file.
//
// glTF is right-handed with counter-clockwise front faces; the engine is left-handed with
// clockwise ones. Reading mirrors x (positions and normals) and reverses each triangle's
// winding; writing does the inverse, so a mesh written and read back is bit for bit the same.
// Texture coordinates are taken as they stand.
//
// Read: the file's first mesh, every triangle-list primitive merged into one vertex and index
// list in primitive order (positions, normals, first texture coordinates, indices). Node
// transforms, materials and other attributes are not read; buffers outside the file are
// refused. Written: the same four, as one buffer, one mesh and one primitive.

#include "engine/data/Asset.h"
#include "engine/data/Mesh.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Fills `mesh` (vertices, normals, uv, triangles and bounds; the other attributes emptied)
/// from a ".glb" file's bytes. False, with `mesh` untouched and one message to `error`, for
/// bytes that are not a complete binary glTF file or hold no triangles. Primitives or
/// attributes that cannot be used (points, lines, strips, indices out of range, normals on
/// only some primitives...) are left out, one message each. Normals or uv are kept only when
/// every merged primitive has them.
bool ReadGlb(std::string_view bytes, Mesh& mesh, const Asset::ErrorSink& error);

/// The mesh as a ".glb" file: the same mesh gives the same bytes (no time stamps, members in
/// a fixed order). Normals and uv are written when there is one per vertex; otherwise they
/// are left out with a logged warning. Indices are 16-bit up to 65,535 vertices, else 32-bit.
/// nullopt, with a logged warning, for a mesh a file cannot hold: no vertex, no triangle, an
/// index list not in threes, an index out of range or a position that is not finite.
std::optional<std::string> EncodeGlb(const Mesh& mesh);

/// Writes EncodeGlb's bytes to `path` atomically (File::WriteAllText: readers see the old or
/// the new file, never a mix). The folder must exist. False, with a logged warning, when the
/// mesh cannot be encoded or the file not written.
bool WriteGlbFile(const std::string& path, const Mesh& mesh);

} // namespace engine
