/*
 * Gives the two review requests different fallbacks: the prompt with texts throws, so its caller
 * must be ready for that, while the native one logs an error and returns.
 */
#include "services/sharing/VxMarketUserReview.h"

#include "services/plugins/NotImplementedError.h"

#include "engine/core/Log.h"

namespace VxPlugin {

void VxMarketUserReview::AskForUserReview(const std::string& /*aTitle*/, const std::string& /*aMessage*/,
                                          const std::string& /*aURL*/) {
    throw NotImplementedError();
}

void VxMarketUserReview::AskForUserReviewNative() {
    engine::Log::Error("Not implemented on this platform.");
}

} // namespace VxPlugin
