/*
 * Turns each call into a numbered ServerJob that runs as a coroutine on the manager component.
 * Enciphered requests pass through Post, while the plain version download goes directly to Start,
 * which numbers, optionally lists and launches the job. A job that runs to its end comes back
 * through JobDone, which frees what it holds. The count and the list are static, so they belong to
 * the process and not to one component.
 */
#include "foundation/net/ServerManager.h"

#include "foundation/store/Encription.h"
#include "foundation/patterns/SingletonState.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/net/WebForm.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The manager the jobs run on, made on demand; nullptr (with a warning) once quitting.
ServerManager* Manager(const char* caller) {
    ServerManager* manager = ServerManager::Instance();
    if (!manager)
        engine::Log::Warning(std::string("ServerManager.") + caller +
                             ": the application is quitting; the request is not sent.");
    return manager;
}

} // namespace

std::shared_ptr<ServerJob> ServerManager::UpdateLeaderBoard(const std::string& data, ServerCallback callBack,
                                                            const std::string& aLeaderboardURL,
                                                            const std::string& key, const std::string& iv) {
    return Post(data, std::move(callBack), aLeaderboardURL, key, iv, true, "UpdateLeaderBoard");
}

int ServerManager::UpdateEmail(const std::string& data, ServerCallback callBack, const std::string& aEmailURL,
                               const std::string& key, const std::string& iv) {
    // A refusal also yields a job object, so reading JobId here needs no null check and gives -1.
    return Post(data, std::move(callBack), aEmailURL, key, iv, false, "UpdateEmail")->JobId();
}

int ServerManager::GetUUIDCount(const std::string& aUUID, ServerCallback aCallback,
                                const std::string& aUUIDCountURL, const std::string& key, const std::string& iv) {
    return Post(aUUID, std::move(aCallback), aUUIDCountURL, key, iv, false, "GetUUIDCount")->JobId();
}

int ServerManager::GetVersion(ServerCallback callBack, const std::string& aVersionCheckURL) {
    ServerManager* manager = Manager("GetVersion");
    if (!manager) return -1;
    const int nocache = engine::Random::Range(0, std::numeric_limits<int>::max());
    auto request = engine::WebRequest::Get(aVersionCheckURL + "?nocache=" + std::to_string(nocache));
    return Start(std::move(request), std::move(callBack), manager, true)->JobId();
}

// Both refusals come before Start, so neither uses up a number. `caller` only names the public
// method in the warnings.
std::shared_ptr<ServerJob> ServerManager::Post(const std::string& text, ServerCallback callBack,
                                               const std::string& url, const std::string& key,
                                               const std::string& iv, bool listed, const char* caller) {
    ServerManager* manager = Manager(caller);
    if (!manager) return Refused();
    const Encription::TripleDesResult cipher = Encription::SimpleTripleDes(text, key, iv);
    if (!cipher.Ok()) {
        engine::Log::Warning(std::string("ServerManager.") + caller + ": the request cipher refused its key or iv (" +
                             std::string(Encription::ErrorText(cipher.error)) + "); the request is not sent.");
        return Refused();
    }
    engine::WebForm form;
    form.AddField("data", cipher.text);
    return Start(engine::WebRequest::Post(url, form), std::move(callBack), manager, listed);
}

std::shared_ptr<ServerJob> ServerManager::Start(std::shared_ptr<engine::WebRequest> request,
                                                ServerCallback callBack, ServerManager* manager, bool listed) {
    // With the count at 5, this job gets 5 and the next one 6.
    const int id = s_jobCount++;
    auto job = std::make_shared<ServerJob>(std::move(request), std::move(callBack), id);
    // Listed before it starts, so that an inactive manager's JobDone below finds it.
    if (listed) s_jobList.push_back(job);
    // If the coroutine cannot start, the caller still gets a job with its number, but JobDone has
    // already cleared its callback.
    if (!manager->StartCoroutine(job->StartJob()).IsValid()) JobDone(job); // inactive manager (logged)
    return job;
}

std::shared_ptr<ServerJob> ServerManager::Refused() { return std::make_shared<ServerJob>(nullptr, nullptr, -1); }

// Works for unlisted jobs too: erase compares pointers and removes nothing when there is no match.
// A second call finds the request and callback already cleared.
void ServerManager::JobDone(const std::shared_ptr<ServerJob>& job) {
    if (!job) return;
    job->CleanUp();
    std::erase(s_jobList, job);
}

// Reads the registered handle without creating a manager, unlike Instance(), so a job that reports
// its end cannot bring a new one into being.
ServerManager* ServerManager::INSTANCE() {
    return VxPlugin::VxPattern::detail::SingletonState<ServerManager>::Registered().Get();
}

void ServerManager::ResetForTesting() {
    VxSingleton::ResetForTesting();
    s_jobList.clear();
}

void ServerManager::OnDestroy() {
    // A copy that stood down owns no jobs.
    if (INSTANCE() != this) return;
    // Iterates over a copy, so a change to s_jobList during CleanUp cannot invalidate the loop.
    for (const std::shared_ptr<ServerJob>& job : std::vector<std::shared_ptr<ServerJob>>(s_jobList)) job->CleanUp();
    s_jobList.clear();
}
