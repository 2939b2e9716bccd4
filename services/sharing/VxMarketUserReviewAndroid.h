#pragma once
// Review prompt on Android through the native-dialog plug-in on the Java side, for the
// Google store.

#include "services/sharing/VxMarketUserReview.h"

#include <string>
#include <string_view>

namespace VxPlugin {

class VxMarketUserReviewAndroid : public VxMarketUserReview {
    ENGINE_CLASS(VxMarketUserReviewAndroid, VxMarketUserReview)
public:
    /// Java class of the native-dialog plug-in. Its static method
    /// askForReviewNow(String title, String message, boolean isAmazonAppStore) shows the prompt.
    static constexpr std::string_view NATIVE_DIALOGS_CLASS = "org.driftracer.plugins.NativeDialogs";

    bool IsImplemented() const override { return true; }
    /// Shows the prompt at once; the plug-in knows the store page, so aURL is not used.
    void AskForUserReview(const std::string& aTitle, const std::string& aMessage,
                          const std::string& aURL) override;
};

} // namespace VxPlugin
