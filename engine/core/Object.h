#pragma once
// Base of every engine object (game objects, components, loaded assets).
// Each live object owns a slot in a process-wide table; handles name the slot
// and its generation, so a handle to a destroyed object reads as none.

#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

class Object : public Reflected {
    ENGINE_CLASS(Object, Reflected)
public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A component answers with its game object's name.
    virtual const std::string& GetName() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    /// Unique for the life of the process; never reused.
    std::int64_t GetInstanceID() const { return m_instanceId; }

    std::uint32_t SlotIndex() const { return m_slot; }
    /// The generation of this object's slot, fixed for the object's life.
    std::uint32_t SlotGeneration() const { return m_generation; }

    /// True from Destroy() until the object is actually freed at the end of the frame.
    bool IsDestroyPending() const { return m_destroyPending; }

    /// Destroys a game object (with its children) or removes a component at the end of
    /// the frame, or `delaySeconds` of game time later. Transforms cannot be destroyed.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    /// Same, at once; callbacks (disable, destroy) run inside the call.
    static void DestroyImmediate(Object* object);
    /// Keeps the root of this object's tree across scene loads.
    static void DontDestroyOnLoad(Object* object);

    /// Deep copy of a game object tree (or of the tree that holds a component) with its
    /// components and their registered fields; references inside the tree point to the copy.
    /// The copy's creation and enable callbacks run inside the call.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);

    /// Internal: resolves a slot to its live object, or nullptr.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

protected:
    friend class Runtime;
    bool m_destroyPending = false;

private:
    std::string m_name;
    std::int64_t m_instanceId;
    std::uint32_t m_slot;
    std::uint32_t m_generation; // a copy of the slot's, so handles are made without the table
};

} // namespace engine
