/*
 * Checks that meshes survive the trip to binary glTF and back, and that damaged files and unusable
 * meshes are refused with a clear message. Reading is tested on containers put together byte by
 * byte here, so a mistake shared by reader and writer cannot hide. glTF's x axis points the other
 * way from the engine's, so both directions mirror x and reverse each triangle's corner order, and
 * many expected numbers follow from that. Most tests write a file below the Resources folder, load
 * it by its path without the extension, and then look at the mesh and at the messages caught in
 * log.
 */
#include "engine/data/MeshFile.h"

#include "fixtures/AssetFolderTest.h"

#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/SceneFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace meshfile_test {

using namespace engine;
using ::testing::HasSubstr;

// Float bit patterns, so that "exact" also tells -0 from 0.
std::vector<std::uint32_t> Bits(const std::vector<Vector3>& values) {
    // The result is flat, three numbers per vertex, so a differing vertex count shows up as a
    // differing length.
    std::vector<std::uint32_t> out;
    for (const Vector3& v : values)
        for (float f : {v.x, v.y, v.z}) out.push_back(std::bit_cast<std::uint32_t>(f));
    return out;
}
std::vector<std::uint32_t> Bits(const std::vector<Vector2>& values) {
    std::vector<std::uint32_t> out;
    for (const Vector2& v : values)
        for (float f : {v.x, v.y}) out.push_back(std::bit_cast<std::uint32_t>(f));
    return out;
}

// glTF stores numbers with the lowest byte first, and shifting gives that order on any machine: 2
// becomes 02 00 00 00. The cast keeps the low eight bits.
void Append32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) Append32(out, std::bit_cast<std::uint32_t>(f));
    return out;
}

std::string Shorts(std::initializer_list<std::uint16_t> values) {
    std::string out;
    for (std::uint16_t v : values) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    return out;
}

// A binary glTF container assembled by hand, independent of the writer under test; without
// binary data the BIN chunk is left out, as glTF asks.
std::string Glb(std::string json, std::string bin = {}) {
    // Chunks have to be a multiple of four bytes long. JSON is filled up with spaces, which a
    // parser skips, and binary data with zeros: 13 bytes become 16, while 12 stay 12.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    bin.resize((bin.size() + 3) / 4 * 4, '\0');
    std::string out = "glTF";
    Append32(out, 2);
    // The total counts the 12-byte file header, the 8 bytes of length and type before the JSON,
    // the padded JSON, and the same again for the BIN chunk if there is one. It has to be worked
    // out after the padding.
    Append32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    Append32(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    if (bin.empty()) return out;
    Append32(out, static_cast<std::uint32_t>(bin.size()));
    // The chunk type is four bytes with a nul at the end. Without the explicit length the string
    // would stop after three.
    out += std::string("BIN\0", 4);
    out += bin;
    return out;
}

// Hand-made data in glTF's frame. Triangle A winds counter-clockwise seen from its front,
// so its normal is Cross(b - a, c - a) = (1, 0, -1), normalised.
const float kHalfRoot2 = std::sqrt(0.5f);
// A triangle's positions or normals take 3 x 3 floats of 4 bytes, 36 in all. The three indices
// take 6 bytes, and the fourth short fills up to offset 80, because float data has to start at a
// multiple of four. Triangle B is A moved by 2 along z. The offsets are repeated in KitFile's
// buffer views and have to match.
const std::string kKitBin = Floats({0, 0, 0, 0, 1, 0, 1, 0, 1})                                       // [0, 36) positions A
                            + Floats({kHalfRoot2, 0, -kHalfRoot2, kHalfRoot2, 0, -kHalfRoot2, kHalfRoot2, 0, -kHalfRoot2}) // [36, 72) normals A
                            + Shorts({0, 1, 2, 0})                                                    // [72, 78) indices, padded
                            + Floats({0, 0, 2, 0, 1, 2, 1, 0, 3});                                    // [80, 116) positions B

// The kit's accessors: 0 positions A, 1 normals A, 2 indices 0 1 2, 3 positions B,
// 4 positions B cut to two vertices, 5 four positions in a view of three.
std::string KitFile(const std::string& primitives) {
    // Only the primitives differ between tests. Accessors 4 and 5 are there for the failing cases:
    // 4 offers two vertices to indices that go up to 2, and 5 asks for 4 x 12 = 48 bytes from a
    // view of 36.
    const std::string json = R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": )" + primitives + R"(}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"},
        {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC3"},
        {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
        {"buffer": 0, "byteOffset": 72, "byteLength": 6}, {"buffer": 0, "byteOffset": 80, "byteLength": 36}],
      "buffers": [{"byteLength": 116}]})";
    return Glb(json, kKitBin);
}

// No mode is given, which in glTF means triangles.
const std::string kTriangleA = R"([{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}])";

// The JSON chunk and the BIN chunk of a file the writer made.
struct Chunks {
    Json json;
    std::string bin;
};
// The JSON length stands at offset 12, after the file header, and its text starts at 20. Another 8
// bytes of chunk header lie before the binary data. The file must have a BIN chunk, and since
// memcpy reads the length in the machine's own byte order, the test expects a little-endian one.
Chunks Split(const std::string& glb) {
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    Chunks out;
    out.json = ParseJson(glb.substr(20, jsonLength)).value;
    out.bin = glb.substr(20 + jsonLength + 8);
    return out;
}

// Values that a careless conversion would change: signed zeros, a denormal, fractions
// without an exact decimal form, a large magnitude.
Mesh& FillAwkward(Mesh& mesh, int vertexCount, bool normals, bool uv) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    for (int i = 0; i < vertexCount; ++i) {
        const float f = static_cast<float>(i);
        // Mirroring x turns -0 into 0 in the file, and only a second change of sign on reading
        // brings -0 back.
        mesh.vertices.push_back({i == 0 ? -0.0f : 0.1f * f, i == 1 ? denormal : -3.7e6f + f, 1.0f / 3.0f + f});
        // Odd vertices get the normal (-0, 0.8, 0), whose length is 0.8 and not 1, so normalising
        // on the way out or in would change the bits.
        if (normals) mesh.normals.push_back(Vector3(i % 2 ? -0.0f : 0.6f, 0.8f, 0.0f));
        if (uv) mesh.uv.push_back({0.1f * f, i == 2 ? -0.0f : 1.0f - 0.05f * f});
    }
    // Makes a strip with vertexCount - 2 triangles: five vertices give 0 2 1, 1 3 2 and 2 4 3.
    // Fewer than three vertices give none.
    for (int i = 0; i + 2 < vertexCount; ++i) {
        mesh.triangles.insert(mesh.triangles.end(), {i, i + 2, i + 1});
    }
    mesh.SetName("ramp");
    return mesh;
}

class MeshFileTest : public enginetest::AssetFolderTest {
protected:
    /// Writes the bytes as Resources/Meshes/<name>.glb and loads them as a mesh.
    Mesh* LoadBytes(const std::string& name, const std::string& bytes) {
        // The load path leaves out the extension. Loaded assets are cached by path, so a test that
        // loads several files needs a different name for each.
        WriteResource("Meshes/" + name + ".glb", bytes);
        return Resources::Load<Mesh>("Meshes/" + name);
    }
};

TEST_F(MeshFileTest, AWrittenMeshReadsBackExactly) {
    struct Case {
        const char* name;
        int vertices;
        bool normals, uv;
    };
    // 70,000 vertices need 32-bit indices.
    for (const Case& c : {Case{"everything", 5, true, true}, Case{"positions only", 4, false, false},
                          Case{"uv without normals", 3, false, true}, Case{"32-bit indices", 70000, true, false}}) {
        SCOPED_TRACE(c.name);
        Mesh source;
        FillAwkward(source, c.vertices, c.normals, c.uv);
        // The vertex count serves as the file name, so it has to differ between cases; otherwise
        // the load could hand back the mesh cached in an earlier round.
        const std::string file = Resources::Folder() + "/Meshes/" + std::to_string(c.vertices) + ".glb";
        ASSERT_TRUE(File::CreateDirectory(Resources::Folder() + "/Meshes"));
        ASSERT_TRUE(WriteGlbFile(file, source));

        Mesh* loaded = Resources::Load<Mesh>("Meshes/" + std::to_string(c.vertices));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Bits(loaded->vertices), Bits(source.vertices));
        EXPECT_EQ(Bits(loaded->normals), Bits(source.normals));
        EXPECT_EQ(Bits(loaded->uv), Bits(source.uv));
        EXPECT_EQ(loaded->triangles, source.triangles);
        // The loaded mesh arrives with its bounds worked out, while the source's are out of date
        // until this call, because its vertices were filled in directly.
        source.RecalculateBounds();
        EXPECT_EQ(loaded->bounds.Min(), source.bounds.Min());
        EXPECT_EQ(loaded->bounds.Max(), source.bounds.Max());

        // Same mesh, same bytes: a regenerated file compares equal to the committed one.
        Mesh copy;
        copy.CopyFrom(source);
        EXPECT_EQ(EncodeGlb(copy), File::ReadAllText(file));
    }
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(MeshFileTest, TheWriterGivesValidBoundsAndAlignedChunks) {
    Mesh mesh;
    mesh.vertices = {{2, -1, 0.5f}, {-3, 4, 0}, {0, 0, -7}};
    mesh.triangles = {0, 1, 2};
    const std::optional<std::string> glb = EncodeGlb(mesh);
    ASSERT_TRUE(glb);
    EXPECT_EQ(glb->size() % 4, 0u);
    const Chunks chunks = Split(*glb);
    ASSERT_TRUE(chunks.json.is_object());
    EXPECT_EQ(chunks.json["asset"]["version"], "2.0");
    ASSERT_EQ(chunks.json["meshes"].size(), 1u);
    ASSERT_EQ(chunks.json["meshes"][0]["primitives"].size(), 1u);
    // The accessor is looked up through the primitive, so the writer is free to number its
    // accessors as it likes.
    const Json& position = chunks.json["accessors"][chunks.json["meshes"][0]["primitives"][0]["attributes"]["POSITION"].get<int>()];
    // glTF's frame: x mirrored.
    EXPECT_EQ(position["min"], Json::array({-2.0, -1.0, -7.0}));
    // The x values 2, -3 and 0 become -2, 3 and 0 in the file, so its smallest x comes from the
    // engine's largest. Bounds taken before mirroring would give -3 and 2.
    EXPECT_EQ(position["max"], Json::array({3.0, 4.0, 0.5}));
    // Split takes everything up to the end of the file, padding included, so the buffer's stated
    // length has to be the padded one.
    EXPECT_EQ(chunks.json["buffers"][0]["byteLength"].get<std::size_t>(), chunks.bin.size());
}

TEST_F(MeshFileTest, ReadingMirrorsXAndReversesTheWindingSoFrontFacesStayInFront) {
    Mesh* mesh = LoadBytes("triangle", KitFile(kTriangleA));
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(mesh->vertices.size(), 3u);
    // Corner c, (1, 0, 1) in the file, arrives with x negated and keeps its place in the list. The
    // winding is reversed in triangles, not by reordering vertices.
    EXPECT_EQ(mesh->vertices[2], Vector3(-1, 0, 1));
    const Vector3 expectedNormal = Vector3(-1, 0, -1).Normalized();
    ASSERT_EQ(mesh->normals.size(), 3u);
    EXPECT_EQ(mesh->normals[0], expectedNormal);
    ASSERT_EQ(mesh->triangles.size(), 3u);
    // The engine's front-face rule on the loaded corners agrees with the file's normal.
    const std::vector<Vector3>& v = mesh->vertices;
    const std::vector<int>& t = mesh->triangles;
    // With the corners in the order 0 2 1 this is the cross product of (-1, 0, 1) and (0, 1, 0),
    // which is (-1, 0, -1). Mirroring without reversing would give (1, 0, 1) and turn the face
    // away from its normal.
    EXPECT_EQ(Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).Normalized(), expectedNormal);
    EXPECT_EQ(mesh->bounds.Min(), Vector3(-1, 0, 0));
    EXPECT_EQ(mesh->bounds.Max(), Vector3(0, 1, 1));

    // Writing undoes both: the hand-made positions and corner order come back.
    const Chunks written = Split(*EncodeGlb(*mesh));
    // Comparing bytes also shows that the zeros in x come back as 0 and not as -0.
    EXPECT_EQ(written.bin.substr(0, 36), kKitBin.substr(0, 36));
    // The indices follow 36 bytes of positions and 36 of normals, as in the kit. Only their 6
    // bytes are compared, not the padding.
    EXPECT_EQ(written.bin.substr(72, 6), Shorts({0, 1, 2}));
}

TEST_F(MeshFileTest, TrianglePrimitivesAreMergedAndOthersLeftOutWithAMessageEach) {
    // Triangle A with normals, points, triangle B without indices or normals.
    Mesh* mesh = LoadBytes("merged", KitFile(R"([{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2},
                                                 {"attributes": {"POSITION": 0}, "mode": 0},
                                                 {"attributes": {"POSITION": 3}, "mode": 4}])"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 6u);
    // Triangle B has no indices, so its vertices count as 0 1 2. Reversed and moved up by the
    // three vertices of A, they become 3 5 4. The points add no vertices, or B would start higher.
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1, 3, 5, 4}));
    EXPECT_EQ(mesh->vertices[5], Vector3(-1, 0, 3));
    EXPECT_TRUE(mesh->normals.empty()); // only one of two triangle primitives had them
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Meshes/merged.glb: primitive 1 left out: it is points"));
    // The points are not counted here: the 2 stands for the triangle primitives alone.
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Meshes/merged.glb: NORMAL left out: only 1 of 2"));
}

TEST_F(MeshFileTest, AFileThatDoesNotReadOrHasNoTrianglesIsOneErrorNamingItAndNoMesh) {
    Mesh good;
    FillAwkward(good, 4, true, true);
    const std::string valid = *EncodeGlb(good);
    std::string wrongVersion = valid;
    // The version is stored lowest byte first from offset 4, so changing this one byte turns
    // version 2 into 1 and leaves the rest intact.
    wrongVersion[4] = 1;
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // The names double as file names. "cut_in_header" keeps 10 of the 12 header bytes, while the
    // two longer cuts still state the full length in the header, so they count as truncated.
    // "lines_only" has two unusable primitives but expects a single message, the one about the
    // last of them.
    const Case cases[] = {
        {"empty", "", "not a binary glTF file"},
        {"text", "solid ramp\nfacet normal 0 0 1\n", "not a binary glTF file"},
        {"gltf_json", R"({"asset": {"version": "2.0"}})", "not a binary glTF file"},
        {"version_1", wrongVersion, "version 1 is not supported"},
        {"cut_in_header", valid.substr(0, 10), "not a binary glTF file"},
        {"cut_in_half", valid.substr(0, valid.size() / 2), "truncated"},
        {"cut_by_four", valid.substr(0, valid.size() - 4), "truncated"},
        {"bad_json", Glb("{\"asset\": "), "not a readable glTF file"},
        {"no_mesh", Glb(R"({"asset": {"version": "2.0"}})"), "holds no mesh"},
        {"points_only", KitFile(R"([{"attributes": {"POSITION": 0}, "mode": 0}])"), "primitive 0 left out: it is points"},
        {"lines_only", KitFile(R"([{"attributes": {"POSITION": 0}, "mode": 1}, {"attributes": {"POSITION": 3}, "mode": 3}])"),
         "primitive 1 left out: it is a line strip"},
        {"index_out_of_range", KitFile(R"([{"attributes": {"POSITION": 4}, "indices": 2}])"), "index 2 is out of range 0..1"},
        {"past_its_view", KitFile(R"([{"attributes": {"POSITION": 5}}])"), "reaches past its buffer view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_EQ(LoadBytes(c.name, c.bytes), nullptr);
        // This has to stop the test on failure, since the next lines read the first message.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].level, LogLevel::Error);
        EXPECT_THAT(log.Messages()[0].text, HasSubstr(std::string("Meshes/") + c.name + ".glb: "));
        EXPECT_THAT(log.Messages()[0].text, HasSubstr(c.problem));
    }
}

// Asking for a missing mesh in code just returns null, and the caller decides whether that
// matters. A scene that names one reports an error, but still loads: the MeshFilter is there with
// an empty mesh, and the object after it exists too.
TEST_F(MeshFileTest, AMissingMeshIsSilentForResourcesAndAFieldErrorInAScene) {
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/none"), nullptr);
    EXPECT_TRUE(log.Messages().empty());

    const std::string scene = Write("Scenes/yard.scene", R"({"objects": [
        {"name": "ramp", "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/none"}}}]},
        {"name": "after"}]})");
    ASSERT_TRUE(LoadSceneFile(scene));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "yard.scene"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Meshes/none"));
    GameObject* ramp = GameObject::Find("ramp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->GetComponent<MeshFilter>()->SharedMesh(), nullptr);
    EXPECT_NE(GameObject::Find("after"), nullptr);
}

TEST_F(MeshFileTest, ASceneFileNamingAGlbMeshLoadsItIntoAMeshFilterAndWritesItBackByPath) {
    LoadBytes("triangle", KitFile(kTriangleA));
    // LoadBytes has already put the mesh in the cache. Clearing it makes the scene read the file
    // itself.
    Resources::ClearCache();
    const std::string scene = Write("Scenes/yard.scene", R"({"objects": [
        {"name": "ramp", "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/triangle"}}}]}]})");
    ASSERT_TRUE(LoadSceneFile(scene));
    EXPECT_TRUE(log.Messages().empty());
    GameObject* ramp = GameObject::Find("ramp");
    ASSERT_NE(ramp, nullptr);
    Mesh* mesh = ramp->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, Resources::Load<Mesh>("Meshes/triangle")); // the cached asset, not a copy
    EXPECT_EQ(mesh->vertices.size(), 3u);
    // The name comes from the last part of the asset path, without the folder.
    EXPECT_EQ(mesh->GetName(), "triangle");
    EXPECT_THAT(WriteSceneJson({ramp}), HasSubstr(R"({"asset": "Meshes/triangle"})"));
}

TEST_F(MeshFileTest, TheWriterRefusesMeshesAFileCannotHoldWithOneWarning) {
    struct Case {
        const char* name;
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", {}, {}, "0 vertices and 0 triangle indices"},
        {"no triangles", {{0, 0, 0}}, {}, "1 vertices and 0 triangle indices"},
        {"not in threes", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, "2 triangle indices"},
        {"index out of range", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, "index 3 is out of range 0..2"},
        {"negative index", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, -1, 2}, "index -1 is out of range 0..2"},
        {"not finite", {{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}}, {0, 1, 2}, "not finite"},
    };
    ASSERT_TRUE(File::CreateDirectory(Resources::Folder()));
    const std::string file = Resources::Folder() + "/kept.glb";
    // The old text stands in for a good file, and finding it after each case shows that a refused
    // mesh does not touch what is already there.
    ASSERT_TRUE(File::WriteAllText(file, "old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Mesh mesh;
        mesh.SetName("bad");
        mesh.vertices = c.vertices;
        mesh.triangles = c.triangles;
        EXPECT_FALSE(WriteGlbFile(file, mesh));
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].level, LogLevel::Warning);
        EXPECT_THAT(log.Messages()[0].text, HasSubstr("mesh \"bad\""));
        EXPECT_THAT(log.Messages()[0].text, HasSubstr(c.problem));
        EXPECT_EQ(File::ReadAllText(file), "old");
    }

    // This mesh is valid, so here it is the disk that refuses. The failure is still reported once
    // and names the path, not once for each layer it passes through.
    log.Clear();
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    EXPECT_FALSE(WriteGlbFile(Resources::Folder() + "/no/such/folder/m.glb", mesh));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no/such/folder/m.glb"));
}

TEST_F(MeshFileTest, AttributesThatAreNotOnePerVertexAreLeftOutWithAWarning) {
    Mesh mesh;
    FillAwkward(mesh, 4, true, true);
    // One list ends up too short and the other too long, 3 and 5 for 4 vertices. Both are dropped
    // with a warning each, and the positions and triangles are still written.
    mesh.normals.pop_back();
    mesh.uv.push_back({0, 0});
    const std::optional<std::string> glb = EncodeGlb(mesh);
    ASSERT_TRUE(glb);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "3 normals for 4 vertices"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "5 texture coordinates for 4 vertices"));
    Mesh read;
    // Reading straight from memory leaves Resources out of it, and the callback turns any message
    // from the reader into a failure: dropping the attributes has to leave a file with nothing to
    // complain about.
    ASSERT_TRUE(ReadGlb(*glb, read, [](std::string message) { ADD_FAILURE() << message; }));
    EXPECT_EQ(Bits(read.vertices), Bits(mesh.vertices));
    EXPECT_TRUE(read.normals.empty());
    EXPECT_TRUE(read.uv.empty());
}

} // namespace meshfile_test
