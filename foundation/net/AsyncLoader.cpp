#include "foundation/net/AsyncLoader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

void AsyncLoader::Awake() { s_instance = this; }

engine::Routine AsyncLoader::LoadAsset(std::shared_ptr<engine::WebRequest> www, AsyncTaskCallBack callback) {
    // The routine may start later than it is made; a handle notices a loader gone meanwhile.
    return Load(engine::Handle<AsyncLoader>(this), std::move(www), std::move(callback));
}

engine::Routine AsyncLoader::Load(engine::Handle<AsyncLoader> loader, std::shared_ptr<engine::WebRequest> www,
                                  AsyncTaskCallBack callback) {
    AsyncLoader* self = loader.Get();
    if (!self) co_return;
    if (!www) {
        engine::Log::Warning("AsyncLoader.LoadAsset: no download was given; nothing is loaded.", self);
        co_return;
    }
    engine::Log::Info("Loading from: " + www->Url(), self);
    auto task = std::make_shared<AsyncTask>(static_cast<int>(self->taskList.size()), std::move(www),
                                            std::move(callback), self);
    self->taskList.push_back(task);
    const engine::Coroutine running = self->StartCoroutine(task->StartTask());
    if (!running.IsValid()) {
        self->JobDone(task); // an inactive loader cannot wait (logged by StartCoroutine)
        co_return;
    }
    // The loader may be gone when the wait ends, so nothing of it is touched afterwards.
    co_await running;
}

void AsyncLoader::JobDone(const std::shared_ptr<AsyncTask>& task) { std::erase(taskList, task); }
