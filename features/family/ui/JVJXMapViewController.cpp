/*
 * Hands the chosen place to the delegate, either directly or after saving it as the home's place,
 * and then closes the screen.
 */
#include "features/family/ui/JVJXMapViewController.h"

#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVJXMapViewController);

void JVJXMapViewController::confirm()
{
    if (m_needSave)
        return uploadLocation();
    if (auto delegate = m_delegate.lock())
        delegate->didSelectAddress(location());
    back();
}

void JVJXMapViewController::uploadLocation()
{
    // A progress display blocks nothing by itself in this method; both callbacks below take it
    // down.
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVJXMapViewController> weak = weakFromThis<JVJXMapViewController>();
    // Copied before the request, so the delegate hears the very place that was sent, even if the
    // map has moved since.
    JVMapItem place = location();
    JVSmartFamilyBiz::sharedInstance()->updateHomeLocationWithHomeId(m_homeId, place.address, place.latitude, place.longitude,
        [weak, place] {
            // Hidden before the check for the page, because the display sits on the key window and
            // would otherwise outlive a closed page.
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            if (auto delegate = self->m_delegate.lock())
                delegate->didSelectAddress(place);
            NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kReloadDashboardTemperature);
            self->back();
        },
        [weak](const NSError& error) {
            JVProgressHUD::hideHUDForKeyWindow();
            JXProgressUtils::showError(error);
            if (auto self = weak.lock())
                self->back();
        });
}
