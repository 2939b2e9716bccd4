/*
 * Checks the arithmetic and bookkeeping of Transform: composing poses through parents,
 * re-parenting, sibling order, change stamps, the watch list and Euler angles kept as read. Most
 * tests build on the fixture's turned and scaled parent and its still unattached child. Stamps and
 * the watch list are shared by all transforms, so tests compare with stamps they have just read
 * and drain the list before relying on it. Poses are compared with a tolerance, while kept angles
 * must match exactly.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

using namespace engine;

namespace {

class TransformTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = GameObject::Create("parent")->GetTransform();
        child = GameObject::Create("child")->GetTransform();
        parent->SetPosition(Vector3(10, 0, 0));
        // Turns local forward (0, 0, 1) into world right (1, 0, 0) and local right into world back
        // (0, 0, -1). The expected numbers in the tests follow from this turn, the offset of 10
        // and the scale of 2.
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale(Vector3(2, 2, 2));
    }
    // Both belong to their game objects; the fixture only borrows them.
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

// Compares by absolute distance, because turning through sines and cosines leaves small rounding
// errors that an exact comparison would reject.
bool Near(const Vector3& a, const Vector3& b) { return (a - b).Magnitude() < 1e-4f; }

} // namespace

TEST_F(TransformTest, LocalPoseComposesWithTheParent) {
    child->SetParent(parent, false);
    child->SetLocalPosition(Vector3(0, 0, 1)); // one unit along the parent's forward (= world right), scaled 2
    // Scale, then turn, then offset: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    EXPECT_TRUE(Near(child->Position(), Vector3(12, 0, 0)));
    EXPECT_TRUE(Near(child->Forward(), Vector3::right));
    EXPECT_TRUE(Near(child->LossyScale(), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(child->Position()), Vector3(0, 0, 1)));
    // A direction is only turned and keeps its length, while the vector on the next line is scaled
    // as well and comes out twice as long.
    EXPECT_TRUE(Near(parent->TransformDirection(Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(parent->TransformVector(Vector3::forward), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near(parent->InverseTransformDirection(Vector3::right), Vector3::forward));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
    child->SetPosition(Vector3(1, 2, 3));
    // Keeping the world pose means working out a new local one. Here the local position becomes
    // (-1.5, 1, -4.5) and the local scale 0.5, which cancels the parent's 2.
    child->SetParent(parent, true);
    EXPECT_TRUE(Near(child->Position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(child->LossyScale(), Vector3::one));

    Transform* other = GameObject::Create("other")->GetTransform();
    other->SetLocalPosition(Vector3(1, 2, 3));
    other->SetParent(parent, false);
    EXPECT_TRUE(Near(other->LocalPosition(), Vector3(1, 2, 3)));
    // The same local numbers now mean another place: (1, 2, 3) is scaled to (2, 4, 6), turned to
    // (6, 4, -2) and offset to (16, 4, -2).
    EXPECT_FALSE(Near(other->Position(), Vector3(1, 2, 3)));
}

TEST_F(TransformTest, CyclesAreRefused) {
    child->SetParent(parent);
    // Accepting this would close a loop, and a walk up the parents would never reach a root. The
    // call must leave the hierarchy as it was and log an error.
    parent->SetParent(child);
    EXPECT_EQ(parent->GetParent(), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform* a = GameObject::Create("a")->GetTransform();
    Transform* b = GameObject::Create("b")->GetTransform();
    Transform* c = GameObject::Create("c")->GetTransform();
    // Children are appended, so the order starts as a, b, c with indices 0, 1, 2.
    for (Transform* t : {a, b, c}) t->SetParent(parent);
    // Moving c to the front shifts the others up by one, which puts a at index 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    c->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(2), c);
    // An index past the last child gives null rather than an error.
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_TRUE(c->IsChildOf(parent));
    parent->DetachChildren();
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(TransformTest, RotateTranslateAndLookAt) {
    Transform* t = GameObject::Create("t")->GetTransform();
    t->Rotate(Vector3(0, 90, 0));
    t->Translate(Vector3(0, 0, 2)); // along its own forward
    EXPECT_TRUE(Near(t->Position(), Vector3(2, 0, 0)));
    // In world space the turn of t does not matter: z grows by 2 although t faces right.
    t->Translate(Vector3(0, 0, 2), Space::World);
    EXPECT_TRUE(Near(t->Position(), Vector3(2, 0, 2)));
    // The target lies straight ahead on z from (2, 0, 2), so the new forward is world forward.
    t->LookAt(Vector3(2, 0, 10));
    EXPECT_TRUE(Near(t->Forward(), Vector3::forward));
    // A quarter turn about the y axis through the origin takes (2, 0, 2) to (2, 0, -2), and t
    // turns with it, from facing forward to facing right.
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    EXPECT_TRUE(Near(t->Position(), Vector3(2, 0, -2)));
    EXPECT_TRUE(Near(t->Forward(), Vector3::right));
    EXPECT_NEAR(t->EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TransformTest, EveryChangeOfPoseScaleOrParentGivesANewStampAndReadsDoNot) {
    Transform* other = GameObject::Create("other")->GetTransform();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything and get both transforms
        // as arguments.
        void (*change)(Transform* t, Transform* parent);
    };
    // The cases run in order on the same child, each starting from the state the last one left.
    // Moving to the root, for example, needs the parent set just before it.
    const Case cases[] = {
        {"SetLocalPosition", [](Transform* t, Transform*) { t->SetLocalPosition(Vector3(1, 2, 3)); }},
        {"SetLocalRotation", [](Transform* t, Transform*) { t->SetLocalRotation(Quaternion::Euler(0, 10, 0)); }},
        {"SetLocalScale", [](Transform* t, Transform*) { t->SetLocalScale(Vector3(2, 1, 1)); }},
        {"SetLocalEulerAngles", [](Transform* t, Transform*) { t->SetLocalEulerAngles(Vector3(5, 0, 0)); }},
        {"SetPosition", [](Transform* t, Transform*) { t->SetPosition(Vector3(4, 0, 0)); }},
        {"SetRotation", [](Transform* t, Transform*) { t->SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"Translate", [](Transform* t, Transform*) { t->Translate(Vector3(0, 0, 1)); }},
        {"Rotate", [](Transform* t, Transform*) { t->Rotate(Vector3(0, 15, 0)); }},
        {"RotateAround", [](Transform* t, Transform*) { t->RotateAround(Vector3::zero, Vector3::up, 45); }},
        {"LookAt", [](Transform* t, Transform*) { t->LookAt(Vector3(0, 0, 100)); }},
        {"SetParent", [](Transform* t, Transform* p) { t->SetParent(p); }},
        {"SetParent to the root", [](Transform* t, Transform*) { t->SetParent(nullptr, false); }},
        {"DetachChildren of the parent", [](Transform* t, Transform* p) {
             t->SetParent(p);
             // Attaching gives a new stamp by itself, so this one is read in between to prove that
             // detaching gives another.
             const std::uint64_t attached = t->ChangeStamp();
             p->DetachChildren();
             EXPECT_GT(t->ChangeStamp(), attached);
         }},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = child->ChangeStamp();
        c.change(child, other);
        EXPECT_GT(child->ChangeStamp(), before) << c.what;
        // One counter serves all transforms, so the child's new stamp must also be the latest one
        // handed out.
        EXPECT_EQ(child->ChangeStamp(), Transform::LatestChangeStamp()) << c.what;
    }

    // Reads may work out and keep matrices, but must not look like a change to code that compares
    // stamps.
    const std::uint64_t stamp = child->ChangeStamp();
    (void)child->Position();
    (void)child->Rotation();
    (void)child->LossyScale();
    (void)child->LocalToWorldMatrix();
    (void)child->TransformPoint(Vector3::one);
    EXPECT_EQ(child->ChangeStamp(), stamp);
    EXPECT_EQ(Transform::LatestChangeStamp(), stamp);
}

TEST_F(TransformTest, AnglesReadFromAFileAreKeptUntilTheRotationIsSetOtherwise) {
    // Two of these angles lie outside 0 to 360, so the kept form differs from the normalised one:
    // -30 reads back as 330 and 400 as 40.
    const Vector3 read(-30.0f, 400.0f, 12.345f);
    const auto readIn = [&](Transform* t) {
        t->SetLocalEulerAnglesAsRead(read);
        // The rotation is the one the angles always gave; only the angles to write differ.
        const Quaternion q = Quaternion::Euler(read);
        const Quaternion& kept = t->LocalRotation();
        // Exact equality is intended here: keeping the angles must not alter a single component of
        // the rotation.
        EXPECT_TRUE(kept.x == q.x && kept.y == q.y && kept.z == q.z && kept.w == q.w);
        EXPECT_TRUE(Near(t->LocalEulerAngles(), Vector3(330.0f, 40.0f, 12.345f)));
    };
    const auto writesRead = [&](const Transform* t) {
        const Vector3 e = t->LocalEulerAnglesToWrite();
        return e.x == read.x && e.y == read.y && e.z == read.z;
    };
    readIn(child);
    EXPECT_TRUE(writesRead(child));
    child->SetLocalPosition(Vector3(1, 2, 3));
    child->SetLocalScale(Vector3(2, 1, 1));
    // Passing false leaves the local rotation alone. Keeping the world pose would recompute it and
    // so drop the kept angles, as the last case below shows.
    child->SetParent(parent, false);
    EXPECT_TRUE(writesRead(child)) << "moving, scaling or re-parenting in local space keeps the angles";

    struct Case {
        const char* what;
        void (*turn)(Transform* t);
    };
    // Each of these sets the local rotation anew, which ends the keeping even when the resulting
    // rotation is the same as before.
    const Case turns[] = {
        {"SetLocalRotation to the same rotation", [](Transform* t) { t->SetLocalRotation(t->LocalRotation()); }},
        {"SetLocalEulerAngles", [](Transform* t) { t->SetLocalEulerAngles(Vector3(-30.0f, 400.0f, 12.345f)); }},
        {"SetRotation", [](Transform* t) { t->SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"Rotate", [](Transform* t) { t->Rotate(Vector3(0, 15, 0)); }},
        {"LookAt", [](Transform* t) { t->LookAt(Vector3(0, 0, 100)); }},
        {"SetParent keeping the world pose", [](Transform* t) { t->SetParent(nullptr); }},
    };
    for (const Case& c : turns) {
        SCOPED_TRACE(c.what);
        // The last case leaves the parent, so it needs one to leave. Attaching comes before
        // reading the angles in, so each case starts with kept angles.
        child->SetParent(parent, false);
        readIn(child);
        c.turn(child);
        const Vector3 written = child->LocalEulerAnglesToWrite();
        const Vector3 now = child->LocalEulerAngles();
        // Once the kept angles are dropped, the angles to write are the normalised ones, component
        // for component.
        EXPECT_TRUE(written.x == now.x && written.y == now.y && written.z == now.z);
    }
}

TEST_F(TransformTest, AChainIsUnchangedUntilOneOfItsTransformsChanges) {
    child->SetParent(parent);
    Transform* grandchild = GameObject::Create("grandchild")->GetTransform();
    grandchild->SetParent(child);
    Transform* stranger = GameObject::Create("stranger")->GetTransform();

    std::uint64_t since = Transform::LatestChangeStamp();
    stranger->SetPosition(Vector3(9, 9, 9)); // not on the chain
    // The latest stamp has moved on because of the stranger, so the check has to look at the
    // chain's own stamps and not at the shared counter alone.
    EXPECT_TRUE(Transform::ChainUnchangedSince(grandchild, since));
    parent->SetLocalScale(Vector3(3, 3, 3)); // two levels up
    EXPECT_FALSE(Transform::ChainUnchangedSince(grandchild, since));

    since = Transform::LatestChangeStamp();
    child->SetParent(stranger); // the chain itself changes
    // The new parent was last changed before this stamp was taken; it is the child's own new stamp
    // that reveals the change of parent.
    EXPECT_FALSE(Transform::ChainUnchangedSince(grandchild, since));
    since = Transform::LatestChangeStamp();
    parent->SetPosition(Vector3::zero); // off the chain now
    EXPECT_TRUE(Transform::ChainUnchangedSince(grandchild, since));
}

TEST_F(TransformTest, WatchedTransformsAreListedOnceWhenTheyOrTheirObjectChange) {
    child->SetParent(parent);
    std::vector<Transform*> changed;
    Transform::TakeWatchedChanges(changed); // whatever earlier tests left
    parent->Watch();
    child->Watch();
    Transform* plain = GameObject::Create("plain")->GetTransform();

    plain->SetPosition(Vector3(1, 0, 0)); // not watched
    parent->SetPosition(Vector3(1, 0, 0));
    parent->SetLocalScale(Vector3(2, 2, 2));
    Transform::TakeWatchedChanges(changed);
    // Two changes between two calls give one entry.
    EXPECT_EQ(changed, std::vector<Transform*>{parent});
    // Taking the changes empties the shared list and replaces the vector's contents, so a second
    // call finds nothing.
    Transform::TakeWatchedChanges(changed);
    EXPECT_TRUE(changed.empty());

    // Layer and activity: listed without a new stamp; a layer set to what it was is no change.
    const std::uint64_t stamp = child->ChangeStamp();
    child->GetGameObject()->SetLayer(0);
    Transform::TakeWatchedChanges(changed);
    EXPECT_TRUE(changed.empty());
    child->GetGameObject()->SetLayer(7);
    Transform::TakeWatchedChanges(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{child});
    parent->GetGameObject()->SetActive(false); // the child's activity in the hierarchy goes too
    Transform::TakeWatchedChanges(changed);
    // Only the size and the child's count are checked, so the test does not depend on the order in
    // which parent and child are listed.
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), child), 1);
    EXPECT_EQ(child->ChangeStamp(), stamp);

    // A listed transform that is freed leaves the list; an unwatched one is not listed.
    Transform* doomed = GameObject::Create("doomed")->GetTransform();
    doomed->Watch();
    doomed->SetPosition(Vector3::one);
    parent->Unwatch();
    parent->SetPosition(Vector3::zero);
    child->SetPosition(Vector3::zero);
    // Destroyed while still on the list: if its entry stayed, the next call would hand out a
    // pointer to a freed transform.
    Object::DestroyImmediate(doomed->GetGameObject());
    Transform::TakeWatchedChanges(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{child});
}

TEST_F(TransformTest, AWorldPoseReadAgainFollowsEveryChangeUpTheChain) {
    child->SetParent(parent);
    Transform* grandchild = GameObject::Create("grandchild")->GetTransform();
    grandchild->SetParent(child);
    grandchild->SetLocalPosition(Vector3(1, 2, 3));
    Transform* stranger = GameObject::Create("stranger")->GetTransform();
    stranger->SetPosition(Vector3(-5, 1, 0));

    // The world matrix as the chain's local poses make it, with nothing kept between reads.
    auto composed = [](const Transform* t) {
        Matrix4x4 m = Matrix4x4::identity;
        // Walks from the transform up to the root and multiplies each parent on the left, so the
        // result is root * middle * own and the own local pose applies first.
        for (; t; t = t->GetParent())
            m = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * m;
        return m;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up in this order. Moving the old root, for instance, tests a transform off
    // the chain only because the middle has just been given another parent.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"the root moves", [&] { parent->SetLocalPosition(Vector3(4, 0, -2)); }},
        {"the root turns", [&] { parent->SetLocalRotation(Quaternion::Euler(10, 20, 30)); }},
        {"the root scales", [&] { parent->SetLocalScale(Vector3(1, 3, 1)); }},
        {"the middle moves", [&] { child->SetLocalPosition(Vector3(0, 7, 0)); }},
        {"the transform itself turns", [&] { grandchild->SetLocalRotation(Quaternion::Euler(0, 45, 0)); }},
        {"the middle gets another parent", [&] { child->SetParent(stranger, false); }},
        {"the old root moves, off the chain now", [&] { parent->SetLocalPosition(Vector3(100, 0, 0)); }},
        {"the new root moves", [&] { stranger->SetLocalPosition(Vector3(0, -3, 8)); }},
        {"the middle becomes a root", [&] { child->SetParent(nullptr, false); }},
    };
    for (const Change& change : changes) {
        (void)grandchild->LocalToWorldMatrix(); // read before the change, so a kept matrix exists
        change.apply();
        const Matrix4x4 expected = composed(grandchild);
        // If a kept matrix were not renewed after a change anywhere up the chain, this read would
        // still give the matrix from before it.
        const Matrix4x4 read = grandchild->LocalToWorldMatrix();
        for (int c = 0; c < 4; ++c) {
            const Vector4 r = read.GetColumn(c), e = expected.GetColumn(c);
            EXPECT_NEAR(r.x, e.x, 1e-4f) << change.what << ", column " << c;
            EXPECT_NEAR(r.y, e.y, 1e-4f) << change.what << ", column " << c;
            EXPECT_NEAR(r.z, e.z, 1e-4f) << change.what << ", column " << c;
            EXPECT_NEAR(r.w, e.w, 1e-4f) << change.what << ", column " << c;
        }
        // Sending the origin through the matrix gives its translation, which must agree with the
        // position read separately.
        EXPECT_TRUE(Near(grandchild->Position(), expected.MultiplyPoint3x4(Vector3::zero))) << change.what;
    }
}
