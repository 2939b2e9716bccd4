/*
 * Numbers the kinds of ad placement, from banner sizes to interstitials, rewarded videos and an
 * offer wall. Because the settings asset stores the numbers, renumbering or reusing one would
 * change what existing assets mean.
 */
#pragma once
// Ad placement kinds; the numbers are stored in the plug-in settings asset.

namespace VxPlugin {

enum class ePlacementId : int {
    None = 0,
    AdSize_320x50 = 1,
    AdSize_320x250 = 2,
    AdSize_Tablet_320x50 = 3,
    AdSize_Tablet_468x60 = 4,
    AdSize_Tablet_320x250 = 5,
    AdSize_Tablet_728x90 = 6,
    AdSize_Tablet_1024x768 = 7,
    AdMobInterstitialId = 8,
    AdSize_500x130 = 9,
    AdSize_292x60 = 10,
    AdSize_300x250 = 11,
    AdSize_250x250 = 12,
    AdSize_160x600 = 13,
    AdSize_WP = 14,
    AdSize_AdDuplexInterstitial = 15,
    AdSize_300x50 = 16,
    AdSize_SmaatoInterstitial = 17,
    AdSize_120x600 = 18,
    AdSize_480x80 = 19,
    AdSize_300x600 = 20,
    PubCenterVideo = 21,
    RewardVideo = 22,
    RewardVideoTablet = 23,
    OfferWall = 24,
    RewardVideoTwo = 25,
    RewardVideoTabletTwo = 26,
    // One past the last kind, so a new kind takes 27 and moves this up.
    qty = 27,
};

} // namespace VxPlugin
