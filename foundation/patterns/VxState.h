#pragma once
// One state of a VxStateMachine: the actions run on entering it, on every update while it
// is current, and on leaving it. Any of the three may be empty.

#include <functional>

namespace VxPlugin::VxPattern {

class VxState {
public:
    using Action = std::function<void()>;

    explicit VxState(Action initMethod = nullptr, Action updateMethod = nullptr,
                     Action finalizeMethod = nullptr)
        : InitMethod(std::move(initMethod)),
          UpdateMethod(std::move(updateMethod)),
          FinalizeMethod(std::move(finalizeMethod)) {}

    /// Run by SetState when the machine enters this state.
    const Action InitMethod;
    /// Run by every UpdateState while this state is current.
    const Action UpdateMethod;
    /// Run by SetState when the machine leaves this state (also when it re-enters it).
    const Action FinalizeMethod;
};

} // namespace VxPlugin::VxPattern
