#pragma once
// Asking the player for a store review. The base class has no prompt: AskForUserReview
// raises NotImplementedError (test IsImplemented first).

#include "services/plugins/VxPluginBase.h"

#include <string>

namespace VxPlugin {

class VxMarketUserReview : public VxPluginBase {
    ENGINE_CLASS(VxMarketUserReview, VxPluginBase)
public:
    /// Shows the review prompt with a title and a message; aURL is the store page.
    /// Throws NotImplementedError on a platform without a prompt.
    virtual void AskForUserReview(const std::string& aTitle, const std::string& aMessage,
                                  const std::string& aURL);
    /// The operating system's own review flow; logs an error where there is none.
    virtual void AskForUserReviewNative();
};

} // namespace VxPlugin
