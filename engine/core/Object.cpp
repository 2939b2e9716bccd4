/*
 * Gives each object its identity in a slot table and deep-copies game object trees. Construction
 * takes a slot, destruction releases it and advances its generation, and Resolve compares
 * generations to tell a live object from a freed one. Destroy requests are passed on to Runtime.
 * Instantiate works in passes: it builds the copies while recording source-to-copy pairs, copies
 * the fields and redirects their references through those pairs, places the root, and only then
 * restores the active flags and runs callbacks. The slot table has no lock of its own.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <unordered_map>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slots are never shrunk; a freed slot's generation moves on so old handles miss.
struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never handed out
    std::vector<std::uint32_t> freeSlots;
    std::int64_t nextInstanceId = 1;
};

SlotTable& Slots() {
    static SlotTable table;
    return table;
}

std::string ContextName(const Object* o) { return o->GetName(); }

// Runs during static initialisation, so log messages can name their context object without a setup
// call. The variable exists only to trigger it.
[[maybe_unused]] const bool s_contextNamerInstalled = [] {
    Log::SetContextNamer(&ContextName);
    return true;
}();

} // namespace

Object::Object() {
    SlotTable& t = Slots();
    m_instanceId = t.nextInstanceId++;
    // Reuses the most recently freed slot first, so the table grows only to the highest number of
    // objects alive at once.
    if (!t.freeSlots.empty()) {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        m_slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[m_slot].object = this;
    // Read after the slot is chosen: a reused slot already carries the generation its last owner's
    // destructor moved it to.
    m_generation = t.slots[m_slot].generation;
}

Object::~Object() {
    SlotTable& t = Slots();
    Slot& s = t.slots[m_slot];
    s.object = nullptr;
    // If an object in slot 5 had generation 1, the slot moves to 2: a handle holding (5, 1) now
    // misses, and the next owner of the slot gets (5, 2).
    if (++s.generation == 0) s.generation = 1; // 0 is reserved for "never set"
    t.freeSlots.push_back(m_slot);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Slots();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    // For a slot that is free, even a matching generation gives nullptr, because the destructor
    // cleared the pointer.
    return s.generation == generation ? s.object : nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Runtime::Get().ScheduleDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    Runtime::Get().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = ClassCast<GameObject>(object);
    // A component stands for the game object it sits on; other objects, such as assets, end in the
    // warning below.
    if (!go)
        if (auto* c = ClassCast<Component>(object)) go = c->GetGameObject();
    if (!go) {
        Log::Warning("DontDestroyOnLoad needs a game object or a component.");
        return;
    }
    Runtime::Get().MarkDontDestroyOnLoad(go);
}

// ---- Instantiate --------------------------------------------------------------------------

namespace {

using RemapTable = std::unordered_map<const Object*, Object*>;

// Redirects references held in one field value from source objects to their copies, descending
// into lists and records. The value must already have been copied, since it is changed in place.
void RemapField(const FieldType& type, void* value, const RemapTable& remap) {
    switch (type.kind) {
    case FieldKind::ObjectRef: {
        Object* target = type.getRef(value);
        // A target outside the copied tree has no entry and stays as it is, so the copy shares it
        // with the original.
        if (auto it = remap.find(target); target && it != remap.end()) type.setRef(value, it->second);
        break;
    }
    case FieldKind::List: {
        const FieldType* element = type.element();
        // Lists of plain values cannot hold references, so their elements are not visited.
        if (element->kind != FieldKind::ObjectRef && element->kind != FieldKind::List &&
            element->kind != FieldKind::Record)
            break;
        for (std::size_t i = 0, n = type.size(value); i < n; ++i) RemapField(*element, type.at(value, i), remap);
        break;
    }
    case FieldKind::Record: {
        Reflected* record = type.asRecord(value);
        for (const FieldInfo* f : record->GetClass().Fields()) RemapField(*f->type, f->Address(*record), remap);
        break;
    }
    default: break;
    }
}

// Remembers a component pair whose fields are still to be copied; this waits until the whole tree
// exists, because a field may refer to an object cloned later.
struct CloneJob {
    const Component* source;
    Component* copy;
};

// Clones one node, then its children recursively, filling remap and jobs. Field values are not
// copied here, and no component callbacks run.
GameObject* CloneTree(const GameObject* src, Transform* parent, RemapTable& remap, std::vector<CloneJob>& jobs) {
    GameObject* copy = GameObject::Create(src->GetName());
    copy->SetTag(src->GetTag());
    copy->SetLayer(src->GetLayer());
    Transform* st = src->GetTransform();
    Transform* ct = copy->GetTransform();
    // Inactive while building: callbacks run once the whole tree exists.
    copy->SetActiveSelfSilently(false);
    // Parented without keeping the world pose, since the local values are copied from the source
    // right after.
    if (parent) ct->SetParent(parent, false);
    ct->SetLocalPosition(st->LocalPosition());
    ct->SetLocalRotation(st->LocalRotation());
    ct->SetLocalScale(st->LocalScale());
    remap[src] = copy;
    remap[st] = ct;
    for (const auto& c : src->Components()) {
        // The new object already has its own transform, which was mapped above; creating another
        // from the class info would duplicate it.
        if (c.get() == st) continue;
        const ClassInfo& info = c->GetClass();
        std::unique_ptr<Reflected> made = info.Create();
        auto* component = ClassCast<Component>(made.get());
        if (!component) {
            Log::Error("Instantiate: component type \"" + info.Name() + "\" cannot be created; skipped.", src);
            continue;
        }
        // Ownership passes from the Reflected pointer to the Component pointer handed to
        // AttachComponent; without the release both would delete the object.
        made.release();
        if (auto* b = ClassCast<Behaviour>(component)) b->SetEnabled(static_cast<const Behaviour*>(c.get())->IsEnabled());
        copy->AttachComponent(std::unique_ptr<Component>(component), false);
        remap[c.get()] = component;
        jobs.push_back({c.get(), component});
    }
    for (Transform* child : st->Children()) CloneTree(child->GetGameObject(), ct, remap, jobs);
    return copy;
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

GameObject* InstantiateTree(const GameObject* original, Transform* parent, bool worldSpace, const Pose* pose) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is none.");
        return nullptr;
    }
    RemapTable remap;
    std::vector<CloneJob> jobs;
    // Cloned without the requested parent, which is attached later. If that parent lies inside the
    // original tree, attaching first would make the copy one of the children still being walked.
    GameObject* root = CloneTree(original, nullptr, remap, jobs);
    // Only the root is renamed: "Enemy" becomes "Enemy(Clone)" while its children keep their
    // names.
    root->SetName(original->GetName() + "(Clone)");
    for (const CloneJob& job : jobs) {
        for (const FieldInfo* f : job.source->GetClass().Fields()) {
            // Copy first, then remap: the copied value still points at source objects, and those
            // pointers are the keys RemapField looks up.
            f->type->copy(f->Address(*job.copy), f->Address(*job.source));
            RemapField(*f->type, f->Address(*job.copy), remap);
        }
    }
    Transform* rt = root->GetTransform();
    const Transform* ot = original->GetTransform();
    if (parent) rt->SetParent(parent, false);
    // An explicit pose wins over worldSpace. With neither, the root keeps the local values taken
    // from the original.
    if (pose) {
        rt->SetPositionAndRotation(pose->position, pose->rotation);
    } else if (parent && worldSpace) {
        rt->SetPositionAndRotation(ot->Position(), ot->Rotation());
        rt->SetLocalScale(ot->LossyScale());
    }
    // Every copy was held inactive while it was built; restore the flags, then run the
    // creation and enable callbacks once the whole tree and its references exist.
    for (const auto& [src, dst] : remap)
        if (auto* srcGo = ClassCast<const GameObject>(src))
            static_cast<GameObject*>(dst)->SetActiveSelfSilently(srcGo->ActiveSelf());
    // Needs the restored own flags and the final parent, since both decide whether each copy is
    // active; ActivateSubtree follows once these flags are settled.
    root->RefreshActiveInHierarchy();
    Runtime::Get().ActivateSubtree(root);
    return root;
}

} // namespace

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return InstantiateTree(original, parent, instantiateInWorldSpace, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    const Pose pose{position, rotation};
    // The pose lives on this stack frame, which is enough because InstantiateTree uses it only
    // during the call.
    return InstantiateTree(original, parent, true, &pose);
}

} // namespace engine
