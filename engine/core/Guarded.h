#pragma once
// Runs an engine callback so that an exception never escapes into the frame loop: it is
// logged against the callback's object and the caller goes on.

#include "engine/core/Log.h"

#include <exception>

namespace engine {

template <class F>
void Guarded(const Object* context, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e, context);
    } catch (...) {
        Log::Error("Unknown exception in an engine callback.", context);
    }
}

} // namespace engine
