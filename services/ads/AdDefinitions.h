/*
 * Holds settings values and little else: each record keeps its fields public, and its static
 * Describe registers them with the reflection builder under a text key equal to the member's name.
 * No record validates what it holds, so a field that was not filled keeps its default:
 * ePlacementId::None, 0, false or an empty text. Code that reads a record takes the fields
 * directly or through the small getters. Where one record extends another, its Describe lists just
 * the fields it adds.
 */
#pragma once
// Placement records of the ad networks and the small service records of the plug-in
// settings asset. Where a record holds a full and a lite variant, the getter without suffix
// answers the lite one (this build is the lite edition).

#include "services/plugins/BasePluginDefinition.h"
#include "services/ads/ePlacementId.h"

#include <string>

namespace VxPlugin {

// Pairs one placement kind with the network's id text for it. Networks that need nothing more
// derive from it without adding fields, as AdMobDefinition does.
class AdDefinition : public BasePluginDefinition {
    ENGINE_CLASS(AdDefinition, BasePluginDefinition)
public:
    // None marks a record that has not been given a placement, so readers can tell it from a
    // filled one.
    ePlacementId placementID = ePlacementId::None;
    std::string adID;

    // The macro takes the name of the enclosing class, so a derived record repeats it with its own
    // name instead of relying on this line.
    VX_DEFINITION_CLONE(AdDefinition)
    ePlacementId PlacementID() const { return placementID; }
    // Returns a reference into the record; copy the text if it has to outlive the record.
    const std::string& AdID() const { return adID; }
    static void Describe(engine::ClassBuilder<AdDefinition>& c) {
        // The key is plain text that the compiler does not compare with the member. Renaming the
        // member alone leaves the key as it was, and changing the key changes the name under which
        // the value is registered.
        c.Field("placementID", &AdDefinition::placementID);
        c.Field("adID", &AdDefinition::adID);
    }
};

/// The entries of the AdMob, MoPub and IronSource placement lists.
class AdMobDefinition : public AdDefinition {
    ENGINE_CLASS(AdMobDefinition, AdDefinition)
public:
    VX_DEFINITION_CLONE(AdMobDefinition)
};

class AdDuplexDefinition : public BasePluginDefinition {
    ENGINE_CLASS(AdDuplexDefinition, BasePluginDefinition)
public:
    ePlacementId placementID = ePlacementId::None;
    // Both sizes stay 0 until filled, and nothing here rejects 0 or a negative number.
    int width = 0;
    int height = 0;

    VX_DEFINITION_CLONE(AdDuplexDefinition)
    static void Describe(engine::ClassBuilder<AdDuplexDefinition>& c) {
        c.Field("placementID", &AdDuplexDefinition::placementID);
        c.Field("width", &AdDuplexDefinition::width);
        c.Field("height", &AdDuplexDefinition::height);
    }
};

class PubCenterDefinition : public BasePluginDefinition {
    ENGINE_CLASS(PubCenterDefinition, BasePluginDefinition)
public:
    ePlacementId placementID = ePlacementId::None;
    int width = 0;
    int height = 0;
    // The live and the test id sit side by side and the record does not choose between them; the
    // reader has to pick one.
    std::string adUnitID;
    std::string testUnitID;

    VX_DEFINITION_CLONE(PubCenterDefinition)
    static void Describe(engine::ClassBuilder<PubCenterDefinition>& c) {
        c.Field("placementID", &PubCenterDefinition::placementID);
        c.Field("width", &PubCenterDefinition::width);
        c.Field("height", &PubCenterDefinition::height);
        c.Field("adUnitID", &PubCenterDefinition::adUnitID);
        c.Field("testUnitID", &PubCenterDefinition::testUnitID);
    }
};

class SmaatoDefinition : public BasePluginDefinition {
    ENGINE_CLASS(SmaatoDefinition, BasePluginDefinition)
public:
    ePlacementId placementID = ePlacementId::None;
    int width = 0;
    int height = 0;
    // A number here, whereas the other networks' ids are texts, so it must fit an int and cannot
    // keep leading zeros.
    int adSpaceID = 0;

    VX_DEFINITION_CLONE(SmaatoDefinition)
    static void Describe(engine::ClassBuilder<SmaatoDefinition>& c) {
        c.Field("placementID", &SmaatoDefinition::placementID);
        c.Field("width", &SmaatoDefinition::width);
        c.Field("height", &SmaatoDefinition::height);
        c.Field("adSpaceID", &SmaatoDefinition::adSpaceID);
    }
};

class VungleDefinition : public BasePluginDefinition {
    ENGINE_CLASS(VungleDefinition, BasePluginDefinition)
public:
    ePlacementId placementID = ePlacementId::None;
    // Defaults to false, so a placement counts as unrewarded unless the settings say otherwise.
    bool incentivized = false;

    VX_DEFINITION_CLONE(VungleDefinition)
    static void Describe(engine::ClassBuilder<VungleDefinition>& c) {
        c.Field("placementID", &VungleDefinition::placementID);
        c.Field("incentivized", &VungleDefinition::incentivized);
    }
};

/// A plain record (not a settings record).
class AdColonyDefinition : public engine::Reflected {
    // Derives from engine::Reflected directly and has no clone macro, so it cannot be passed where
    // a BasePluginDefinition is expected.
    ENGINE_CLASS(AdColonyDefinition, engine::Reflected)
public:
    // There is no placementID: which ad an id belongs to follows from the field it is stored in.
    std::string ApplicationId;
    std::string RewardVideoID;
    std::string InterstitialID;

    static void Describe(engine::ClassBuilder<AdColonyDefinition>& c) {
        c.Field("ApplicationId", &AdColonyDefinition::ApplicationId);
        c.Field("RewardVideoID", &AdColonyDefinition::RewardVideoID);
        c.Field("InterstitialID", &AdColonyDefinition::InterstitialID);
    }
};

class TwitterDefinition : public BasePluginDefinition {
    ENGINE_CLASS(TwitterDefinition, BasePluginDefinition)
public:
    // Both editions' values are registered and stored, but the getters read just the Lite pair.
    std::string ConsumerKeyFull;
    std::string ConsumerKeyLite;
    std::string ConsumerSecretFull;
    std::string ConsumerSecretLite;

    VX_DEFINITION_CLONE(TwitterDefinition)
    const std::string& ConsumerKey() const { return ConsumerKeyLite; }
    // Must answer for the same edition as ConsumerKey, since a key works only with its own secret.
    // Switch both getters together.
    const std::string& ConsumerSecret() const { return ConsumerSecretLite; }
    static void Describe(engine::ClassBuilder<TwitterDefinition>& c) {
        c.Field("ConsumerKeyFull", &TwitterDefinition::ConsumerKeyFull);
        c.Field("ConsumerKeyLite", &TwitterDefinition::ConsumerKeyLite);
        c.Field("ConsumerSecretFull", &TwitterDefinition::ConsumerSecretFull);
        c.Field("ConsumerSecretLite", &TwitterDefinition::ConsumerSecretLite);
    }
};

class FacebookDefinition : public BasePluginDefinition {
    ENGINE_CLASS(FacebookDefinition, BasePluginDefinition)
public:
    // The edition is fixed in the getter below; VxMediationController::SetIsFullVersion has no
    // influence on which id AppID answers.
    std::string AppIDFull;
    std::string AppIDLite;

    VX_DEFINITION_CLONE(FacebookDefinition)
    const std::string& AppID() const { return AppIDLite; }
    static void Describe(engine::ClassBuilder<FacebookDefinition>& c) {
        c.Field("AppIDFull", &FacebookDefinition::AppIDFull);
        c.Field("AppIDLite", &FacebookDefinition::AppIDLite);
    }
};

class AnalyticsDefinition : public BasePluginDefinition {
    ENGINE_CLASS(AnalyticsDefinition, BasePluginDefinition)
public:
    std::string KeyFull;
    std::string KeyLite;

    VX_DEFINITION_CLONE(AnalyticsDefinition)
    const std::string& Key() const { return KeyLite; }
    static void Describe(engine::ClassBuilder<AnalyticsDefinition>& c) {
        c.Field("KeyFull", &AnalyticsDefinition::KeyFull);
        c.Field("KeyLite", &AnalyticsDefinition::KeyLite);
    }
};

class PushNotificationDefinition : public BasePluginDefinition {
    ENGINE_CLASS(PushNotificationDefinition, BasePluginDefinition)
public:
    std::string AppNameFull;
    std::string AppNameLite;

    VX_DEFINITION_CLONE(PushNotificationDefinition)
    const std::string& AppName() const { return AppNameLite; }
    /// The push sender id; none on the generic record.
    virtual std::string SenderID() const { return ""; }
    // SenderID is computed by a virtual call and has no field on this record, so just the two
    // names are registered.
    static void Describe(engine::ClassBuilder<PushNotificationDefinition>& c) {
        c.Field("AppNameFull", &PushNotificationDefinition::AppNameFull);
        c.Field("AppNameLite", &PushNotificationDefinition::AppNameLite);
    }
};

// Overrides SenderID, so code holding a PushNotificationDefinition reference gets the Android id
// without knowing the type. With SenderIdLite "123" that call answers "123", while the generic
// record answers "". AppName is not virtual and is inherited unchanged.
class PushNotificationAndroidDefinition : public PushNotificationDefinition {
    ENGINE_CLASS(PushNotificationAndroidDefinition, PushNotificationDefinition)
public:
    std::string SenderIdFull;
    std::string SenderIdLite;

    VX_DEFINITION_CLONE(PushNotificationAndroidDefinition)
    std::string SenderID() const override { return SenderIdLite; }
    // Hides the base's static Describe and registers the sender ids alone; the application names
    // are registered by PushNotificationDefinition.
    static void Describe(engine::ClassBuilder<PushNotificationAndroidDefinition>& c) {
        c.Field("SenderIdFull", &PushNotificationAndroidDefinition::SenderIdFull);
        c.Field("SenderIdLite", &PushNotificationAndroidDefinition::SenderIdLite);
    }
};

} // namespace VxPlugin
