#pragma once
// One download waited for by an AsyncLoader: a step routine on the loader that waits until
// the download is done, calls the callback with it (on success and on failure alike; the
// download's Error() tells them apart) and then takes the task off its loader's list.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <functional>
#include <memory>

class AsyncLoader;

/// Gets the finished download (shared with the caller).
using AsyncTaskCallBack = std::function<void(std::shared_ptr<engine::WebRequest>)>;

class AsyncTask : public std::enable_shared_from_this<AsyncTask> {
public:
    /// The id is not kept. `owner` is the loader whose list holds the task; the task leaves
    /// that list when it ends (none: no list to leave). The callback may be empty.
    AsyncTask(int taskId, std::shared_ptr<engine::WebRequest> www, AsyncTaskCallBack callBack,
              AsyncLoader* owner = nullptr);

    /// True once the download finished without error and the callback ran; false before, and
    /// for good after a failed download.
    bool IsDone() const { return isDone; }
    /// The download waited for.
    const std::shared_ptr<engine::WebRequest>& LoadedData() const { return www; }

    /// The task's step routine; run it on the owner loader (the routine stops with it). The
    /// task must be owned by a std::shared_ptr; otherwise an error is logged and the routine
    /// is empty.
    engine::Routine StartTask();

private:
    static engine::Routine Run(std::shared_ptr<AsyncTask> task);

    bool isDone = false;
    std::shared_ptr<engine::WebRequest> www;
    AsyncTaskCallBack callBack;
    engine::Handle<AsyncLoader> m_owner;
};
