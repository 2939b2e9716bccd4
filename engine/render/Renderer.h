#pragma once
// Base of everything that draws: the materials it draws with, its world-space bounds, and
// whether any camera saw it in the last rendered frame. When that changes, every
// MonoBehaviour on its object (disabled ones included) gets OnBecameVisible or
// OnBecameInvisible in the render step of the frame.
//
// Materials: the shared materials are assets that other renderers may use too. The first
// access to GetMaterial() / GetMaterials() gives the renderer its own copy of a slot's
// material ("<name> (Instance)"), which then replaces the shared one in that slot; changes to
// the copy affect only this renderer. Assigning a shared material to the slot ends the copy's
// use (the next access makes a new copy). Copies belong to the renderer and are freed with it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/data/Material.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
    ENGINE_CLASS(Renderer, Behaviour)
public:
    ~Renderer() override;
    static void Describe(ClassBuilder<Renderer>& c);

    // ---- Materials ----
    /// The material of the first slot; nullptr when there is none.
    Material* SharedMaterial() const;
    /// Sets the first slot (adding it when the renderer has no slot).
    void SetSharedMaterial(Material* material);
    /// One entry per slot; entries may be nullptr.
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    int MaterialCount() const { return static_cast<int>(m_sharedMaterials.size()); }
    /// This renderer's own copy of the first slot's material, made on first access; nullptr
    /// when the slot is empty.
    Material* GetMaterial();
    /// The same as SetSharedMaterial.
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    /// Own copies of every slot's material.
    std::vector<Material*> GetMaterials();
    /// Takes ownership of a material made in code (one that several renderers may share) and
    /// frees it with this renderer; returns it. Does not assign it to a slot.
    Material* AdoptMaterial(std::unique_ptr<Material> material);
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }

    // ---- Visibility ----
    /// World-space box around what it draws; a box of size zero at its object's position
    /// when it has nothing to draw.
    Bounds GetBounds() const;
    /// True when it has something to draw (a mesh, points...).
    bool HasBounds() const;
    /// Seen by at least one camera in the last rendered frame. A frame whose back-end asks
    /// for no views culls only watched renderers: those on objects with a MonoBehaviour that
    /// takes visibility notices, and those asked this once before. The first ask of one that
    /// was not culled culls it then, against the scene as it stands.
    bool IsVisible() const;

protected:
    Renderer();
    /// World-space bounds of what it draws; false when there is nothing to draw.
    virtual bool ComputeBounds(Bounds& bounds) const = 0;
    /// Once a frame in the render step, before culling; `gameSeconds` is the frame's game time.
    /// Called only on renderers that asked for it with AdvanceEachFrame.
    virtual void Advance(float /*gameSeconds*/) {}
    /// For the constructor of a renderer that overrides Advance: the render step then calls it.
    void AdvanceEachFrame();
    /// The world-space box around a local-space box moved by `localToWorld`.
    static Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

private:
    friend class RenderSystem;
    Material* InstanceOf(std::size_t slot);

    std::vector<Handle<Material>> m_sharedMaterials;
    std::vector<Handle<Material>> m_instances; // per slot: the own copy in use, else none
    std::vector<Handle<Material>> m_owned;     // every copy made, freed with the renderer
    /// Culled even in a frame that draws nothing (see IsVisible). Inline: the render step
    /// asks every renderer each frame.
    bool IsWatched() const {
        if (m_visibilityAsked) return true;
        const GameObject* go = GetGameObject();
        if (!go) return false;
        // Components are only ever appended, so an added one shows as a new last component
        // (ids are never given twice), a removed one as a smaller count.
        const auto& components = go->Components();
        if (m_receiversResolved && m_receiversCount == components.size() &&
            m_receiversLastId == components.back()->GetInstanceID())
            return m_hasReceivers;
        return FindReceivers();
    }
    /// Looks at the object's behaviours again and keeps what it found with its key.
    bool FindReceivers() const;

    mutable bool m_isVisible = false; // mutable: IsVisible may cull a renderer that was not culled
    bool m_advances = false;
    mutable bool m_visibilityAsked = false;
    /// The render step (RenderSystem::FrameCount() then) whose culling m_isVisible holds.
    mutable std::int64_t m_visibilityFrame = -1;
    // Whether a MonoBehaviour on the object takes visibility notices, looked at again only
    // when the object's components changed (as MeshRenderer finds its sources).
    mutable std::int64_t m_receiversLastId = -1;
    mutable std::size_t m_receiversCount = 0;
    mutable bool m_receiversResolved = false;
    mutable bool m_hasReceivers = false;
};

} // namespace engine
