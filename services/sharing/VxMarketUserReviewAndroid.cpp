#include "services/sharing/VxMarketUserReviewAndroid.h"

#include "engine/bridge/AndroidJavaClass.h"

namespace VxPlugin {

void VxMarketUserReviewAndroid::AskForUserReview(const std::string& aTitle, const std::string& aMessage,
                                                 const std::string& /*aURL*/) {
    // Off Android the bridge answers without a plug-in behind it, so this is a silent no-op there.
    engine::AndroidJavaClass dialogs{std::string(NATIVE_DIALOGS_CLASS)};
    dialogs.CallStatic("askForReviewNow", aTitle, aMessage, false);
}

} // namespace VxPlugin
