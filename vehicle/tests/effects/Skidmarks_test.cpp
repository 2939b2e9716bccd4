#include "vehicle/effects/Skidmarks.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/MeshFilter.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace Skidmarks_test {

using engine::Vector3;

// A ribbon made from the committed template "Prefabs/InGame/Skidmarker".
class SkidmarksTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        const auto* marker = engine::Resources::Load<engine::GameObject>("Prefabs/InGame/Skidmarker");
        ASSERT_NE(marker, nullptr);
        engine::GameObject* object = engine::Object::Instantiate(marker);
        object->SetName("Skidmarks_Car_Player");
        marks = object->GetComponent<Skidmarks>();
        ASSERT_NE(marks, nullptr);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// One strip of `count` marks one metre apart along +z, each continuing the one before.
    int Strip(int count, float intensity = 1.0f) {
        int last = -1;
        for (int i = 0; i < count; ++i) last = marks->AddSkidMark({0.0f, 0.0f, static_cast<float>(i)}, Vector3::up, intensity, last);
        return last;
    }

    /// The alpha of segment `s` of the mesh filled last, at its new end.
    float SegmentAlpha(int s) const {
        const engine::Mesh* mesh = marks->IsMeshANext() ? marks->MeshB() : marks->MeshA();
        return mesh->colors[static_cast<std::size_t>(s) * 4 + 2].a;
    }
    int SegmentsFilledLast() const { return marks->IsMeshANext() ? marks->SegmentsInB() : marks->SegmentsInA(); }

    Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, IntensityAboveOneIsOneZeroStillLinksAndANegativeOneAddsNothing) {
    EXPECT_EQ(marks->MaxMarks(), 256);
    const int first = marks->AddSkidMark({0, 0, 0}, Vector3::up, 1.7f, -1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(marks->Section(first).intensity, 1.0f);
    EXPECT_EQ(marks->Section(first).pos, Vector3(0.0f, 0.02f, 0.0f)) << "lifted along the normal";

    const int second = marks->AddSkidMark({0, 0, 1}, Vector3::up, 0.0f, first);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(marks->Section(second).intensity, 0.0f);
    EXPECT_EQ(marks->Section(second).lastIndex, first) << "a transparent mark still links the strip";
    // The ribbon runs 0.25 to either side across the strip's direction.
    EXPECT_EQ(marks->Section(second).posl, Vector3(-0.25f, 0.02f, 1.0f));
    EXPECT_EQ(marks->Section(second).posr, Vector3(0.25f, 0.02f, 1.0f));
    // The strip's first mark takes the second's tangent and edges, measured at the second mark.
    EXPECT_EQ(marks->Section(first).posl, marks->Section(second).posl);
    EXPECT_EQ(marks->Section(first).tangent.w, 1.0f);

    EXPECT_EQ(marks->AddSkidMark({0, 0, 2}, Vector3::up, -0.1f, second), -1);
    EXPECT_EQ(marks->NumMarks(), 2) << "nothing added";

    // A strip cannot continue a mark that was never added.
    for (const int bad : {-2, 50}) {
        SCOPED_TRACE(bad);
        log.Clear();
        const int index = marks->AddSkidMark({0, 0, 3}, Vector3::up, 0.5f, bad);
        EXPECT_EQ(marks->Section(index).lastIndex, -1);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "Skidmarks.AddSkidMark: mark " + std::to_string(bad) +
                                                                      " to continue on Skidmarks_Car_Player is out of range -1.."));
    }
}

TEST_F(SkidmarksTest, AFullRingDropsSegmentsWhosePredecessorLeftAndFadesItsOldestFifth) {
    Strip(300);
    marks->Rebuild();
    // Marks 44..299 are in the ring; a segment needs its predecessor after mark 44.
    EXPECT_EQ(SegmentsFilledLast(), 254);
    // Slots 0..43 hold marks 256..299 (segments 0..43), slots 46..255 marks 46..255 (44..253).
    // With f = 256 / 5 = 51, predecessors 45..94 fade by (predecessor - 44) / 51.
    const auto segmentOfMark = [](int mark) { return mark >= 256 ? mark - 256 : 44 + (mark - 46); };
    EXPECT_NEAR(SegmentAlpha(segmentOfMark(46)), 1.0f / 51.0f, 1e-6f);
    EXPECT_NEAR(SegmentAlpha(segmentOfMark(70)), 25.0f / 51.0f, 1e-6f);
    EXPECT_NEAR(SegmentAlpha(segmentOfMark(95)), 50.0f / 51.0f, 1e-6f);
    EXPECT_EQ(SegmentAlpha(segmentOfMark(96)), 1.0f) << "predecessor 95 is past the oldest fifth";
    EXPECT_EQ(SegmentAlpha(segmentOfMark(299)), 1.0f);
    // Each segment is a quad from its predecessor's edges to its own.
    const engine::Mesh* mesh = marks->IsMeshANext() ? marks->MeshB() : marks->MeshA();
    const std::size_t v = static_cast<std::size_t>(segmentOfMark(299)) * 4;
    EXPECT_EQ(mesh->vertices[v], marks->Section(298).posl);
    EXPECT_EQ(mesh->vertices[v + 3], marks->Section(299).posr);
    const std::size_t t = static_cast<std::size_t>(segmentOfMark(299)) * 6;
    const int first = static_cast<int>(v);
    EXPECT_EQ(std::vector<int>(mesh->triangles.begin() + static_cast<long>(t), mesh->triangles.begin() + static_cast<long>(t) + 6),
              (std::vector<int>{first, first + 2, first + 1, first + 2, first + 3, first + 1}));
    EXPECT_EQ(mesh->vertices.size(), 256u * 4) << "the arrays go in at their full size";
}

TEST_F(SkidmarksTest, ARibbonRebuiltAfterEveryMarkHoldsWhatOneRebuildOfTheSameMarksWrites) {
    // Two wheels' strips, some broken off and restarted, a transparent stretch and a strip
    // start continued twice, well past a full ring: every rebuild keeps the places nothing
    // changed, so any place it wrongly kept shows against a ribbon built in one go.
    auto* other = engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("Prefabs/InGame/Skidmarker"))
                      ->GetComponent<Skidmarks>();
    ASSERT_NE(other, nullptr);
    int left = -1, right = -1;
    const auto add = [&](Skidmarks* to, int i) {
        const float z = static_cast<float>(i) * 0.7f;
        const float intensity = (i / 17) % 3 == 1 ? 0.0f : 0.3f + 0.01f * static_cast<float>(i % 50);
        if (i % 41 == 0) left = -1;
        if (i % 29 == 0) right = -1;
        const bool twice = i % 97 == 5 && left != -1;
        const int from = left;
        left = to->AddSkidMark({-1.0f, 0.0f, z}, Vector3::up, intensity, left);
        right = to->AddSkidMark({1.0f + 0.1f * static_cast<float>(i % 7), 0.0f, z}, Vector3::up, intensity, right);
        if (twice) to->AddSkidMark({-2.0f, 0.0f, z}, Vector3::up, intensity, from);
    };
    for (int i = 0; i < 400; ++i) {
        add(marks, i);
        marks->Rebuild();
    }
    left = right = -1;
    for (int i = 0; i < 400; ++i) add(other, i);
    other->Rebuild();

    const engine::Mesh* kept = marks->IsMeshANext() ? marks->MeshB() : marks->MeshA();
    const engine::Mesh* fresh = other->MeshA();
    const int segments = SegmentsFilledLast();
    ASSERT_EQ(segments, other->SegmentsInA());
    ASSERT_GT(segments, 200);
    const auto head = [segments](const auto& list, int per) {
        return std::vector(list.begin(), list.begin() + static_cast<long>(segments) * per);
    };
    EXPECT_EQ(head(kept->vertices, 4), head(fresh->vertices, 4));
    EXPECT_EQ(head(kept->normals, 4), head(fresh->normals, 4));
    EXPECT_EQ(head(kept->tangents, 4), head(fresh->tangents, 4));
    EXPECT_EQ(head(kept->colors, 4), head(fresh->colors, 4));
    EXPECT_EQ(head(kept->uv, 4), head(fresh->uv, 4));
    EXPECT_EQ(head(kept->triangles, 6), head(fresh->triangles, 6));
    // The box holds every corner of the arrays (the rebuild measures only what it wrote).
    Vector3 low = kept->vertices.front(), high = low;
    for (const Vector3& corner : kept->vertices) {
        low = Vector3::Min(low, corner);
        high = Vector3::Max(high, corner);
    }
    engine::Bounds box;
    box.SetMinMax(low, high);
    EXPECT_EQ(kept->bounds.Min(), box.Min());
    EXPECT_EQ(kept->bounds.Max(), box.Max());
}

TEST_F(SkidmarksTest, RebuildsAlternateBetweenTheTwoMeshesOnlyAfterNewMarks) {
    auto* holder = marks->GetComponent<engine::MeshFilter>();
    const int last = Strip(3);
    ASSERT_TRUE(marks->IsMeshANext());
    Frame();
    EXPECT_EQ(holder->SharedMesh(), marks->MeshA());
    EXPECT_EQ(marks->SegmentsInA(), 2);
    Frame();
    EXPECT_EQ(holder->SharedMesh(), marks->MeshA()) << "no new marks, no rebuild";
    marks->AddSkidMark({0, 0, 3}, Vector3::up, 1.0f, last);
    Frame();
    EXPECT_EQ(holder->SharedMesh(), marks->MeshB());
    EXPECT_EQ(marks->SegmentsInB(), 3);
    EXPECT_EQ(marks->SegmentsInA(), 2) << "the mesh on show last time is left alone";
}

TEST_F(SkidmarksTest, EachRebuildMarksItsMeshChangedSoThatAWindowDrawsTheNewRibbon) {
    // A window uploads a mesh when it first draws it and again only after its change count
    // moved; the two meshes take turns, so the third rebuild refills the first one drawn.
    auto* holder = marks->GetComponent<engine::MeshFilter>();
    std::map<const engine::Mesh*, std::uint64_t> uploaded;
    int last = Strip(2);
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        SCOPED_TRACE("rebuild " + std::to_string(rebuild));
        last = marks->AddSkidMark({0.0f, 0.0f, static_cast<float>(2 + rebuild)}, Vector3::up, 1.0f, last);
        Frame();
        const engine::Mesh* shown = holder->SharedMesh();
        ASSERT_NE(shown, nullptr);
        const auto [drawn, first] = uploaded.try_emplace(shown, shown->ChangeCount());
        if (!first) {
            EXPECT_NE(drawn->second, shown->ChangeCount()) << "the window would draw the ribbon of two rebuilds ago";
        }
        drawn->second = shown->ChangeCount();
    }
    Frame();
    EXPECT_EQ(uploaded[holder->SharedMesh()], holder->SharedMesh()->ChangeCount()) << "no new marks, no change";
}

TEST_F(SkidmarksTest, SettingMaxMarksEmptiesTheRingWhileTheCountGoesOn) {
    Strip(40);
    marks->SetMaxMarks(64);
    EXPECT_EQ(marks->NumMarks(), 40);
    EXPECT_EQ(marks->Section(39).lastIndex, -1) << "a fresh section";
    marks->AddSkidMark({5, 0, 0}, Vector3::up, 1.0f, -1);
    marks->Rebuild();
    EXPECT_EQ(SegmentsFilledLast(), 0) << "the old marks are gone";
    EXPECT_EQ(marks->NumMarks(), 41);
    EXPECT_EQ(marks->Section(40).pos, Vector3(5.0f, 0.02f, 0.0f));

    // Fewer than 5 marks would leave no fifth to fade: raised to 5, with a warning.
    struct SizeCase {
        int asked, used;
    };
    for (const SizeCase c : {SizeCase{4, 5}, SizeCase{0, 5}, SizeCase{-3, 5}, SizeCase{100000, 4096}}) {
        SCOPED_TRACE(c.asked);
        log.Clear();
        marks->SetMaxMarks(c.asked);
        EXPECT_EQ(marks->MaxMarks(), c.used);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Skidmarks.SetMaxMarks: " + std::to_string(c.asked) +
                                                           " marks on Skidmarks_Car_Player is out of range 5..4096; using " +
                                                           std::to_string(c.used) + "."));
    }
    // The smallest ring marks, wraps and fades (f = 1) like any other.
    marks->SetMaxMarks(5);
    const int before = marks->NumMarks();
    Strip(12, 0.5f);
    marks->Rebuild();
    EXPECT_EQ(marks->NumMarks(), before + 12);
    EXPECT_EQ(SegmentsFilledLast(), 3) << "predecessors past the oldest of the five";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace Skidmarks_test
