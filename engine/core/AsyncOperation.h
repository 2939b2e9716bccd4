#pragma once
// Anything a step routine can wait on that finishes by itself later: a web
// request, a scene load. Polled from the main thread only.

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// True once the operation has finished, successfully or not.
    virtual bool IsDone() const = 0;
    /// 0..1; 1 when done.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

} // namespace engine
