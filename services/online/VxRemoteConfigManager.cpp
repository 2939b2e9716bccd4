#include "services/online/VxRemoteConfigManager.h"

namespace VxPlugin {

engine::Event<>& VxRemoteConfigManager::OnInitComplete() {
    static engine::Event<> event;
    return event;
}

void VxRemoteConfigManager::SetDefaults(const std::map<std::string, ParameterValue>&) {}
void VxRemoteConfigManager::FetchComplete(const std::shared_ptr<engine::AsyncOperation>&) {}
void VxRemoteConfigManager::LogParameters() {}

void VxRemoteConfigManager::InitBackendInit() {}
void VxRemoteConfigManager::FinalizeBackendInit() {}
void VxRemoteConfigManager::InitFetching() {}
void VxRemoteConfigManager::UpdateFetching() {}
void VxRemoteConfigManager::FinalizeFetching() {}
void VxRemoteConfigManager::FinalizeComplete() {}
void VxRemoteConfigManager::InitError() {}

// The time-out transitions of backendinit, complete and error move the state machine, which
// this service does not hold yet; until then they do nothing.
void VxRemoteConfigManager::UpdateBackendInit() {}
void VxRemoteConfigManager::UpdateComplete() {}
void VxRemoteConfigManager::UpdateError() {}

void VxRemoteConfigManager::InitComplete() { OnInitComplete().Raise(); }

void VxRemoteConfigManager::DebugLog(const std::string&) {}

void VxRemoteConfigManager::ResetForTesting() { OnInitComplete().Clear(); }

} // namespace VxPlugin
