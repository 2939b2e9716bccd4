/*
 * Keeps a renderer's material slots, its world bounds and its visibility answer, working with
 * RenderSystem, where it registers on construction and unregisters on destruction. Material reads
 * through InstanceOf swap a slot's shared material for a private copy, while the shared setters
 * drop that link again. Subclasses supply ComputeBounds, on which the bounds queries rest.
 * Visibility is cached per culling frame and worked out on demand when the last culling skipped
 * this renderer.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <array>
#include <typeinfo>

namespace engine {

Renderer::Renderer() {
    RenderSystem& system = RenderSystem::Get();
    // Not seen by the frames before it existed.
    m_visibilityFrame = system.LastCullingFrame();
    system.Add(this);
}

bool Renderer::IsVisible() const {
    RenderSystem& system = RenderSystem::Get();
    if (m_visibilityFrame != system.LastCullingFrame()) {
        // Marks the renderer as watched, so IsWatched returns true from now on and later culling
        // need not leave the answer to this fallback.
        m_visibilityAsked = true;
        m_isVisible = system.SeenByAnyCamera(*this);
        m_visibilityFrame = system.LastCullingFrame();
    }
    return m_isVisible;
}

// Needs a game object with at least one component; IsWatched tests for the object before calling.
// One receiver is enough, so the scan stops at the first.
bool Renderer::FindReceivers() const {
    const auto& components = GetGameObject()->Components();
    m_hasReceivers = false;
    for (const auto& component : components) {
        const auto* b = dynamic_cast<const MonoBehaviour*>(component.get());
        if (!b) continue;
        // A class without a registration of its own answers with its base's info: it may
        // override the notices unseen.
        const ClassInfo& info = b->GetClass();
        if (typeid(*b) != info.Type() || (info.Traits() & MonoBehaviour::kVisibilityNotices)) {
            m_hasReceivers = true;
            break;
        }
    }
    // The last id and the count form the key that IsWatched compares. Both are needed: removing
    // one component and adding another leaves the count unchanged but alters the last id.
    m_receiversLastId = components.back()->GetInstanceID();
    m_receiversCount = components.size();
    m_receiversResolved = true;
    return m_hasReceivers;
}

void Renderer::AdvanceEachFrame() {
    // Repeated calls must not enter the renderer in the advancing list twice.
    if (m_advances) return;
    m_advances = true;
    RenderSystem::Get().AddAdvancing(this);
}

Renderer::~Renderer() {
    RenderSystem::Get().Remove(this);
    // Handles let this skip a copy that something else has already destroyed.
    for (const Handle<Material>& copy : m_owned)
        if (Material* live = copy.Get()) Object::DestroyImmediate(live);
}

void Renderer::Describe(ClassBuilder<Renderer>& c) { c.Field("sharedMaterials", &Renderer::m_sharedMaterials); }

Material* Renderer::SharedMaterial() const {
    return m_sharedMaterials.empty() ? nullptr : m_sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (m_sharedMaterials.empty()) m_sharedMaterials.emplace_back();
    m_sharedMaterials.front() = material;
    // Forgets the copy even if the same material is assigned back, so the next GetMaterial copies
    // again. The old copy stays in m_owned until the destructor.
    if (!m_instances.empty()) m_instances.front() = nullptr;
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(m_sharedMaterials.size());
    for (const Handle<Material>& m : m_sharedMaterials) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    m_sharedMaterials.assign(materials.begin(), materials.end());
    m_instances.clear();
}

Material* Renderer::InstanceOf(std::size_t slot) {
    Material* shared = m_sharedMaterials[slot].Get();
    if (!shared) return nullptr;
    if (m_instances.size() < m_sharedMaterials.size()) m_instances.resize(m_sharedMaterials.size());
    // The slot may have been refilled through a field write (instantiation, scene files),
    // so the copy counts only while it is still the slot's material.
    if (m_instances[slot].Get() == shared) return shared;
    // With "Wood" in the slot, the first call stores "Wood (Instance)" in both lists, and a second
    // call finds them equal and returns it without copying.
    auto* copy = new Material(*shared);
    copy->SetName(shared->GetName() + " (Instance)");
    m_owned.emplace_back(copy);
    m_instances[slot] = copy;
    m_sharedMaterials[slot] = copy;
    return copy;
}

Material* Renderer::GetMaterial() { return m_sharedMaterials.empty() ? nullptr : InstanceOf(0); }

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    out.reserve(m_sharedMaterials.size());
    for (std::size_t i = 0; i < m_sharedMaterials.size(); ++i) out.push_back(InstanceOf(i));
    return out;
}

Material* Renderer::AdoptMaterial(std::unique_ptr<Material> material) {
    Material* adopted = material.release();
    if (adopted) m_owned.emplace_back(adopted);
    return adopted;
}

bool Renderer::HasBounds() const {
    Bounds ignored;
    return ComputeBounds(ignored);
}

Bounds Renderer::GetBounds() const {
    Bounds bounds;
    if (ComputeBounds(bounds)) return bounds;
    return Bounds(GetTransform()->Position(), Vector3::zero);
}

// Transforms all eight corners because a rotation can make any of them the extreme one; moving
// only min and max would give too small a box.
Bounds Renderer::TransformBounds(const Matrix4x4& localToWorld, const Bounds& local) {
    const Vector3 min = local.Min();
    const Vector3 max = local.Max();
    Bounds out(localToWorld.MultiplyPoint3x4(min), Vector3::zero);
    // Corner 0 is min, which already seeds the box. The bits pick max per axis: corner 5 (binary
    // 101) is max.x, min.y, max.z.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        out.Encapsulate(localToWorld.MultiplyPoint3x4(p));
    }
    return out;
}

} // namespace engine
