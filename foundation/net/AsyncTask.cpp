/*
 * Runs one download wait as a coroutine. StartTask only checks ownership and hands a shared
 * pointer to Run, which does the waiting, the reporting and the sign-off at the loader.
 */
#include "foundation/net/AsyncTask.h"

#include "foundation/net/AsyncLoader.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

#include <utility>

AsyncTask::AsyncTask(int /*taskId*/, std::shared_ptr<engine::WebRequest> www, AsyncTaskCallBack callBack,
                     AsyncLoader* owner)
    : www(std::move(www)), callBack(std::move(callBack)), m_owner(owner) {}

engine::Routine AsyncTask::StartTask() {
    std::shared_ptr<AsyncTask> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("AsyncTask.StartTask: the task is not owned by a shared pointer; it does not run.");
        return {};
    }
    return Run(std::move(self));
}

// Taking the shared pointer by value keeps the task alive in the coroutine, even after JobDone has
// erased it from the list.
engine::Routine AsyncTask::Run(std::shared_ptr<AsyncTask> task) {
    if (task->www) co_await task->www;
    AsyncLoader* owner = task->m_owner.Get();
    const std::string error = task->www ? task->www->Error() : std::string("no download");
    if (!error.empty()) {
        engine::Log::Info("Error Loading data: " + error, owner);
    } else {
        engine::Log::Info("Loading Done!", owner);
        task->isDone = true;
    }
    // A throwing callback is logged; the task leaves its list all the same.
    if (task->callBack && task->www) engine::Guarded(owner, [&] { task->callBack(task->www); });
    // Looked up again because the callback may have destroyed the loader fetched earlier.
    if (AsyncLoader* loader = task->m_owner.Get()) loader->JobDone(task);
}
