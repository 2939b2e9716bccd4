#pragma once
// Fixture of the car-assembly tests: GameTest plus the car kit's assets root, a career race
// on japan1, and the switches the builders read back at their defaults.

#include "content/testing/CarKit.h"
#include "devtools/CHEATS.h"
#include "foundation/testing/GameTest.h"
#include "multiplayer/ConnectionManager.h"
#include "race/dressing/ShaderLightMapData.h"
#include "vehicle/driving/CarData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace drift::testing {

class CarKitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetSwitches();
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
        m_kit = &SharedKit(KitName(), MaskFreeShader());
        for (eCarType car : Cars()) m_kit->WriteBody(car, eCarStage::stage_default);
        engine::Resources::SetRoot(m_kit->Folder());
    }
    void TearDown() override {
        engine::Runtime::Get().Reset(); // the cars go before the switches they read
        ResetSwitches();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// The cars whose default body the fixture writes.
    virtual std::vector<eCarType> Cars() const { return {eCarType::car_mizuchi_srz}; }
    /// A listed wheel shader to give the properties of CarKit::kMaskFreeWheelShader.
    virtual std::string MaskFreeShader() const { return ""; }
    /// The kit folder: tests that change templates use a kit of their own name.
    virtual std::string KitName() const { return "standard"; }

    CarKit& Kit() { return *m_kit; }

    static void SetDevice(eDeviceClassQvn deviceClass) { CONST::DEVICE_CLASS = deviceClass; }

    /// The direct child of that name, or nullptr.
    static engine::GameObject* Child(const engine::GameObject* parent, const std::string& name) {
        if (!parent) return nullptr;
        for (engine::Transform* child : parent->GetTransform()->Children())
            if (child->GetGameObject()->GetName() == name) return child->GetGameObject();
        return nullptr;
    }
    /// The names of the direct children, in order.
    static std::vector<std::string> ChildNames(const engine::GameObject* parent) {
        std::vector<std::string> names;
        for (engine::Transform* child : parent->GetTransform()->Children())
            names.push_back(child->GetGameObject()->GetName());
        return names;
    }
    /// The messages of one level, in order.
    std::vector<std::string> Messages(engine::LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& message : log.Messages())
            if (message.level == level) texts.push_back(message.text);
        return texts;
    }

private:
    static void ResetSwitches() {
        CHEATS::ResetForTesting();
        CarData::ResetForTesting();
        ConnectionManager::ResetForTesting();
        ShaderLightMapData::ResetForTesting();
        CAR_SPECS::nextCar = nullptr;
        CAR_SPECS::prevCar = nullptr;
    }

    // Writing a kit takes long under the sanitizers, so each kind is written once per process
    // and removed at its end.
    struct KitFolders {
        std::map<std::string, std::unique_ptr<CarKit>> kits;
        ~KitFolders() {
            std::error_code ec;
            for (auto& [name, kit] : kits) std::filesystem::remove_all(kit->Folder(), ec);
        }
    };
    static CarKit& SharedKit(const std::string& name, const std::string& maskFreeShader) {
        static KitFolders folders;
        std::unique_ptr<CarKit>& kit = folders.kits[name + "|" + maskFreeShader];
        if (!kit) {
            std::string pattern = (std::filesystem::temp_directory_path() / "drift-car-kit-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the car kit");
            kit = std::make_unique<CarKit>(pattern);
            kit->Install(maskFreeShader);
        }
        return *kit;
    }

    CarKit* m_kit = nullptr;
};

} // namespace drift::testing
