/*
 * Asks for permission to use the location at all times and moves on to the geofence type choice
 * once it is granted. The page is laid out once, on load; each appearance then starts a location
 * manager whose status reports drive the navigation. The button only opens the settings or the
 * system prompt, so the answer always comes back through the status callback. A grant that arrives
 * in the background is remembered in a flag and acted on when the app returns to the foreground.
 */
#include "features/scene/condition/JVGeofencePrivacyController.h"

#include <algorithm>

#include "features/scene/condition/JVGeofencePrivacyView.h"
#include "features/scene/condition/JVGeofenceTypeSelectController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVGeofencePrivacyController);
JV_INSTANCE_VARIABLES(JVGeofencePrivacyController, m_privacyView, m_setttingButton, m_buttonContentView, m_backView)

void JVGeofencePrivacyController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    // The page's grey runs up under a bar of its own colour.
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarBlurAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    // Without a main window the inset counts as 0 and the bottom strip is a plain 76 high.
    double inset = JV_MainWindow() ? JV_MainWindow()->safeAreaInsets().bottom : 0;

    auto& bottom = m_buttonContentView = std::make_shared<UIView>();
    double bottomHeight = 76 + inset;
    bottom->setFrame(CGRect::make(0, height - bottomHeight, width, bottomHeight));
    bottom->setBackgroundColor(JV_HexColor(0xFFFFFF));
    auto line = std::make_shared<UIView>();
    line->setFrame(CGRect::make(0, 0, width, 0.5));
    line->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
    bottom->addSubview(line);
    m_setttingButton = std::make_shared<UIButton>();
    // The button is centred in the 76 above the safe area, not in the whole strip: with an inset
    // of 34 the strip is 110 high and the button's top is (110 - 34) / 2 - 23 = 15, leaving 15
    // above and below its 46.
    m_setttingButton->setFrame(CGRect::make(15, (bottomHeight - inset) / 2 - 23, width - 30, 46));
    auto theme = JVTheme::theme();
    m_setttingButton->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_setttingButton->setTitle(jv_localized("jv_geofence_privacy_set"), UIControlStateNormal);
    m_setttingButton->setTitleColor(JV_HexColor(0xFFFFFF), UIControlStateNormal);
    m_setttingButton->layer()->setCornerRadius(23);
    m_setttingButton->setAccessibilityIdentifier("geographic_confirm");
    std::weak_ptr<JVGeofencePrivacyController> weak = weakFromThis<JVGeofencePrivacyController>();
    // The controller owns the button, so a strong capture here would keep both alive for good.
    m_setttingButton->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->goToSetting();
        },
        UIControlEventTouchUpInside);
    bottom->addSubview(m_setttingButton);
    view()->addSubview(bottom);

    auto map = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_geoprivacy_map");
    auto& picture = m_backView = std::make_shared<UIImageView>();
    picture->setImage(map);
    picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Scaled to the full width with its proportions kept: an image of 780 by 400 on a width of 390
    // is 200 high. A missing image or one of zero width gives height 0 instead of a division by
    // zero.
    double pictureHeight = map && map->size().width > 0 ? width * map->size().height / map->size().width : 0;
    picture->setFrame(CGRect::make(0, height - bottomHeight - pictureHeight, width, pictureHeight));
    view()->addSubview(picture);

    m_privacyView = std::make_shared<JVGeofencePrivacyView>(CGRect::make(50, 0, width - 100, 0));
    auto f = m_privacyView->frame();
    // Centres the text 35 above the middle of the screen but never under the navigation bar: with
    // a height of 800 and a view 300 high, y is 400 - 35 - 150 = 215.
    f.origin.y = std::max(JV_NaviBarHeight(), height / 2 - 35 - f.size.height / 2);
    m_privacyView->setFrame(f);
    m_privacyView->setAccessibilityIdentifier("geographic_privacy");
    // Added after the picture, so it stays on top where the two overlap.
    view()->addSubview(m_privacyView);

    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVGeofencePrivacyController>(),
        UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->applicationActived();
        });
}

void JVGeofencePrivacyController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // It reports the status once, and again at every change.
    m_manager = std::make_shared<CLLocationManager>();
    // Made anew at each appearance, so a permission that already stands is reported again and
    // leads straight on.
    m_manager->setDelegate(std::static_pointer_cast<CLLocationManagerDelegate>(sharedFromThis<JVGeofencePrivacyController>()));
}

void JVGeofencePrivacyController::goToSetting()
{
    auto app = UIApplication::sharedApplication();
    if (!app)
        return;
    // A machine without a settings page for the app asks its own prompt
    // instead; the answer comes back as a status change, as from the settings.
    std::weak_ptr<JVGeofencePrivacyController> weak = weakFromThis<JVGeofencePrivacyController>();
    // The result may come after the page is gone, hence the weak capture; the manager is null
    // until the page first appears.
    app->openURL("app-settings:", Value::dict(), [weak](bool opened) {
        auto self = weak.lock();
        if (!opened && self && self->m_manager)
            self->m_manager->requestAlwaysAuthorization();
    });
}

void JVGeofencePrivacyController::locationManager_didChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status)
{
    // Any lesser grant, such as use only while the app is open, stays on this page and also
    // cancels a push still waiting from an earlier report.
    if (status != CLAuthorizationStatus::AuthorizedAlways) {
        m_pushWhenActive = false;
        return;
    }
    auto app = UIApplication::sharedApplication();
    // Only the background defers the push; an inactive app, for instance under a system prompt,
    // moves on at once.
    if (app && app->applicationState() == UIApplicationState::Background) {
        m_pushWhenActive = true;
        return;
    }
    m_pushWhenActive = false;
    goToGeofenceController();
}

void JVGeofencePrivacyController::applicationActived()
{
    if (m_pushWhenActive) {
        // Cleared before the push, so the next return to the foreground does not push again.
        m_pushWhenActive = false;
        goToGeofenceController();
    }
}

void JVGeofencePrivacyController::goToGeofenceController()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto stack = nav->viewControllers();
    // A repeated status report must not stack a second choice page on the first.
    if (!stack.empty() && std::dynamic_pointer_cast<JVGeofenceTypeSelectController>(stack.back()))
        return;
    // Going back from the choice skips this page.
    auto self = sharedFromThis<JVGeofencePrivacyController>();
    // The local strong reference keeps this controller alive after the stack drops it. A stack of
    // list and this page becomes just the list, then list and choice; only the push is animated.
    std::erase_if(stack, [&](const auto& c) { return c == self; });
    nav->setViewControllers(stack, false);
    nav->pushViewController(std::make_shared<JVGeofenceTypeSelectController>(), true);
}
