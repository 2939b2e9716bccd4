/*
 * Sets a flag in the base Awake and tests it later, which exposes a subclass whose Awake never
 * called the base.
 */
#include "services/plugins/VxPluginBase.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace VxPlugin {

void VxPluginBase::Awake() {
    ValidateDependencies();
}

void VxPluginBase::EmptyMethod() {
    engine::Log::Info("This functionality is not supported by this platform.");
}

void VxPluginBase::CheckValidateDependencies() const {
    if (m_hasValidatedDependencies) return;
    // Logged before the throw because the exception text does not name the service.
    engine::Log::Error(GetName() + " not initialized properly.", this);
    throw std::runtime_error(
        "Plugin did not validate dependencies. Possible because Awake has been overloaded by child class.");
}

} // namespace VxPlugin
