#pragma once
// JVDomainPagePresenter: what opening a cloud-addressed page needs from the
// UI and routing layers, which the foundation cannot see. The module that
// serves JVDomainQueryProtocol installs one at start-up, backed by the
// shared UI kit's progress indicator and the module framework's route
// service:
//
//   class AppPagePresenter : public JVDomainPagePresenter {
//       void showLoading() override { JXProgressUtils::showMessag(std::nullopt, nullptr); }
//       void openRoute(const std::string& url, const Value& params) override {
//           JVModule::routeService()->openRoute(url, params);
//       }
//       ...
//   };
//   JVDomainQueryProtocolImpl::setPresenter(std::make_shared<AppPagePresenter>());
//
// Thread-safety: called on the main thread.

#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVDomainPagePresenter {
public:
    virtual ~JVDomainPagePresenter() = default;
    // The default loading indicator on the key window, no message.
    virtual void showLoading() = 0;
    // Hides every loading indicator of the key window.
    virtual void hideLoading() = 0;
    virtual void showError(const NSError& error) = 0;
    // The route service's openRoute(url, params); nil params for none.
    virtual void openRoute(const std::string& url, const Value& params) = 0;
};
