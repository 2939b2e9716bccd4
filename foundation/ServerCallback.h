#pragma once
// What a web request job calls with its answer: a copy of the job's response record, on the
// main thread, once, in the frame the answer (or the request's error) arrived.

#include <functional>

struct sServerResponse;

using ServerCallback = std::function<void(sServerResponse)>;
