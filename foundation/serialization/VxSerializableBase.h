#pragma once
// Common base of the records that convert themselves to and from text, and the one way
// their failed conversions are reported in the log.
//
// The failure report (DumpException) is a block of error entries, one line each:
//   --------- Outer Exception Data ---------
//   Message: <what()>
//   Exception Type: <full class name, "VxPlugin.VxSerializationException">
//   Source: <raising class>        (empty for exceptions that do not name it)
//   StrackTrace: <raising frame>   (empty likewise)
//   TargetSite: <raising operation> (empty likewise)
// and, when the exception carries a cause (std::nested_exception), the line
// "--------- Inner Exception Data ---------" with the same five lines for the cause.
// Deeper causes are not reported.

#include "engine/core/Reflection.h"

#include <exception>

namespace VxPlugin {

class VxSerializableBase : public engine::Reflected {
    ENGINE_CLASS(VxSerializableBase, engine::Reflected)
public:
    /// Writes the failure report above as error entries.
    static void DumpException(const std::exception& ex);
    /// Writes the five detail lines of one exception as error entries.
    static void WriteExceptionInfo(const std::exception& ex);

protected:
    VxSerializableBase() = default;
};

} // namespace VxPlugin
