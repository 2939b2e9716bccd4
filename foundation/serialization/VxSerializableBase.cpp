/*
 * Writes a failed conversion to the log as a block of error entries. DumpException logs the
 * exception it is given, then unwraps at most one nested cause by rethrowing it, and passes both
 * to WriteExceptionInfo, which fills the source details for a VxSerializationException and leaves
 * them empty otherwise.
 */
#include "foundation/serialization/VxSerializableBase.h"

#include "foundation/serialization/VxSerializationException.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace VxPlugin {

namespace {

// The dynamic class of the exception in the registry's form ("std.runtime_error").
std::string ClassNameOf(const std::exception& ex) {
    const char* mangled = typeid(ex).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. When it
    // reports a failure, the mangled name is passed on instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    return engine::ClassRegistry::NameFromCpp(status == 0 && demangled ? demangled.get() : mangled);
}

} // namespace

void VxSerializableBase::WriteExceptionInfo(const std::exception& ex) {
    const auto* own = dynamic_cast<const VxSerializationException*>(&ex);
    engine::Log::Error(std::string("Message: ") + ex.what());
    engine::Log::Error("Exception Type: " + ClassNameOf(ex));
    engine::Log::Error("Source: " + (own ? own->Source() : std::string()));
    engine::Log::Error("StrackTrace: " + (own ? own->StackTrace() : std::string()));
    engine::Log::Error("TargetSite: " + (own ? own->TargetSite() : std::string()));
}

void VxSerializableBase::DumpException(const std::exception& ex) {
    engine::Log::Error("--------- Outer Exception Data ---------");
    WriteExceptionInfo(ex);
    // The nested pointer is null when no exception was being handled at construction, and
    // rethrow_exception must not be given null.
    const auto* nested = dynamic_cast<const std::nested_exception*>(&ex);
    if (!nested || !nested->nested_ptr()) return;
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception& inner) {
        engine::Log::Error("--------- Inner Exception Data ---------");
        WriteExceptionInfo(inner);
    } catch (...) {
        // A cause that is not a std::exception has nothing to report.
    }
}

} // namespace VxPlugin
