/*
 * Turns the point a map comes to rest on into a named place. A position fix or a move of the map
 * ends in a settle; the settled centre goes through a throttle to reverse geocoding, and the
 * answer moves the pin, fills m_location and enables the right bar item, whose tap leads to the
 * subclass's confirm(). Two datums run side by side: m_pinCoordinate, m_userLocation and
 * m_lastLocation hold map points, while m_location holds WGS-84. A subclass has to run this
 * viewDidLoad before its own set-up, because it creates the map that the other methods use.
 */
#include "features/family/ui/JVMapBaseViewController.h"

#include <cmath>

#include "features/family/biz/JVFamilyThrottle.h"
#include "features/family/ui/JVFamilyCellParts.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "foundation/helpers/JVAuthorizationManager.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/map/MKMapView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/permission/JVLocationAlertTools.h"

namespace {

constexpr double kPinWidth = 30, kPinHeight = 40;
// In degrees, compared per axis: 1e-6 of latitude is about 0.11 m on the ground, so only a centre
// that has practically not moved counts as the same.
constexpr double kSameCentre = 1e-6;

// These two only change the struct type and leave the datum alone; going between map points and
// WGS-84 takes toMap() and toWGS().
JVLocationCoordinate2D jv(CLLocationCoordinate2D c) { return { c.latitude, c.longitude }; }
CLLocationCoordinate2D cl(JVLocationCoordinate2D c) { return { c.latitude, c.longitude }; }

} // namespace

JVMapBaseViewController::~JVMapBaseViewController()
{
    // The manager is created in viewDidLoad, so it is null when the view was never loaded.
    if (m_locationManager)
        m_locationManager->stopAllLocation();
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Needed for each WGS-84 point that is to be drawn: the position fix here, and a chosen search
// result in the subclass.
JVLocationCoordinate2D JVMapBaseViewController::toMap(JVLocationCoordinate2D wgs) { return JV_CoordinateWGS84ToGCJ02(wgs); }

// Applied once, on the way out. Calling it on a point that is already WGS-84 would shift the point
// a second time.
JVLocationCoordinate2D JVMapBaseViewController::toWGS(JVLocationCoordinate2D map) { return JV_CoordinateGCJ02ToWGS84(map); }

void JVMapBaseViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto self = sharedFromThis<JVMapBaseViewController>();
    std::weak_ptr<JVMapBaseViewController> weak = self;
    m_locationManager = std::make_shared<JXScheduledLocationManager>();
    m_locationManager->setDelegate(self);
    m_locationManager->getUserLocationWithInterval(300);
    // Needs m_locationManager to be set, because cancelling the alert runs back(), which uses it
    // without a check.
    judgeLocationPermission();
    // The user may change the permission in Settings and return, so it is judged again whenever
    // the app becomes active.
    NSNotificationCenter::defaultCenter().addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto me = weak.lock())
            me->judgeLocationPermission();
    });

    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_location")));
    // m_rightTitle is read only here, so setRightTitle() has to be called before the view loads.
    m_rightItem = JVNavigationBarItem_saveItem(m_rightTitle.empty() ? jv_localized("jv_alert_confirm") : m_rightTitle);
    // Nothing has been named yet, so m_location holds no place to hand over; named() enables the
    // item.
    m_rightItem->setStatus(jvfamily::kItemDisabled);
    m_rightItem->setAccessibilityIdentifier(rightItemIdentifier());
    m_rightItem->setTargetAction(self, &JVMapBaseViewController::callback);
    setJv_topBarRightItem(*this, m_rightItem);

    m_map = std::make_shared<MKMapView>(CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
    m_map->setAccessibilityIdentifier("map_view");
    // The pin belongs to a coordinate, not to the middle of the screen. While the map moves, its
    // frame has to be worked out again for it to stay on that coordinate.
    m_map->setRegionDidChange([weak](MKMapView&) {
        if (auto me = weak.lock())
            me->placePin();
    });
    m_map->setRegionDidSettle([weak](MKMapView&) {
        if (auto me = weak.lock())
            me->regionDidSettle();
    });
    view()->addSubview(m_map);

    m_pin = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_map_home"));
    m_pin->setAccessibilityIdentifier("map_pin");
    m_pin->setUserInteractionEnabled(false);
    // The pin and its label are subviews of the map because placePin() uses points in the map's
    // own coordinate space.
    m_map->addSubview(m_pin);
    m_callout = std::make_shared<UILabel>();
    m_callout->setFont(UIFont::systemFontOfSize(13));
    m_callout->setTextColor(JV_HexColor(0x22242C));
    m_callout->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_callout->setTextAlignment(NSTextAlignment::Center);
    m_callout->layer()->setCornerRadius(6);
    m_callout->setClipsToBounds(true);
    m_callout->setAccessibilityIdentifier("map_pin_title");
    m_callout->setUserInteractionEnabled(false);
    m_map->addSubview(m_callout);
    m_pinTitle = jv_localized("getting_location");

    m_locateButton = std::make_shared<UIButton>();
    m_locateButton->setImage(UIImage::imageNamed("JVSmartFamilyDefaultUISkin.bundle/images/locate_now"), UIControlStateNormal);
    m_locateButton->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    m_locateButton->layer()->setCornerRadius(15);
    m_locateButton->setAccessibilityIdentifier("map_auto_location");
    m_locateButton->addTarget(
        [weak](UIControl&) {
            if (auto me = weak.lock())
                me->resetMap();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(m_locateButton);
    placePin();
}

void JVMapBaseViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    m_map->setFrame(CGRect::make(0, 0, width, height));
    // Keeps the button 16 points from the right edge and 33 points lower than the top of a tab bar
    // would be. On a 375 x 812 screen with a tab bar height of 83, x is 375 - 16 - 36 = 323 and y
    // is 812 - 50 - 30 = 732.
    m_locateButton->setFrame(CGRect::make(width - 16 - 36, height - (JV_TabBarHeight() - 33) - 30, 36, 30));
    placePin();
}

// The pin's point is its bottom; the name floats over its head.
void JVMapBaseViewController::placePin()
{
    if (!m_map)
        return;
    // With the coordinate at (200, 400), the pin's frame is (185, 360, 30, 40), so the middle of
    // its bottom edge touches the point. A label 100 wide then gets (150, 330, 100, 26), which
    // ends 4 points above the pin's head.
    CGPoint at = m_map->convertCoordinate(cl(m_pinCoordinate));
    m_pin->setFrame(CGRect::make(at.x - kPinWidth / 2, at.y - kPinHeight, kPinWidth, kPinHeight));
    m_callout->setText(m_pinTitle);
    m_callout->setHidden(m_pinTitle.empty());
    // The text is measured with practically unlimited width and gets 10 points of padding on each
    // side. A long name is capped at the screen width less 32, which is 343 on a 375-point screen.
    double width = std::min(JV_ScreenWidth() - 32, m_callout->sizeThatFits({ 1e4, 24 }).width + 20);
    m_callout->setFrame(CGRect::make(at.x - width / 2, at.y - kPinHeight - 30, width, 26));
}

void JVMapBaseViewController::scheduledLocationManageDidUpdateLocations(const CLLocation& location)
{
    // One fix per opening.
    m_locationManager->stopAllLocation();
    auto here = toMap({ location.latitude, location.longitude });
    // Kept as a map point, so resetMap() can use it without converting again.
    m_userLocation = here;
    // Stands over the pin until the geocoding answer for the settled centre replaces it in
    // named().
    m_pinTitle = jv_localized("getting_location");
    m_pinCoordinate = here;
    m_map->setCenterCoordinate(cl(here));
    m_map->setVisibleWidthMetres(kRegionMetres);
    placePin();
}

void JVMapBaseViewController::scheduledLocationManageDidFailWithError(const NSError&)
{
    // Without permission its alert says it all.
    if (JV_AuthorizationLocationAvailable())
        JXProgressUtils::showError(jv_localized("can_not_locate"));
}

void JVMapBaseViewController::regionDidSettle()
{
    // mapDidSettle() comes last, so when the subclass reacts the centre has already been passed to
    // updateCityInfo().
    dropPin();
    updateCityInfo(jv(m_map->centerCoordinate()), true);
    mapDidSettle();
}

void JVMapBaseViewController::dropPin()
{
    auto frame = m_pin->frame();
    auto raised = frame;
    // The pin jumps up by half its height, 20 of its 40 points, and falls back to the frame it had
    // in 0.45 s.
    raised.origin.y -= frame.size.height / 2;
    m_pin->setFrame(raised);
    std::weak_ptr<UIImageView> pin = m_pin;
    UIView::animateWithDuration_animations(0.45, [pin, frame] {
        if (auto p = pin.lock())
            p->setFrame(frame);
    });
}

void JVMapBaseViewController::updateCityInfo(JVLocationCoordinate2D mapPoint, bool fromSettle)
{
    // Both axes must match for the call to be skipped; a move along one of them is enough to ask
    // again.
    if (std::fabs(mapPoint.latitude - m_lastLocation.latitude) <= kSameCentre
        && std::fabs(mapPoint.longitude - m_lastLocation.longitude) <= kSameCentre)
        return;
    // Remembered when the question is put, not when it is answered, so a second settle on the same
    // centre adds no request while the first is still waiting.
    m_lastLocation = mapPoint;
    // A job not yet run keeps the screen, so the latest centre is named.
    auto self = sharedFromThis<JVMapBaseViewController>();
    JVFamilyThrottle::run(throttleKey(), kGeocodeInterval, [self, mapPoint, fromSettle] {
        // From here on the screen is held weakly, so a request under way does not keep a closed
        // screen alive; its answer is then dropped.
        std::weak_ptr<JVMapBaseViewController> weak = self;
        JVFamilyPlaces::reverseGeocode(
            toWGS(mapPoint),
            [weak, mapPoint, fromSettle](const JVPlacemark& placemark) {
                if (auto me = weak.lock())
                    me->named(mapPoint, placemark, fromSettle);
            },
            [weak](const NSError&) {
                if (auto me = weak.lock())
                    me->notNamed();
            });
    });
}

void JVMapBaseViewController::named(JVLocationCoordinate2D mapPoint, const JVPlacemark& placemark, bool fromSettle)
{
    setRightStatus(jvfamily::kItemEnabled);
    std::string text = JVFamilyPlaces::placeText(placemark);
    m_pinTitle = text;
    // The pin goes to the centre that was asked about, not to the placemark's own coordinate, so
    // it marks the point the map rested on.
    m_pinCoordinate = mapPoint;
    auto wgs = toWGS(mapPoint);
    m_location = JVMapItem { wgs.latitude, wgs.longitude, text };
    // Title and coordinate have to be set before this, as placePin() reads both.
    placePin();
    if (fromSettle)
        centreNamed(placemark);
}

void JVMapBaseViewController::notNamed()
{
    // m_location, the title and the pin keep their earlier values here; only the state of the bar
    // item changes.
    setRightStatus(jvfamily::kItemDisabled);
    if (JV_AuthorizationLocationAvailable())
        JXProgressUtils::showError(jv_localized("can_not_locate"));
}

// The bar draws an item as it was handed over: hand it again.
void JVMapBaseViewController::setRightStatus(unsigned status)
{
    // Skips handing the item over again when nothing changes, as when one centre after another is
    // named.
    if (m_rightItem->status() == status)
        return;
    m_rightItem->setStatus(status);
    setJv_topBarRightItem(*this, m_rightItem);
}

void JVMapBaseViewController::resetMap()
{
    // Before the first fix there is nowhere to go back to.
    if (!m_userLocation)
        return;
    m_pinCoordinate = *m_userLocation;
    m_map->setCenterCoordinate(cl(*m_userLocation));
    // The zoom is restored along with the centre, so the view is the same as right after the fix.
    m_map->setVisibleWidthMetres(kRegionMetres);
    placePin();
}

void JVMapBaseViewController::callback(JVNavigationBarItem&)
{
    // Permission can be withdrawn while the screen is open, so it is checked at the tap as well as
    // at opening.
    if (!JV_AuthorizationLocationAvailable())
        return judgeLocationPermission();
    confirm();
}

void JVMapBaseViewController::back()
{
    m_locationManager->stopAllLocation();
    JVFamilyScreens::close(*this);
}

void JVMapBaseViewController::judgeLocationPermission()
{
    std::weak_ptr<JVMapBaseViewController> weak = weakFromThis<JVMapBaseViewController>();
    // The device-wide switch is judged first: while it is off, the app's own permission would not
    // help, and only one of the two alerts is shown.
    if (!CLLocationManager::locationServicesEnabled()) {
        // This method runs at opening, on each return to the app and on a tap of the right item;
        // the check keeps a second alert from stacking on the first.
        if (m_sysPermissionView && m_sysPermissionView->isShowing())
            return;
        m_sysPermissionView = JVAlertView::initWithTitle(jv_localized("jv_location_tips"), jv_localized("jv_location_details_step"),
            JVAlertViewStyle::Alert, {}, jv_localized("cancel_tip"), [weak](const JVAlertView::Ptr&, long) {
                if (auto me = weak.lock())
                    me->back();
            });
        m_sysPermissionView->show();
        return;
    }
    // Here the stored pointer itself marks the alert as shown, so it has to be reset before the
    // alert can come up again.
    if (JV_AuthorizationLocationAvailable() || m_appPermissionView)
        return;
    std::string message = jv_localized("location_permission_detail_ios");
    // Puts the app's name in place of the two characters "%@". A translation without the
    // placeholder is shown unchanged.
    if (auto at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, JV_MainBundleName());
    m_appPermissionView = JVLocationAlertTools::showAlertView(message, { jv_localized("open_permisions") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto me = weak.lock();
            if (!me)
                return;
            // Index 0 is the cancel choice; another index opens the location settings first. Both
            // ways end in back().
            if (index != 0) {
                UIApplication::sharedApplication()->openURL(jv_appPrefsLocation());
                me->m_appPermissionView.reset();
            }
            me->back();
        });
}
