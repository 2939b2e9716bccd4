/*
 * Tests UILanguage, whose SetLanguage refuses unsupported codes, switches Language and then runs
 * the handlers bound to OnLanguageChange in the order they were bound. A refused code leaves the
 * current language and calls no handler. An exception from a handler is logged and ends the round,
 * but the switch itself stands.
 */
#include "foundation/text/UILanguage.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using engine::LogLevel;
using Tz::UI::UILanguage;

class UILanguageTest : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteFourLanguages();
    }
};

TEST_F(UILanguageTest, SupportsExactlyTheGamesTenLanguages) {
    int supported = 0;
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        // Comparing code by code keeps the two classes' answers in step; the total checked
        // afterwards catches a change made to both alike.
        EXPECT_EQ(UILanguage::IsSupportedLanguage(code), Language::HasSupportedLang(code)) << LanguageCodeName(code);
        supported += UILanguage::IsSupportedLanguage(code) ? 1 : 0;
    }
    EXPECT_EQ(supported, 10);
}

TEST_F(UILanguageTest, SetLanguageSwitchesThenNotifiesInOrder) {
    std::vector<int> calls;
    std::vector<LanguageCode> seen;
    // The handler reads the language while it runs, so recording FR proves that the switch comes
    // before the notification. Both handlers share one owner, and the second bind must not replace
    // the first.
    UILanguage::OnLanguageChange().BindCallable(this, [&] {
        calls.push_back(1);
        seen.push_back(Language::CurrentLanguage());
    });
    UILanguage::OnLanguageChange().BindCallable(this, [&] { calls.push_back(2); });

    UILanguage::SetLanguage(LanguageCode::FR);
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::FR);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen, std::vector<LanguageCode>{LanguageCode::FR});
}

TEST_F(UILanguageTest, AnUnsupportedLanguageChangesNothing) {
    // Starting from DE rather than English makes an unwanted fallback to English show up in the
    // check below.
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    int calls = 0;
    UILanguage::OnLanguageChange().BindCallable(this, [&] { ++calls; });

    UILanguage::SetLanguage(LanguageCode::NL);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Invalid language:NL"));
    EXPECT_FALSE(log.Has(LogLevel::Warning, "Fallback to English!"));
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::DE);
    EXPECT_EQ(calls, 0);
}

TEST_F(UILanguageTest, AThrowingHandlerEndsTheNotification) {
    int later = 0;
    UILanguage::OnLanguageChange().BindCallable(this, [] { throw std::runtime_error("font missing"); });
    UILanguage::OnLanguageChange().BindCallable(this, [&] { ++later; });

    EXPECT_NO_THROW(UILanguage::SetLanguage(LanguageCode::JA));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Language change error:font missing"));
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::JA);
}

} // namespace
