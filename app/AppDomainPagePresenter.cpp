/*
 * Turns the domain service's page events into calls on the shared progress HUD and the route
 * service, keeping no state.
 */
#include "app/AppDomainPagePresenter.h"

#include "modulekit/JVModule.h"
#include "uikit/core/JXProgressUtils.h"

void AppDomainPagePresenter::showLoading() { JXProgressUtils::showMessag("", nullptr); }

void AppDomainPagePresenter::hideLoading() { JXProgressUtils::hideHUDForView(nullptr, true); }

void AppDomainPagePresenter::showError(const NSError& error) { JXProgressUtils::showError(error); }

void AppDomainPagePresenter::openRoute(const std::string& url, const Value& params)
{
    // Without a route service the request is dropped and the caller gets no sign of it.
    if (auto routes = JVModule::routeService())
        routes->openRoute(url, params, JVRouteOrigin::App);
}
