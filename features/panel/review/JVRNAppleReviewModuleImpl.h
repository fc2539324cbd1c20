#pragma once
// JVRNAppleReviewModuleImpl: the store-review module. For a brand whose
// review template is 100 or more it serves JVAppleReviewProtocol, whose
// screen (the shell and the home tab show it while the review period
// lasts) is one review container running the shipped review app; it handles
// the route "jv_empty_home" (the no-home screen) and, in the review period,
// registers the review app's native actions when it is made and shows the
// same container as the login service's main screen.
//
// Thread rule: main queue.
#include <memory>

#include "features/panel/review/JVRNAppleReviewContainer.h"
#include "modulekit/JVModuleHookRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVAppleReviewProtocol.h"
#include "modulekit/services/JVModuleMainLoginProtocol.h"
#include "platform/foundation/NSObject.h"

class JVRNAppleReviewModuleImpl : public NSObject,
                                  public JVModuleServiceRegisterProtocol,
                                  public JVModuleRouteRegisterProtocol,
                                  public JVModuleHookRegisterProtocol,
                                  public JVAppleReviewProtocol,
                                  public JVModuleMainLoginProtocol {
    JV_CLASS(JVRNAppleReviewModuleImpl, NSObject)
public:
    // The review template that turns the feature on.
    static constexpr std::int64_t kMinimumReviewTemplate = 100;

    JVRNAppleReviewModuleImpl();

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    // In the review period the login service's main screen is the container.
    std::optional<std::vector<JVModuleHookInfo>> registModuleHooks() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    bool inAppleReviewMode() override;
    std::shared_ptr<UIViewController> singlePanelViewController() override;
    Screen mainLoginViewController() override;
    std::shared_ptr<JVRNAppleReviewContainer> vc();

    // Registers every review action (the review period only).
    static void start();
    static bool reviewTemplateEnabled();

private:
    std::shared_ptr<JVRNAppleReviewContainer> m_vc;
};
