#pragma once
// Remote configuration: server-side parameters fetched by name through a back-end, with a
// five-state fetch cycle (idle, backend init, fetching, complete, error). Abstract: a
// back-end supplies the value getters and the idle state's actions.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "services/plugins/VxPluginBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace VxPlugin {

class VxRemoteConfigManager : public VxPluginBase {
    ENGINE_CLASS(VxRemoteConfigManager, VxPluginBase)
public:
    // Time-outs in real seconds spent in a state.
    static constexpr float DONT_TIMEOUT = -1.0f;
    /// backendinit moves on to fetching after this long.
    static constexpr float FETCH_DELAY = 0.2f;
    /// complete fetches again this long after a fetch finished.
    static constexpr float COMPLETE_REFETCH_TIMEOUT = 5.0f;
    /// error fetches again after this long.
    static constexpr float ERROR_REFETCH_TIMEOUT = 15.0f;
    /// Parameter name of the list of active ad mediators.
    static constexpr const char* ACTIVE_MEDIATORS = "active_mediators";

    enum class eState { idle = 0, backendinit = 1, fetching = 2, complete = 3, error = 4 };

    /// A default parameter value: text, 64-bit integer, double or bool.
    using ParameterValue = std::variant<std::string, std::int64_t, double, bool>;

    /// Raised on entering the complete state.
    static engine::Event<>& OnInitComplete();

    /// A fetch has finished.
    bool IsFetchComplete() const { return m_isFetchComplete; }
    void SetIsFetchComplete(bool value) { m_isFetchComplete = value; }

    // ---- Values (every call asks the back-end) ----
    virtual std::string GetActiveMediator() = 0;
    virtual std::int64_t GetParameterValueLong(const std::string& aParameter) = 0;
    virtual double GetParameterValueDouble(const std::string& aParameter) = 0;
    virtual bool GetParameterValueBool(const std::string& aParameter) = 0;
    virtual std::string GetParameterValue(const std::string& aParameter) = 0;
    virtual void SetDefaults(const std::map<std::string, ParameterValue>& aDefaults);
    virtual void FetchComplete(const std::shared_ptr<engine::AsyncOperation>& fetchTask);
    virtual void LogParameters();

    // ---- State actions: on enter (Init), each frame (Update), on leave (Finalize) ----
    virtual void InitIdle() = 0;
    virtual void UpdateIdle() = 0;
    virtual void InitBackendInit();
    virtual void UpdateBackendInit();
    virtual void FinalizeBackendInit();
    virtual void InitFetching();
    virtual void UpdateFetching();
    virtual void FinalizeFetching();
    /// Raises OnInitComplete.
    virtual void InitComplete();
    virtual void UpdateComplete();
    virtual void FinalizeComplete();
    virtual void InitError();
    virtual void UpdateError();

    void DebugLog(const std::string& aLog);

    /// Removes every listener of OnInitComplete.
    static void ResetForTesting();

protected:
    bool m_isFetchComplete = false;
    /// The fetch in flight; set by a back-end that fetches.
    std::shared_ptr<engine::AsyncOperation> m_fetchTask;
};

} // namespace VxPlugin
