/*
 * Holds the base alert to throwing NotImplementedError from each operation in the table, with
 * nothing logged, while the component itself can still be created and validated.
 */
#include "services/device/VxAlert.h"

#include "services/plugins/NotImplementedError.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using VxPlugin::VxAlert;

class VxAlertTest : public engine::testing::EngineTest {};

TEST_F(VxAlertTest, EveryOperationThrowsNotImplemented) {
    VxAlert* alert = engine::GameObject::Create("VxPlugin.VxAlert")->AddComponent<VxAlert>();
    EXPECT_FALSE(alert->IsImplemented());
    EXPECT_TRUE(alert->HasValidatedDependencies());

    struct Operation {
        const char* name;
        std::function<void()> call;
    };
    // Wrapping the calls in lambdas lets one table hold different signatures and delays each throw
    // until EXPECT_THROW is there to catch it. The last entry spells out its vector type to choose
    // the overload that takes a list of buttons.
    const std::vector<Operation> operations = {
        {"add listener", [&] { alert->AddAlertButtonClickedEvent(this, [](const std::string&) {}); }},
        {"remove listener", [&] { alert->RemoveAlertButtonClickedEvent(this); }},
        {"one button", [&] { alert->showAlertWithTitleMessageAndButton("text_enable_gc", "text_enable_gc_body", "text_ok"); }},
        {"several buttons",
         [&] { alert->showAlertWithTitleMessageAndButton("Title", "Message", std::vector<std::string>{"Yes", "No"}); }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        EXPECT_THROW(op.call(), VxPlugin::NotImplementedError);
    }
    EXPECT_TRUE(log.Messages().empty()) << "the alert fails loudly instead of logging the unsupported line";
}

} // namespace
