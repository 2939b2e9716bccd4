/*
 * Checks how an exception is turned into error log lines. The tests open a log capture, pass an
 * exception to the dump or to the detail writer, and compare what was captured. A chained
 * exception comes from a helper that throws the cause and constructs the outer exception inside
 * the handler. A dump gives one block of six lines for the exception and a second block for its
 * direct cause, if it has one.
 */
#include "foundation/serialization/VxSerializableBase.h"

#include "foundation/serialization/VxSerializationException.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VxPlugin::VxSerializableBase;
using VxPlugin::VxSerializationException;

// Returns the captured texts in logging order. The level check is an EXPECT, so a line at another
// level fails the test, but its text is still collected for the comparison.
std::vector<std::string> ErrorTexts(const engine::LogCapture& capture) {
    std::vector<std::string> texts;
    for (const engine::LogMessage& m : capture.Messages()) {
        EXPECT_EQ(m.level, LogLevel::Error) << m.text;
        texts.push_back(m.text);
    }
    return texts;
}

// Throws `outer` while handling `inner`, so that `outer` keeps it as its cause.
template <class Inner>
VxSerializationException Wrapped(const Inner& inner, const std::string& message) {
    try {
        throw inner;
    } catch (...) {
        // The new exception is constructed and returned, not thrown. While this handler runs, the
        // caught one is the current exception; after it ends there would be no cause to pick up.
        return VxSerializationException(message, "Outer.Class", "Convert");
    }
}

TEST(VxSerializableBaseTest, AnExceptionWithoutCauseGivesTheOuterBlockOnly) {
    engine::LogCapture capture;
    VxSerializableBase::DumpException(std::runtime_error("boom"));
    // A plain standard exception has a message and a type but no source or target, so the last
    // three labels are followed by nothing.
    EXPECT_THAT(ErrorTexts(capture), ::testing::ElementsAre("--------- Outer Exception Data ---------",
                                                            "Message: boom", "Exception Type: std.runtime_error",
                                                            "Source: ", "StrackTrace: ", "TargetSite: "));
}

TEST(VxSerializableBaseTest, ACauseIsReportedAsTheInnerBlock) {
    engine::LogCapture capture;
    const VxSerializationException inner("bad value", "Inner.Reader", "ReadValue");
    VxSerializableBase::DumpException(Wrapped(inner, "There is an error."));
    EXPECT_THAT(ErrorTexts(capture),
                ::testing::ElementsAre("--------- Outer Exception Data ---------", "Message: There is an error.",
                                       "Exception Type: VxPlugin.VxSerializationException", "Source: Outer.Class",
                                       "StrackTrace:   at Outer.Class.Convert", "TargetSite: Convert",
                                       "--------- Inner Exception Data ---------", "Message: bad value",
                                       "Exception Type: VxPlugin.VxSerializationException", "Source: Inner.Reader",
                                       "StrackTrace:   at Inner.Reader.ReadValue", "TargetSite: ReadValue"));
}

TEST(VxSerializableBaseTest, CausesDeeperThanTheFirstAreNotReported) {
    const VxSerializationException middle = Wrapped(std::logic_error("deepest"), "middle");
    engine::LogCapture capture;
    VxSerializableBase::DumpException(Wrapped(middle, "outer"));
    // Two blocks of one heading and five details make 12 lines; a third level would give 18.
    EXPECT_EQ(capture.Messages().size(), 12u);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Message: middle"));
    EXPECT_FALSE(capture.HasContaining(LogLevel::Error, "deepest"));
}

TEST(VxSerializableBaseTest, WriteExceptionInfoWritesTheFiveDetailLines) {
    engine::LogCapture capture;
    VxSerializableBase::WriteExceptionInfo(VxSerializationException("m", "S.C", "Op"));
    EXPECT_THAT(ErrorTexts(capture),
                ::testing::ElementsAre("Message: m", "Exception Type: VxPlugin.VxSerializationException", "Source: S.C",
                                       "StrackTrace:   at S.C.Op", "TargetSite: Op"));
}

} // namespace
