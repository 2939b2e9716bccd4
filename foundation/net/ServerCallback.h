#pragma once
// What a web request job calls with its answer: a copy of the job's response record, on the
// main thread, once, in the first frame after the request was sent in which the answer (or the
// request's error) is complete; never inside the call that sent it.

#include <functional>

struct sServerResponse;

using ServerCallback = std::function<void(sServerResponse)>;
