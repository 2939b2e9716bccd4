/*
 * Converts meshes from and to binary glTF. Reading checks the container, lets tinygltf parse it,
 * merges the triangle primitives of the first mesh and mirrors the result into the engine's frame.
 * Parts that cannot be used are dropped with a note, and the target mesh is replaced only once
 * usable triangles are found. Writing validates the mesh, then builds the binary buffer and the
 * JSON describing it side by side and packs both into one container. Each direction undoes the
 * other's mirroring and corner swap, so the two must change together.
 */
#include "engine/data/MeshFile.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"

// tinygltf's implementation is compiled here and nowhere else. A mesh file is read from
// memory and carries its own buffer: no file access, and images are neither decoded nor
// written (the headless engine keeps no pixels).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
// Its file writers use std::ofstream even under TINYGLTF_NO_FS, which leaves <fstream> out.
#include <fstream>
#include <tiny_gltf.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Binary glTF layout: a 12-byte header, then chunks of (length, type, data).
constexpr std::uint32_t kGlbMagic = 0x46546C67;     // "glTF"
constexpr std::uint32_t kGlbVersion = 2;
// Chunk types are four characters read as a little-endian number, so the first letter sits in the
// lowest byte: 0x4A is the J.
constexpr std::uint32_t kChunkJson = 0x4E4F534A;    // "JSON"
constexpr std::uint32_t kChunkBinary = 0x004E4942;  // "BIN\0"
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;

// Buffer view targets: the first marks vertex attributes, the second triangle indices.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Each byte passes through unsigned char first; where char is signed, a byte of 0x80 or more would
// otherwise smear ones over the higher bits. The bytes 02 01 00 00 give 258. The caller makes sure
// that four bytes follow `at`.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

void AppendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The container checks tinygltf leaves out (its BIN chunk check misses the chunk header), so
// that no truncated or inconsistent file reaches it. "" when the layout holds.
std::string CheckContainer(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || LittleEndian32(bytes, 0) != kGlbMagic)
        return "not a binary glTF file (it does not start with \"glTF\")";
    if (const std::uint32_t version = LittleEndian32(bytes, 4); version != kGlbVersion)
        return "binary glTF version " + std::to_string(version) + " is not supported (only 2)";
    // The declared size must match exactly, so trailing bytes are refused as well as missing ones.
    // The match also proves that the size fits 32 bits, which ReadGlb relies on when it passes the
    // size to tinygltf.
    const std::uint64_t declared = LittleEndian32(bytes, 8);
    if (declared != bytes.size())
        return "the file is " + std::to_string(bytes.size()) + " bytes long, its header says " +
               std::to_string(declared) + " (truncated or damaged)";
    std::size_t at = kHeaderSize;
    for (int chunk = 0; at < bytes.size(); ++chunk) {
        // `at` never passes the end, because the length check below holds for each chunk before
        // `at` moves on; the subtraction therefore cannot wrap.
        if (bytes.size() - at < kChunkHeaderSize)
            return "chunk " + std::to_string(chunk) + " at byte " + std::to_string(at) + " has no complete header";
        const std::uint64_t length = LittleEndian32(bytes, at);
        const std::uint32_t type = LittleEndian32(bytes, at + 4);
        // The length is compared with what is left instead of being added to `at` first. In a file
        // of 40 bytes the first chunk starts at 12 and may claim at most 40 - 12 - 8 = 20 bytes.
        if (length > bytes.size() - at - kChunkHeaderSize)
            return "chunk " + std::to_string(chunk) + " claims " + std::to_string(length) + " bytes, only " +
                   std::to_string(bytes.size() - at - kChunkHeaderSize) + " follow";
        // Only the first chunk's type is checked here; the types of later chunks are left to
        // tinygltf.
        if (chunk == 0 && type != kChunkJson) return "the first chunk is not the JSON chunk";
        at += kChunkHeaderSize + static_cast<std::size_t>(length);
    }
    // Reached when the file is nothing but its 12-byte header, so the loop never ran.
    if (at == kHeaderSize) return "the file has no JSON chunk";
    return {};
}

// tinygltf's messages as one line: "a\nb\n" becomes "a; b".
std::string Trimmed(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A newline turns into a separator only after text that does not already end in a space,
        // so leading and repeated newlines add nothing: "a\n\nb" also becomes "a; b".
        if (c != '\n') out += c;
        else if (!out.empty() && out.back() != ' ') out += "; ";
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
    return out;
}

// The phrases complete ReadGlb's note "it is ..., not a triangle list". Triangle lists have no
// case because the caller asks only about other modes.
const char* ModeName(int mode) {
    switch (mode) {
    case TINYGLTF_MODE_POINTS: return "points";
    case TINYGLTF_MODE_LINE: return "lines";
    case TINYGLTF_MODE_LINE_LOOP: return "a line loop";
    case TINYGLTF_MODE_LINE_STRIP: return "a line strip";
    case TINYGLTF_MODE_TRIANGLE_STRIP: return "a triangle strip";
    case TINYGLTF_MODE_TRIANGLE_FAN: return "a triangle fan";
    default: return "of an unknown mode";
    }
}

// One accessor's elements, bounds-checked against its view and buffer. The data is copied
// out byte-wise: glTF offsets need not suit the alignment of the C++ types.
class AccessorReader {
public:
    // Stops at the first failed check, with its reason in `problem` and m_base still null. The
    // reader keeps references into the model and to `problem`, so both must outlive it, and Ok
    // must be true before the other methods are called.
    AccessorReader(const tinygltf::Model& model, int index, std::string& problem) : m_problem(problem) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
            Fail("accessor " + std::to_string(index) + " does not exist");
            return;
        }
        m_accessor = &model.accessors[static_cast<std::size_t>(index)];
        const tinygltf::Accessor& a = *m_accessor;
        if (a.sparse.isSparse) {
            Fail("accessor " + std::to_string(index) + " is sparse (not supported)");
            return;
        }
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size()) {
            Fail("accessor " + std::to_string(index) + " has no buffer view");
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
            Fail("buffer view " + std::to_string(a.bufferView) + " names no buffer");
            return;
        }
        const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (componentSize <= 0 || components <= 0) {
            Fail("accessor " + std::to_string(index) + " has an unknown component type or shape");
            return;
        }
        const std::uint64_t element = static_cast<std::uint64_t>(componentSize) * static_cast<std::uint64_t>(components);
        // A stride of 0 means tightly packed elements. The last element needs only its own size
        // and not a full stride: 3 elements of 12 bytes at stride 32 take 32 * 2 + 12 = 76 bytes.
        const std::uint64_t stride = view.byteStride ? view.byteStride : element;
        // Each term is checked against the buffer's size before it is used, so nothing overflows.
        const bool fits = view.byteOffset <= data.size() && view.byteLength <= data.size() - view.byteOffset &&
                          a.byteOffset <= view.byteLength && stride >= element && stride <= view.byteLength &&
                          a.count <= view.byteLength &&
                          (a.count == 0 || a.byteOffset + stride * (a.count - 1) + element <= view.byteLength);
        if (!fits) {
            Fail("accessor " + std::to_string(index) + " reaches past its buffer view or buffer");
            return;
        }
        // Set only after every check has passed, which is what lets Ok tell a finished reader from
        // a rejected one.
        m_base = data.data() + view.byteOffset + a.byteOffset;
        m_stride = static_cast<std::size_t>(stride);
    }

    // m_accessor is set before the later checks run, so it alone does not prove that the data may
    // be read.
    bool Ok() const { return m_accessor != nullptr && m_base != nullptr; }
    bool Is(int type, int componentType) const {
        return m_accessor->type == type && m_accessor->componentType == componentType;
    }
    int ComponentType() const { return m_accessor->componentType; }
    std::size_t Count() const { return m_accessor->count; }

    /// The `component`th float of element `i` (a float accessor).
    float Float(std::size_t i, std::size_t component) const {
        float value;
        // Nothing is range-checked here: `i` must be below Count() and `component` within the
        // shape that the caller confirmed with Is.
        std::memcpy(&value, m_base + i * m_stride + component * sizeof(float), sizeof(float));
        return value;
    }
    /// Element `i` of an unsigned scalar accessor.
    std::uint32_t Unsigned(std::size_t i) const {
        const unsigned char* at = m_base + i * m_stride;
        switch (m_accessor->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        // Taken for 32-bit indices. MergePrimitive turns away other component types before it
        // reads any element.
        default: {
            std::uint32_t value;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        }
    }

private:
    void Fail(std::string problem) { m_problem = std::move(problem); }

    std::string& m_problem;
    const tinygltf::Accessor* m_accessor = nullptr;
    const unsigned char* m_base = nullptr;
    std::size_t m_stride = 0;
};

// Vertex attributes and triangles in glTF's own frame, merged primitive by primitive.
struct Merged {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // How many primitives were merged, and how many of them brought each optional attribute. Until
    // KeepIfComplete has compared these counts, normals and uv may be shorter than positions and
    // out of step with them.
    int primitives = 0;
    int withNormals = 0;
    int withUv = 0;
};

// Reads an optional attribute of `vertexCount` float elements of `type`; empty when the
// primitive has none or it cannot be used (then with a note).
template <class T>
std::vector<T> ReadAttribute(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const char* key,
                             int type, std::size_t vertexCount, const std::string& name,
                             std::vector<std::string>& notes) {
    auto it = primitive.attributes.find(key);
    if (it == primitive.attributes.end()) return {};
    std::string problem;
    AccessorReader r(model, it->second, problem);
    // Ok comes first because Is and Count go through the accessor pointer, which is null when the
    // accessor does not exist. A reason already given by the reader is kept.
    if (r.Ok() && (!r.Is(type, TINYGLTF_COMPONENT_TYPE_FLOAT) || r.Count() != vertexCount))
        problem = "expected " + std::to_string(vertexCount) + " float " + (type == TINYGLTF_TYPE_VEC3 ? "VEC3" : "VEC2") +
                  " elements, one per vertex";
    if (!problem.empty()) {
        // A bad optional attribute costs only itself: the primitive is still merged, but its
        // missing values make KeepIfComplete drop the attribute for the whole mesh.
        notes.push_back(std::string(key) + " of " + name + " left out: " + problem);
        return {};
    }
    std::vector<T> out(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        // T and `type` have to agree, Vector3 with VEC3 and Vector2 with VEC2, since the check
        // above looks only at `type` and the reads here follow T.
        if constexpr (std::is_same_v<T, Vector3>) out[i] = Vector3(r.Float(i, 0), r.Float(i, 1), r.Float(i, 2));
        else out[i] = Vector2(r.Float(i, 0), r.Float(i, 1));
    }
    return out;
}

// Adds one triangle-list primitive; otherwise the reason it cannot be used.
std::string MergePrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, Merged& merged,
                           std::vector<std::string>& notes, const std::string& name) {
    // Nothing is added to `merged` until every check that can refuse the primitive has passed, so
    // a refused one leaves no stray vertices or indices behind.
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return "it has no POSITION attribute";
    std::string problem;
    AccessorReader positions(model, position->second, problem);
    if (!positions.Ok()) return problem;
    if (!positions.Is(TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT)) return "its positions are not float VEC3";
    const std::size_t vertexCount = positions.Count();
    if (vertexCount == 0) return "it has no vertices";
    // Indices in the file count from the primitive's own first vertex. After a first primitive
    // with 4 vertices, index 0 of the next one becomes 4.
    const std::size_t base = merged.positions.size();
    // Keeps every base + index within int, the type of the mesh's index list. Subtracting on the
    // right avoids an overflow in the test itself.
    if (vertexCount > static_cast<std::size_t>(std::numeric_limits<int>::max()) - base)
        return "it has more vertices than a mesh can index";

    std::vector<int> triangles;
    if (primitive.indices >= 0) {
        AccessorReader indices(model, primitive.indices, problem);
        if (!indices.Ok()) return problem;
        const int type = indices.ComponentType();
        // Passing the accessor's own component type makes Is test only the shape; the comparisons
        // after it limit the component type.
        if (!indices.Is(TINYGLTF_TYPE_SCALAR, type) || (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                                         type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                                         type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            return "its indices are not unsigned scalars";
        triangles.resize(indices.Count());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const std::uint32_t index = indices.Unsigned(i);
            // Checked before `base` is added. Otherwise an index that is too large could land on a
            // vertex of another primitive and go unnoticed.
            if (index >= vertexCount)
                return "index " + std::to_string(index) + " is out of range 0.." + std::to_string(vertexCount - 1);
            triangles[i] = static_cast<int>(base + index);
        }
    } else {
        // Without an index list the vertices are used in order: 6 vertices make the triangles 0,
        // 1, 2 and 3, 4, 5.
        triangles.resize(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) triangles[i] = static_cast<int>(base + i);
    }
    // The merged list is read in groups of three, so one surplus index would shift every triangle
    // of the primitives that follow.
    if (triangles.empty() || triangles.size() % 3 != 0)
        return std::to_string(triangles.size()) + " indices are not a positive multiple of 3";

    // Read only now, so that notes about attributes appear just for primitives that are kept.
    const std::vector<Vector3> normals =
        ReadAttribute<Vector3>(model, primitive, "NORMAL", TINYGLTF_TYPE_VEC3, vertexCount, name, notes);
    const std::vector<Vector2> uv =
        ReadAttribute<Vector2>(model, primitive, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, vertexCount, name, notes);
    std::vector<Vector3> vertices(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
        vertices[i] = Vector3(positions.Float(i, 0), positions.Float(i, 1), positions.Float(i, 2));
    merged.positions.insert(merged.positions.end(), vertices.begin(), vertices.end());
    merged.triangles.insert(merged.triangles.end(), triangles.begin(), triangles.end());
    merged.normals.insert(merged.normals.end(), normals.begin(), normals.end());
    merged.uv.insert(merged.uv.end(), uv.begin(), uv.end());
    ++merged.primitives;
    // Adds 1 or 0. The vertex count is above 0 here, so an empty list can only mean that the
    // attribute is absent or was left out.
    merged.withNormals += !normals.empty();
    merged.withUv += !uv.empty();
    return {};
}

// An attribute that only some merged primitives have cannot be one per vertex: it goes.
template <class T>
void KeepIfComplete(std::vector<T>& values, int with, int primitives, const char* key, std::vector<std::string>& notes) {
    // With 3 primitives of which 2 have normals, all normals go and a note says so; with 0 of 3
    // the list is already empty and no note is needed.
    if (with == primitives) return;
    if (with > 0)
        notes.push_back(std::string(key) + " left out: only " + std::to_string(with) + " of " +
                        std::to_string(primitives) + " triangle primitives have it");
    values.clear();
}

// Negating x is its own inverse, so the same function serves reading and writing.
Vector3 Mirrored(const Vector3& v) { return Vector3(-v.x, v.y, v.z); }

} // namespace

// When this returns false the mesh is as it was: everything is gathered in locals and moved over
// at the end. True may still come with notes sent to `error` about parts left out.
bool ReadGlb(std::string_view bytes, Mesh& mesh, const Asset::ErrorSink& error) {
    if (std::string problem = CheckContainer(bytes); !problem.empty()) {
        error(problem);
        return false;
    }
    tinygltf::Model model;
    std::string err, warn;
    tinygltf::TinyGLTF loader;
    // Embedded images are accepted and ignored.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; },
                          nullptr);
    bool loaded = false;
    // An exception from the parser is turned into an ordinary failed load: `loaded` keeps its
    // false and the message goes the same way as tinygltf's own.
    try {
        loaded = loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!loaded) {
        error("not a readable glTF file: " + Trimmed(err.empty() ? warn : err));
        return false;
    }

    // Notes are collected instead of being sent at once, so that a file without usable triangles
    // gives one message holding all the reasons, while a readable file reports each note
    // separately.
    std::vector<std::string> notes;
    // tinygltf reports some problems it reads past in `err` as well.
    for (const std::string* text : {&err, &warn})
        if (!text->empty()) notes.push_back("glTF reader: " + Trimmed(*text));
    Merged merged;
    // The mesh is taken directly and not through the scene's nodes, so vertices stay as stored and
    // no node transform is applied.
    if (!model.meshes.empty()) {
        if (model.meshes.size() > 1)
            notes.push_back("the file holds " + std::to_string(model.meshes.size()) + " meshes; only the first is read");
        const std::vector<tinygltf::Primitive>& primitives = model.meshes.front().primitives;
        for (std::size_t p = 0; p < primitives.size(); ++p) {
            const std::string name = "primitive " + std::to_string(p);
            const tinygltf::Primitive& primitive = primitives[p];
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
                notes.push_back(name + " left out: it is " + ModeName(primitive.mode) + ", not a triangle list");
                continue;
            }
            if (std::string problem = MergePrimitive(model, primitive, merged, notes, name); !problem.empty())
                notes.push_back(name + " left out: " + problem);
        }
    }
    // A merged primitive has at least one triangle, so an empty list means that none was merged.
    if (merged.triangles.empty()) {
        std::string message = model.meshes.empty() ? "the file holds no mesh" : "the file holds no triangles";
        for (const std::string& note : notes) message += "; " + note;
        error(message);
        return false;
    }
    KeepIfComplete(merged.normals, merged.withNormals, merged.primitives, "NORMAL", notes);
    KeepIfComplete(merged.uv, merged.withUv, merged.primitives, "TEXCOORD_0", notes);
    for (const std::string& note : notes) error(note);

    // Into the engine's left-handed frame: mirror x, then swap two corners so the faces that
    // were in front stay in front.
    for (Vector3& v : merged.positions) v = Mirrored(v);
    // Normals may be mirrored exactly like positions because a reflection keeps lengths and
    // angles; they stay at right angles to their faces and keep their length.
    for (Vector3& n : merged.normals) n = Mirrored(n);
    // Mirroring alone reverses the winding, so corners 0, 1, 2 are stored as 0, 2, 1.
    for (std::size_t t = 0; t + 2 < merged.triangles.size(); t += 3) std::swap(merged.triangles[t + 1], merged.triangles[t + 2]);

    mesh.vertices = std::move(merged.positions);
    mesh.normals = std::move(merged.normals);
    mesh.uv = std::move(merged.uv);
    mesh.triangles = std::move(merged.triangles);
    // These lists are not read from the file. Left alone, they would still describe the mesh's
    // earlier vertices, perhaps with a different count.
    mesh.tangents.clear();
    mesh.colors.clear();
    mesh.uv2.clear();
    // Needs the new vertices in place, and also raises the change count.
    mesh.RecalculateBounds();
    return true;
}

namespace {

void AppendFloats(std::string& out, std::initializer_list<float> values) {
    for (float f : values) {
        char raw[sizeof f];
        std::memcpy(raw, &f, sizeof f);
        // glTF buffers are little-endian, as is every target we build for.
        out.append(raw, sizeof raw);
    }
}

std::string MeshLabel(const Mesh& mesh) { return mesh.GetName().empty() ? "a mesh without a name" : "mesh \"" + mesh.GetName() + "\""; }

} // namespace

// Every reason to refuse the mesh is tested before any output is built, and each refusal logs one
// warning and gives nullopt.
std::optional<std::string> EncodeGlb(const Mesh& mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    const std::string what = "Writing " + MeshLabel(mesh) + " as glTF";
    if (vertexCount == 0 || mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) {
        Log::Warning(what + ": it has " + std::to_string(vertexCount) + " vertices and " +
                         std::to_string(mesh.triangles.size()) +
                         " triangle indices; a file needs vertices and a positive multiple of 3 indices. Nothing written.",
                     &mesh);
        return std::nullopt;
    }
    // The index list is public and may hold anything. ReadGlb would leave out a primitive with
    // such an index, so a file written with it could not be read back.
    for (int index : mesh.triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
            Log::Warning(what + ": triangle index " + std::to_string(index) + " is out of range 0.." +
                             std::to_string(vertexCount - 1) + ". Nothing written.",
                         &mesh);
            return std::nullopt;
        }
    for (const Vector3& v : mesh.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Log::Warning(what + ": a position is not finite; files need finite bounds. Nothing written.", &mesh);
            return std::nullopt;
        }
    // An exact count is used, an empty list is passed over silently, and any other count is
    // dropped with a warning while the mesh is still written.
    auto usable = [&](std::size_t count, const char* attribute) {
        if (count == vertexCount) return true;
        if (count != 0)
            Log::Warning(what + ": " + std::to_string(count) + " " + attribute + " for " + std::to_string(vertexCount) +
                             " vertices (one each, or none); written without them.",
                         &mesh);
        return false;
    };
    const bool withNormals = usable(mesh.normals.size(), "normals");
    const bool withUv = usable(mesh.uv.size(), "texture coordinates");

    // Back into glTF's right-handed frame: the inverse of what ReadGlb does.
    std::string bin;
    // The limits are taken from the mirrored positions, since x from 1 to 3 becomes -3 to -1.
    // mesh.bounds would not do: it is in the other frame and may be out of date.
    Vector3 min = Mirrored(mesh.vertices.front()), max = min;
    for (const Vector3& v : mesh.vertices) {
        const Vector3 m = Mirrored(v);
        min = Vector3::Min(min, m);
        max = Vector3::Max(max, m);
        AppendFloats(bin, {m.x, m.y, m.z});
    }
    Json accessors = Json::array();
    Json views = Json::array();
    Json attributes = Json::object();
    // Start of the bytes that no view covers yet. Each attribute is appended to `bin` first and
    // addView is called right after, so the view spans exactly that attribute.
    std::size_t viewStart = 0;
    // With 4 vertices, positions take bytes 0 to 47, normals 48 to 95 and texture coordinates 96
    // to 127. The result is the view's index, which the accessor refers to.
    auto addView = [&](int target) {
        views.push_back(Json{{"buffer", 0}, {"byteOffset", viewStart}, {"byteLength", bin.size() - viewStart}, {"target", target}});
        viewStart = bin.size();
        return views.size() - 1;
    };
    // Each accessor has a view of its own and starts at its beginning, so no byte offset or stride
    // is written.
    auto addAccessor = [&](std::size_t view, int componentType, std::size_t count, const char* type) {
        accessors.push_back(Json{{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return accessors.size() - 1;
    };
    attributes["POSITION"] = addAccessor(addView(kArrayBuffer), TINYGLTF_COMPONENT_TYPE_FLOAT, vertexCount, "VEC3");
    // glTF requires these limits on positions. They must be added before the next addAccessor
    // call, after which back() would be another accessor.
    accessors.back()["min"] = Json::array({min.x, min.y, min.z});
    accessors.back()["max"] = Json::array({max.x, max.y, max.z});
    if (withNormals) {
        for (const Vector3& n : mesh.normals) {
            const Vector3 m = Mirrored(n);
            AppendFloats(bin, {m.x, m.y, m.z});
        }
        attributes["NORMAL"] = addAccessor(addView(kArrayBuffer), TINYGLTF_COMPONENT_TYPE_FLOAT, vertexCount, "VEC3");
    }
    if (withUv) {
        // Texture coordinates do not depend on the handedness of space, so they are written
        // unchanged.
        for (const Vector2& t : mesh.uv) AppendFloats(bin, {t.x, t.y});
        attributes["TEXCOORD_0"] = addAccessor(addView(kArrayBuffer), TINYGLTF_COMPONENT_TYPE_FLOAT, vertexCount, "VEC2");
    }
    // 65535 is the restart value of 16-bit indices, which glTF keeps out of index lists.
    const bool shortIndices = vertexCount <= 65535;
    // Swapping the last two corners undoes the swap made on reading. Indices come after the float
    // data, so their 2-byte size cannot push a float off its 4-byte boundary.
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3)
        for (std::size_t corner : {t, t + 2, t + 1}) {
            const auto index = static_cast<std::uint32_t>(mesh.triangles[corner]);
            // With 65535 vertices the largest index is 65534 and 2 bytes are enough; from 65536
            // vertices on each index takes 4.
            if (shortIndices) {
                bin.push_back(static_cast<char>(index & 0xFF));
                bin.push_back(static_cast<char>(index >> 8));
            } else {
                AppendLittleEndian32(bin, index);
            }
        }
    const std::size_t indices =
        addAccessor(addView(kElementArrayBuffer),
                    shortIndices ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                    mesh.triangles.size(), "SCALAR");
    // Padded after the last view was made, so the view's length covers only real indices: 3
    // vertices with positions alone and 3 short indices take 36 + 6 = 42 bytes, padded to 44.
    bin.resize((bin.size() + 3) / 4 * 4, '\0');

    Json gltfMesh = Json::object();
    if (!mesh.GetName().empty()) gltfMesh["name"] = mesh.GetName();
    gltfMesh["primitives"] = Json::array({Json{{"attributes", attributes}, {"indices", indices}, {"mode", TINYGLTF_MODE_TRIANGLES}}});
    // One scene with one node shows the mesh without a transform. Lists are spelled out as
    // Json::array because the library may turn nested braces into an object. The buffer's length
    // is the padded one, equal to the length of the binary chunk.
    const Json document = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", Json::array({Json{{"nodes", Json::array({0})}}})},
        {"nodes", Json::array({Json{{"mesh", 0}}})},
        {"meshes", Json::array({gltfMesh})},
        {"accessors", accessors},
        {"bufferViews", views},
        {"buffers", Json::array({Json{{"byteLength", bin.size()}}})},
    };
    std::string json = WriteJson(document);
    // Spaces are used because the padding becomes part of the JSON text, where zero bytes would
    // not be valid.
    json.resize((json.size() + 3) / 4 * 4, ' '); // chunks end on 4-byte boundaries

    std::string out;
    out.reserve(kHeaderSize + 2 * kChunkHeaderSize + json.size() + bin.size());
    AppendLittleEndian32(out, kGlbMagic);
    AppendLittleEndian32(out, kGlbVersion);
    // The size of the whole file, headers included, which CheckContainer compares on reading: 400
    // bytes of JSON and 44 of binary data give 12 + 16 + 444 = 472.
    AppendLittleEndian32(out, static_cast<std::uint32_t>(kHeaderSize + 2 * kChunkHeaderSize + json.size() + bin.size()));
    AppendLittleEndian32(out, static_cast<std::uint32_t>(json.size()));
    AppendLittleEndian32(out, kChunkJson);
    out += json;
    // The binary chunk comes second, because the JSON chunk has to be the first.
    AppendLittleEndian32(out, static_cast<std::uint32_t>(bin.size()));
    AppendLittleEndian32(out, kChunkBinary);
    out += bin;
    return out;
}

bool WriteGlbFile(const std::string& path, const Mesh& mesh) {
    // The bytes are complete before the file is touched, so a mesh that cannot be encoded leaves
    // an existing file as it was. EncodeGlb has then already logged the reason.
    std::optional<std::string> bytes = EncodeGlb(mesh);
    if (!bytes) return false;
    return File::WriteAllText(path, *bytes); // which logs why it failed
}

} // namespace engine
