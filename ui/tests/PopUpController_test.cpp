/*
 * Drives the popup queue, which is static and shared by all callers: ShowInfoPopup adds at the
 * end, CurrentPopup is the front entry, and ClosePopup removes that entry and then calls its
 * listener's method by name. Because the queue outlives a test, the fixture empties it before and
 * after each one. The tests cover order, callbacks that work or fail, and the short time after a
 * close in which a popup may still count as active.
 */
#include "ui/PopUpController.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PopUpControllerTest {

// Records the popup callbacks it receives; the first one queues another popup.
class Listener : public engine::MonoBehaviour {
    ENGINE_CLASS(Listener, engine::MonoBehaviour)
public:
    // Registers the method under the name that the popups carry as a string; a name not
    // registered, such as "OnMissing" below, is reported as an error.
    static void Describe(engine::ClassBuilder<Listener>& c) { c.Method("OnPopupDone", &Listener::OnPopupDone); }
    void OnPopupDone() {
        // Counted before anything new is queued, so the number shows whether the closed popup had
        // already left the queue.
        calls.push_back(PopUpController::Popups().size());
        // Only the first call queues another popup.
        if (calls.size() == 1) PopUpController::ShowInfoPopup("from callback", "", nullptr, "", false);
    }
    /// The number of popups still asked for at each call.
    std::vector<std::size_t> calls;
};

} // namespace PopUpControllerTest

namespace {

using engine::LogLevel;
using PopUpControllerTest::Listener;

class PopUpControllerFixture : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PopUpController::ResetForTesting();
    }
    void TearDown() override {
        PopUpController::ResetForTesting();
        GameTest::TearDown();
    }

    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& popup : PopUpController::Popups()) titles.push_back(popup.titleText);
        return titles;
    }
};

TEST_F(PopUpControllerFixture, PopupsAreShownOneAtATimeInOrderAndInUpperCase) {
    EXPECT_EQ(PopUpController::CurrentPopup(), nullptr);
    EXPECT_FALSE(PopUpController::IsPopupActive(false));

    PopUpController::ShowInfoPopup("Unlocked!", "\nNew track ß é", nullptr, "", false);
    PopUpController::ShowInfoPopup("second", "body", nullptr, "", true);
    ASSERT_NE(PopUpController::CurrentPopup(), nullptr);
    EXPECT_EQ(PopUpController::CurrentPopup()->titleText, "UNLOCKED!");
    // Upper-casing reaches beyond ASCII: é becomes É, while ß stays as it is. The leading line
    // break is kept.
    EXPECT_EQ(PopUpController::CurrentPopup()->bodyText, "\nNEW TRACK ß É");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"UNLOCKED!", "SECOND"}));
    EXPECT_TRUE(PopUpController::IsPopupActive(false));

    PopUpController::ClosePopup();
    EXPECT_EQ(PopUpController::CurrentPopup()->titleText, "SECOND");
    // The flag belongs to the entry, not to the controller: the first popup was queued with false,
    // the second with true.
    EXPECT_TRUE(PopUpController::CurrentPopup()->hideClose);
    PopUpController::ClosePopup();
    EXPECT_EQ(PopUpController::CurrentPopup(), nullptr);
    EXPECT_FALSE(PopUpController::IsPopupActive(false));
    PopUpController::ClosePopup();  // nothing shown: nothing happens
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(PopUpControllerFixture, ClosingCallsTheCallbackByNameAfterThePopupIsGone) {
    auto* listener = engine::GameObject::Create("listener")->AddComponent<Listener>();
    PopUpController::ShowInfoPopup("first", "", listener, "OnPopupDone", false);
    PopUpController::ShowInfoPopup("second", "", listener, "OnPopupDone", false);

    PopUpController::ClosePopup();
    EXPECT_EQ(listener->calls, std::vector<std::size_t>{1});
    // The popup the callback asked for waits behind the one already queued.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"SECOND", "FROM CALLBACK"}));
    PopUpController::ClosePopup();
    // The second close removes SECOND and leaves only FROM CALLBACK, so the listener counts 1
    // again.
    EXPECT_EQ(listener->calls, (std::vector<std::size_t>{1, 1}));
}

TEST_F(PopUpControllerFixture, ACallbackThatIsGoneOrCannotAnswerIsReported) {
    struct Case {
        const char* label;
        const char* method;
        bool destroy;
        LogLevel level;
    };
    const std::vector<Case> cases = {
        {"destroyed meanwhile", "OnPopupDone", true, LogLevel::Warning},
        {"no such method", "OnMissing", false, LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* listener = engine::GameObject::Create("listener")->AddComponent<Listener>();
        PopUpController::ShowInfoPopup("title", "", listener, c.method, false);
        // Destroyed while its popup is still queued, so the listener is gone by the time the close
        // wants to call it.
        if (c.destroy) engine::Object::DestroyImmediate(listener->GetGameObject());
        // Clears what the set-up may have logged, so that the count covers the close alone.
        log.Clear();
        PopUpController::ClosePopup();
        EXPECT_EQ(log.Count(c.level), 1u);
        // The popup goes even when its callback cannot be called, so a broken listener does not
        // block the queue.
        EXPECT_EQ(PopUpController::CurrentPopup(), nullptr);
    }
}

TEST_F(PopUpControllerFixture, JustAfterACloseThePopupStillCountsWhenTimeIsConsidered) {
    PopUpController::ShowInfoPopup("title", "body", nullptr, "", false);
    Frame();
    PopUpController::ClosePopup();
    EXPECT_FALSE(PopUpController::IsPopupActive(false));
    EXPECT_TRUE(PopUpController::IsPopupActive(true));
    // After 0.2 s the popup still counts and after 0.4 s it no longer does, so the time limit must
    // lie between the two. Passing false ignores it, as the check right after the close shows.
    Frame(0.2);
    EXPECT_TRUE(PopUpController::IsPopupActive(true));
    Frame(0.2);
    EXPECT_FALSE(PopUpController::IsPopupActive(true));
}

} // namespace
