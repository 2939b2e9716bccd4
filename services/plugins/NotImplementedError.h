#pragma once
// Raised by platform-service operations that have no stand-in on this platform and must not
// pass silently (the caller is expected to test IsImplemented first).

#include <stdexcept>

namespace VxPlugin {

class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

} // namespace VxPlugin
