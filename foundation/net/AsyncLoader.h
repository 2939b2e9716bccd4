#pragma once
// A scene component that waits for web downloads over the frames and hands each finished
// download to a callback. The caller starts the download (engine::WebRequest::Get) and
// passes it in; the loader keeps a task for it in its list while it runs. Each task leaves
// the list of the loader it was started on; destroying that loader (or its object) stops
// its waits, and then neither the callback runs nor the task leaves the list.

#include "foundation/net/AsyncTask.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <memory>
#include <vector>

class AsyncLoader : public engine::MonoBehaviour {
    ENGINE_CLASS(AsyncLoader, engine::MonoBehaviour)
public:
    /// The loader created last, or nullptr once it is gone.
    static AsyncLoader* INSTANCE() { return s_instance.Get(); }

    /// Becomes INSTANCE, replacing any earlier loader (which keeps working).
    void Awake() override;

    /// Logs "Loading from: " + the address, lists a task for the download and waits until it
    /// has ended. Run the routine on any component (StartCoroutine); the wait itself runs on
    /// this loader. The callback gets the download on success and on failure (read its
    /// Error()). No download is a logged warning and nothing else.
    engine::Routine LoadAsset(std::shared_ptr<engine::WebRequest> www, AsyncTaskCallBack callback = {});

    /// Removes the task from this loader's list; nothing happens when it is not there.
    void JobDone(const std::shared_ptr<AsyncTask>& task);

    /// The running tasks, in start order.
    const std::vector<std::shared_ptr<AsyncTask>>& TaskList() const { return taskList; }

private:
    static engine::Routine Load(engine::Handle<AsyncLoader> loader, std::shared_ptr<engine::WebRequest> www,
                                AsyncTaskCallBack callback);

    static inline engine::Handle<AsyncLoader> s_instance;

    std::vector<std::shared_ptr<AsyncTask>> taskList;
};
