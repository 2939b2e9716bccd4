#pragma once
// Base of every platform service held by the plug-in registry. The base class of a feature
// is a null object: it reports itself as not implemented and turns each operation into a
// logged no-op; a platform subclass overrides what the platform supports.

#include "engine/core/Component.h"

#include <vector>

namespace VxPlugin {

class VxPluginBase : public engine::MonoBehaviour {
    ENGINE_CLASS(VxPluginBase, engine::MonoBehaviour)
protected:
    VxPluginBase() = default;

public:
    /// Marks the service as created properly; a subclass that overrides it must call it.
    void Awake() override;

    /// True for a service that does real work on this platform.
    virtual bool IsImplemented() const { return false; }
    /// Service types this one relies on (informational; nothing reads it).
    virtual std::vector<const engine::ClassInfo*> GetDependencies() const { return {}; }

    /// Logs that the platform lacks the feature; base operations without work call it.
    static void EmptyMethod();

    void ValidateDependencies() { m_hasValidatedDependencies = true; }
    /// Throws when the creation hook of a subclass skipped the base hook (logged first).
    void CheckValidateDependencies() const;
    bool HasValidatedDependencies() const { return m_hasValidatedDependencies; }

protected:
    bool m_hasValidatedDependencies = false;
};

} // namespace VxPlugin
