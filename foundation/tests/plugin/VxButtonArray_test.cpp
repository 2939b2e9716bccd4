/*
 * Checks how a button array attaches itself to a list of buttons and passes presses on as
 * positions. Set-up gives each button an earlier listener that reports 100 plus its position, and
 * the array's callback writes into the same vector, so one list shows who ran and in which order.
 * The tests vary whether earlier listeners are kept, when the callback is set, and whether buttons
 * or the array are gone.
 */
#include "foundation/plugin/VxButtonArray.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/ui/UiButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using VxPlugin::VxPattern::VxButtonArray;

class VxButtonArrayTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ten buttons are two more than the array is expected to serve, so the limit of eight
        // shows in the results.
        for (int i = 0; i < 10; ++i) {
            auto* button = engine::GameObject::Create("Button" + std::to_string(i))->AddComponent<engine::UiButton>();
            // A listener added earlier at run time, which reports as 100 + position.
            button->Clicked().BindCallable(this, [this, i] { reported.push_back(100 + i); });
            buttons.push_back(button);
        }
    }

    // Clicks every button once, in order, and returns what was reported.
    std::vector<int> ClickAll() {
        reported.clear();
        for (engine::UiButton* button : buttons) button->Clicked().Raise();
        // Returns a copy, so the result does not change when a later round clears the vector.
        return reported;
    }

    // A test that destroys a button must also erase its entry here, because ClickAll dereferences
    // every pointer.
    std::vector<engine::UiButton*> buttons;
    std::vector<int> reported;
};

TEST_F(VxButtonArrayTest, FirstEightButtonsReportTheirPositionAndEarlierListenersAreRemoved) {
    VxButtonArray array(buttons);
    array.OnButton = [this](int index) { reported.push_back(index); };
    EXPECT_EQ(ClickAll(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "the ninth and tenth report nothing, and lost their earlier listeners too";
}

TEST_F(VxButtonArrayTest, KeptListenersRunBeforeTheArraysOwn) {
    // Passing false keeps the earlier listeners; with the argument left out, as in the test above,
    // they are removed.
    VxButtonArray array(buttons, false);
    array.OnButton = [this](int index) { reported.push_back(index); };
    EXPECT_EQ(ClickAll(), (std::vector<int>{100, 0, 101, 1, 102, 2, 103, 3, 104, 4, 105, 5, 106, 6, 107, 7, 108, 109}));
}

TEST_F(VxButtonArrayTest, CallbackCountsFromTheMomentItIsSet) {
    VxButtonArray array(buttons);
    EXPECT_TRUE(ClickAll().empty()) << "no callback yet: presses do nothing";
    array.OnButton = [this](int index) { reported.push_back(index * 10); };
    reported.clear();
    // The callback was set after construction and multiplies by ten, so 30 shows that the press at
    // position 3 used it.
    buttons[3]->Clicked().Raise();
    EXPECT_EQ(reported, std::vector<int>{30});
}

TEST_F(VxButtonArrayTest, ClicksAfterTheArrayIsGoneReachNothing) {
    // Held by pointer so that the array can be destroyed before the buttons are clicked.
    auto array = std::make_unique<VxButtonArray>(buttons, false);
    array->OnButton = [this](int index) { reported.push_back(index); };
    engine::Object::DestroyImmediate(buttons[1]->GetGameObject()); // a button gone before the array
    buttons.erase(buttons.begin() + 1);
    array.reset();
    // 101 is absent because its button was destroyed; no number below 100 appears because the
    // array's listeners went with it.
    EXPECT_EQ(ClickAll(), (std::vector<int>{100, 102, 103, 104, 105, 106, 107, 108, 109}))
        << "the array's listeners are removed, the others stay";
}

TEST_F(VxButtonArrayTest, NullEntriesAreSkippedAndKeepTheirPosition) {
    // The gap at index 1 must not shift what follows: the last button reports 2, not 1.
    std::vector<engine::UiButton*> withGap = {buttons[0], nullptr, buttons[2]};
    VxButtonArray array(withGap);
    array.OnButton = [this](int index) { reported.push_back(index); };
    buttons[2]->Clicked().Raise();
    EXPECT_EQ(reported, std::vector<int>{2});
}

} // namespace
