#pragma once
// AppDomainPagePresenter: how the business-domain service shows itself
// (JVDomainPagePresenter): the shared progress HUD on the key window while a
// page address must first be fetched, the error alert when that fails, and
// the route service for opening the page.
//
//   JVDomainQueryProtocolImpl::setPresenter(std::make_shared<AppDomainPagePresenter>());
//
// Thread-safety: main thread only.

#include "foundation/domains/JVDomainPagePresenter.h"

class AppDomainPagePresenter : public JVDomainPagePresenter {
public:
    void showLoading() override;
    void hideLoading() override;
    void showError(const NSError& error) override;
    // Opened as the app's own route: the addresses come from the app's cloud.
    void openRoute(const std::string& url, const Value& params) override;
};
