#include "features/scene/condition/JVGeofenceLocationController.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVGeoFenceSearchBar.h"
#include "features/scene/condition/JVGeoPositionSignView.h"
#include "features/scene/condition/JVGeoSearchResultView.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVPostionShowingView.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "platform/foundation/CLLocation.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIScreenEdgePanGestureRecognizer.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/map/MKMapView.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVGeofenceLocationController);
JV_INSTANCE_VARIABLES(JVGeofenceLocationController, m_map, m_positionSignView, m_postionShowingView, m_searchBar,
    m_searchResultView, m_locationButton)

namespace {

constexpr double kMapButtonSide = 36, kMapButtonGap = 8;

// Positions from the phone, the home and stored conditions are WGS-84; the
// map's are GCJ-02 inside mainland China (the same elsewhere). The place
// table's positions are the map's own.
CLLocationCoordinate2D toMap(CLLocationCoordinate2D wgs)
{
    auto gcj = JV_CoordinateWGS84ToGCJ02({ wgs.latitude, wgs.longitude });
    return { gcj.latitude, gcj.longitude };
}

CLLocationCoordinate2D fromMap(CLLocationCoordinate2D map)
{
    auto wgs = JV_CoordinateGCJ02ToWGS84({ map.latitude, map.longitude });
    return { wgs.latitude, wgs.longitude };
}

// The current home's place, on the map's coordinates; a home with either
// coordinate exactly 0 has none.
std::optional<CLLocationCoordinate2D> homePlace()
{
    auto home = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    auto model = home ? home->homeModel() : nullptr;
    if (!model || model->latitude() == 0 || model->longitude() == 0)
        return std::nullopt;
    return toMap({ model->latitude(), model->longitude() });
}

// Without a home's place or a fix, the first place the app knows.
CLLocationCoordinate2D knownPlace()
{
    const auto& places = MKPlaceTable::shared()->places();
    return places.empty() ? CLLocationCoordinate2D { 0, 0 } : places.front().coordinate;
}

// The map's zoom at which it spans `degrees` of longitude across `width` points.
double zoomForSpan(double width, double degrees) { return std::log2(360.0 * width / (256.0 * degrees)); }

} // namespace

void JVGeofenceLocationController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    if (!m_draft)
        m_draft = std::make_shared<JarvoSmartSceneConditionModel>();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_geofence_maptitle")));
    m_nextItem = JVNavigationBarItem_saveItem(jv_localized("next"));
    m_nextItem->setAccessibilityIdentifier("geographic_next");
    m_nextItem->setTargetAction(sharedFromThis<JVGeofenceLocationController>(), &JVGeofenceLocationController::nextItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
    view()->setBackgroundColor(UIColor::whiteColor());
    const double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    // The phone's position, once. A fence is watched while the app is
    // away, so the location is asked for at all times (an existing fence
    // reaches this screen without the guidance).
    if (auto here = CLLocationSource::currentLocation())
        m_userLocation = toMap(here->coordinate());
    m_locationManager = std::make_shared<JXScheduledLocationManager>();
    m_locationManager->setDelegate(std::dynamic_pointer_cast<JXScheduledLocationManagerDelegate>(sharedFromThis<JVGeofenceLocationController>()));
    m_locationManager->locationManager()->requestAlwaysAuthorization();
    m_locationManager->getUserLocationWithInterval(300);

    m_map = std::make_shared<MKMapView>(CGRect::make(0, 0, width, height));
    m_map->setTintColor(UIColor::colorWithRed(70 / 255.0, 175 / 255.0, 105 / 255.0));
    m_map->setAccessibilityIdentifier("geofence_map");
    view()->addSubview(m_map);
    // A tap on the map puts the search bar back.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    tap->addTarget([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->tapRecognize(g);
    });
    m_map->addGestureRecognizer(tap);
    // Zoomed out or in past these, the circle would name no sensible place:
    // a pinch may go a little beyond, and the map springs back when it rests.
    m_map->setZoomLimits(zoomForSpan(width, kMaxLongitudeSpan) - kOvershoot, zoomForSpan(width, kMinLongitudeSpan) + kOvershoot);
    // The platform's map draws at once: it has finished loading here.
    mapViewDidFinishLoadingMap(*m_map);
    for (const auto& p : MKPlaceTable::shared()->places())
        m_map->addAnnotation({ p.coordinate, p.name });

    // The circle on the map's centre, the pin and the radius on the circle's.
    const double side = std::ceil(width * kBarWidthShare);
    const CGPoint centre = m_map->frame().center();
    m_positionSignView = std::make_shared<JVGeoPositionSignView>(CGRect::make(centre.x - side / 2, centre.y - side / 2, side, side));
    view()->addSubview(m_positionSignView);
    m_postionShowingView = std::make_shared<JVPostionShowingView>();
    m_postionShowingView->setFrame(CGRect::make(side / 2 - 125, side / 2, 250, 0));
    m_positionSignView->addSubview(m_postionShowingView);

    buildSearch();
    buildButtons();
    view()->addSubview(m_searchResultView);
    m_map->setRegionDidChange([weak](MKMapView&) {
        if (auto self = weak.lock(); self && self->m_searchResultView)
            self->willUpdateCityInfo(self->m_map->centerCoordinate());
    });
    m_map->setRegionDidSettle([weak](MKMapView&) {
        if (auto self = weak.lock(); self && self->m_searchResultView)
            self->springBack();
    });
    willUpdateCityInfo(m_map->centerCoordinate());
}

JVGeofenceLocationController::~JVGeofenceLocationController() { giveBackBackSwipe(); }

void JVGeofenceLocationController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    takeBackSwipe();
}

void JVGeofenceLocationController::viewWillDisappear(bool animated)
{
    giveBackBackSwipe();
    JXBaseViewController::viewWillDisappear(animated);
}

void JVGeofenceLocationController::takeBackSwipe()
{
    auto nav = navigationController();
    auto root = nav ? nav->viewIfLoaded() : nullptr;
    if (!root || m_backSwipe.lock())
        return;
    for (const auto& recognizer : root->gestureRecognizers()) {
        if (!std::dynamic_pointer_cast<UIScreenEdgePanGestureRecognizer>(recognizer))
            continue;
        m_backSwipe = recognizer;
        m_backSwipeDelegate = recognizer->delegate();
        recognizer->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedFromThis<JVGeofenceLocationController>()));
        return;
    }
}

void JVGeofenceLocationController::giveBackBackSwipe()
{
    if (auto recognizer = m_backSwipe.lock())
        recognizer->setDelegate(m_backSwipeDelegate);
    m_backSwipe.reset();
    m_backSwipeDelegate.reset();
}

std::optional<bool> JVGeofenceLocationController::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    // Whether a back swipe may begin at all stays the navigation's answer.
    if (auto before = m_backSwipeDelegate.lock(); before && &recognizer == m_backSwipe.lock().get())
        return before->gestureRecognizerShouldBegin(recognizer);
    return std::nullopt;
}

std::optional<bool> JVGeofenceLocationController::gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIGestureRecognizer& recognizer, UIGestureRecognizer&)
{
    return &recognizer == m_backSwipe.lock().get() ? std::optional<bool>(true) : std::nullopt;
}

std::optional<bool> JVGeofenceLocationController::gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(
    UIGestureRecognizer& recognizer, UIGestureRecognizer&)
{
    return &recognizer == m_backSwipe.lock().get() ? std::optional<bool>(true) : std::nullopt;
}

void JVGeofenceLocationController::buildSearch()
{
    const double width = JV_ScreenWidth(), barWidth = width * kBarWidthShare;
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    m_searchBar = std::make_shared<JVGeoFenceSearchBar>(CGRect::make((width - barWidth) / 2, searchBarTop(false), barWidth, kBarHeight));
    m_searchBar->setAccessibilityIdentifier("geographic_search");
    m_searchBar->refreshViewWithData(std::nullopt);
    m_searchBar->setDidTextChanged([weak](const std::string& text) {
        if (auto self = weak.lock())
            self->m_searchResultView->geoUpdateWithCoordinateRegion(self->m_map->centerCoordinate(), text);
    });
    m_searchBar->setDidTapBlock([weak] {
        if (auto self = weak.lock())
            self->showSearchBarAnimation();
    });
    m_searchBar->setDidTapBack([weak] {
        if (auto self = weak.lock())
            self->hideSearchBarAnimation();
    });
    view()->addSubview(m_searchBar);

    m_searchResultView = JVGeoSearchResultView::make();
    placeResults();
    m_searchResultView->setDidSelectedBlock([weak](const MKPlace& place) {
        if (auto self = weak.lock())
            self->resetMapWithMapItem(place);
    });
    // Scrolling the list closes the keyboard.
    m_searchResultView->setDidStartScrollBlock([weak] {
        if (auto self = weak.lock())
            self->m_searchBar->searchLocationTextField()->resignFirstResponder();
    });
}

void JVGeofenceLocationController::buildButtons()
{
    const double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    auto mapButton = [&](const char* image, const char* identifier, double y, std::function<void(JVGeofenceLocationController&)> action) {
        auto button = std::make_shared<UIButton>();
        button->setFrame(CGRect::make(width - 10 - kMapButtonSide, y, kMapButtonSide, kMapButtonSide));
        button->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
        button->layer()->setCornerRadius(4);
        button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->setAccessibilityIdentifier(identifier);
        button->addTarget(
            [weak, action](UIControl&) {
                if (auto self = weak.lock())
                    action(*self);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(button);
        return button;
    };
    // Back to the phone's position, the zoom kept.
    m_locationButton = mapButton("JVSmartSceneModule.bundle/images/jv_user_location", "geofence_locate", height - 70,
        [](JVGeofenceLocationController& self) { self.zoomWithRadius(0); });
    m_locationButton->setAccessibilityLabel(jv_localized("jv_geofence_maptitle"));
    // One pointer cannot pinch: a wider circle is the map zoomed out.
    const double step = kMapButtonSide + kMapButtonGap;
    auto plus = mapButton("JVSmartSceneModule.bundle/images/jv_scene_right_step_button", "geofence_radius_plus", height - 70 - 2 * step,
        [](JVGeofenceLocationController& self) { self.stepRadius(1); });
    plus->setAccessibilityLabel(jv_localized("jv_accessibility_increase"));
    auto minus = mapButton("JVSmartSceneModule.bundle/images/jv_scene_left_step_button", "geofence_radius_minus", height - 70 - step,
        [](JVGeofenceLocationController& self) { self.stepRadius(-1); });
    minus->setAccessibilityLabel(jv_localized("jv_accessibility_decrease"));
}

void JVGeofenceLocationController::placeResults()
{
    // Under the bar, as wide, down to the bottom.
    CGRect bar = m_searchBar->frame();
    double top = bar.maxY() + kResultsBelowBar;
    m_searchResultView->setFrame(CGRect::make(bar.origin.x, top, bar.size.width, std::max(0.0, JV_ScreenHeight() - top)));
}

std::string JVGeofenceLocationController::placeName() const
{
    return m_searchBar ? m_searchBar->searchLocationTextField()->text() : std::string();
}

const std::vector<MKPlace>& JVGeofenceLocationController::results() const
{
    static const std::vector<MKPlace> none;
    return m_searchResultView ? m_searchResultView->datas() : none;
}

double JVGeofenceLocationController::longitudeSpan() const
{
    return 360.0 * m_map->bounds().size.width / (256.0 * std::exp2(m_map->zoomLevel()));
}

void JVGeofenceLocationController::updateRadius()
{
    // From the centre to the circle's edge, 0.9 of the half width away;
    // outside the window of sensible zooms the radius stays.
    double span = longitudeSpan();
    if (!(span > kLabelMinSpan && span <= kLabelMaxSpan))
        return;
    auto centre = m_map->centerCoordinate();
    CLLocation here(centre.latitude, centre.longitude), edge(centre.latitude, centre.longitude - span * 0.5 * 0.9);
    m_radius = here.distanceFromLocation(edge);
}

void JVGeofenceLocationController::zoomWithRadius(double radius)
{
    if (!m_userLocation)
        return;
    m_map->setCenterCoordinate(*m_userLocation);
    if (radius != 0)
        m_map->setVisibleWidthMetres(kNewFenceSpanMetres);
}

void JVGeofenceLocationController::resetMapWithFence()
{
    if (!m_isFirstLoaded)
        return;
    m_isFirstLoaded = false;
    // A stored fence where it is, else the home, else the phone.
    auto place = JVGeofenceCondition::geoLocation(*m_draft);
    auto home = place ? std::nullopt : homePlace();
    double stored = JVGeofenceCondition::geoRadius(*m_draft);
    if (!place && !home && m_userLocation) {
        zoomWithRadius(kNewFenceSpanMetres);
    } else {
        m_map->setCenterCoordinate(place ? toMap(place->coordinate()) : home ? *home : knownPlace());
        // The circle spans 0.9 of the width: a stored radius shows as it was.
        m_map->setVisibleWidthMetres(place && stored > 0 ? 2 * stored * 10 / 9 : kNewFenceSpanMetres);
    }
    // A stored radius past the limits opens at the nearest one.
    m_map->setZoomLevel(std::clamp(m_map->zoomLevel(), limitZoom(true), limitZoom(false)));
}

void JVGeofenceLocationController::scheduledLocationManageDidUpdateLocations(const CLLocation& location)
{
    if (m_locationManager)
        m_locationManager->stopAllLocation();
    m_userLocation = toMap(location.coordinate());
}

void JVGeofenceLocationController::scheduledLocationManageDidFailWithError(const NSError&)
{
    JXProgressUtils::showError(jv_localized("can_not_locate"));
}

void JVGeofenceLocationController::showSearchBarAnimation()
{
    if (m_hideStatusBar)
        return;
    slideSearchBar(true);
}

void JVGeofenceLocationController::mapViewDidFinishLoadingMap(MKMapView&) { resetMapWithFence(); }

void JVGeofenceLocationController::tapRecognize(UIGestureRecognizer& recognizer)
{
    if (recognizer.state() == UIGestureRecognizerState::Ended)
        hideSearchBarAnimation();
}

void JVGeofenceLocationController::hideSearchBarAnimation()
{
    if (!m_hideStatusBar)
        return;
    slideSearchBar(false);
}

double JVGeofenceLocationController::searchBarTop(bool raised)
{
    return raised ? kRaisedBarTop + JV_ScreenSafeTop() : JV_NaviBarHeight() + kBarBelowTopBar;
}

void JVGeofenceLocationController::slideSearchBar(bool raised)
{
    // Raised, the bar takes the top bar's place: the status bar hides and
    // the top bar slides off the screen.
    m_hideStatusBar = raised;
    setStatusBarHidden(raised);
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kSlideDuration, 0, 0.6, 0.4, UIViewAnimationOptionCurveEaseIn,
        [weak, raised] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_searchResultView->setShouldShowResult(raised);
            if (!raised)
                self->m_searchResultView->setHidden(true);
            setJv_topBarTransform(*self, raised ? CGAffineTransform::makeTranslation(0, -JV_NaviBarHeight()) : CGAffineTransform::identity());
            CGRect bar = self->m_searchBar->frame();
            bar.origin.y = searchBarTop(raised);
            self->m_searchBar->setFrame(bar);
            self->m_searchBar->setEditingStatus(raised);
        },
        [weak, raised](bool) {
            if (auto self = weak.lock(); self && raised)
                self->placeResults();
        });
    // Lowered, the list sits under the bar where it will be next time.
    if (!raised)
        placeResults();
}

void JVGeofenceLocationController::willUpdateCityInfo(const CLLocationCoordinate2D& centre)
{
    // Any movement of the map while typing lowers the bar.
    if (m_hideStatusBar && m_searchBar->searchLocationTextField()->isFirstResponder())
        hideSearchBarAnimation();
    updateRadius();
    // Whole metres shown; the condition keeps the distance as it is.
    m_postionShowingView->updateRadius(m_radius);
    updateCityInfo(centre);
}

void JVGeofenceLocationController::updateCityInfo(const CLLocationCoordinate2D& centre)
{
    // The bar names the place under the centre (a nameless place, the
    // prompt); where no place is known it keeps its text.
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    geocoderWithLatitude_longitude_success_failure(
        centre.latitude, centre.longitude,
        [weak](const std::string& name) {
            if (auto self = weak.lock())
                self->m_searchBar->refreshViewWithData(name);
        },
        [] {});
}

void JVGeofenceLocationController::geocoderWithLatitude_longitude_success_failure(double latitude, double longitude,
    const std::function<void(const std::string& name)>& success, const std::function<void()>& failure)
{
    auto table = MKPlaceTable::shared();
    auto near = table ? table->nameNear({ latitude, longitude }) : std::nullopt;
    if (near) {
        if (success)
            success(near->name);
    } else if (failure) {
        failure();
    }
}

void JVGeofenceLocationController::stepRadius(int direction)
{
    // A wider circle is a map zoomed out; the radius follows the map, the
    // buttons never past the limits.
    double zoom = m_map->zoomLevel() - direction * kZoomStep;
    m_map->setZoomLevel(std::clamp(zoom, limitZoom(true), limitZoom(false)));
    willUpdateCityInfo(m_map->centerCoordinate());
}

double JVGeofenceLocationController::limitZoom(bool widest) const
{
    return zoomForSpan(m_map->bounds().size.width, widest ? kMaxLongitudeSpan : kMinLongitudeSpan);
}

void JVGeofenceLocationController::springBack()
{
    double span = longitudeSpan();
    if (span > kSpringMaxSpan)
        m_map->setZoomLevel(limitZoom(true));
    else if (span < kSpringMinSpan)
        m_map->setZoomLevel(limitZoom(false));
    else
        return;
    willUpdateCityInfo(m_map->centerCoordinate());
}

void JVGeofenceLocationController::resetMapWithMapItem(const MKPlace& place)
{
    m_map->setCenterCoordinate(place.coordinate);
}

JVGeofenceDataEntity JVGeofenceLocationController::currentFence() const
{
    JVGeofenceDataEntity fence;
    // What the bar shows is the place's name; an emptied bar, the hint.
    fence.fenceTitle = placeName();
    if (fence.fenceTitle.empty())
        fence.fenceTitle = jv_localized("jv_geofence_search");
    fence.fenceRadius = m_radius;
    fence.fenceLocation = fromMap(m_map->centerCoordinate());
    if (m_userLocation) {
        fence.selfLocation = fromMap(*m_userLocation);
        fence.fenceInside = CLLocation(fence.selfLocation->latitude, fence.selfLocation->longitude)
                                .distanceFromLocation(CLLocation(fence.fenceLocation.latitude, fence.fenceLocation.longitude))
            <= fence.fenceRadius;
    }
    fence.fenceType = JVGeofenceCondition::fenceType(*m_draft) == JVGeofenceCondition::Exit ? JVGeofenceCondition::Exit
                                                                                          : JVGeofenceCondition::Enter;
    return fence;
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVGeofenceLocationController::save()
{
    const auto fence = currentFence();
    auto c = std::make_shared<JarvoSmartSceneConditionModel>(*m_draft);
    c->entityType = JVGeofenceCondition::kEntityType;
    JVGeofenceCondition::setGeoLati(*c, fence.fenceLocation.latitude);
    JVGeofenceCondition::setGeoLonti(*c, fence.fenceLocation.longitude);
    JVGeofenceCondition::setGeoRadius(*c, fence.fenceRadius);
    JVGeofenceCondition::setGeoTitle(*c, fence.fenceTitle);
    c->entityName = fence.fenceTitle;
    bool enter = fence.fenceType != JVGeofenceCondition::Exit;
    c->exprDisplay = jv_localized(enter ? "jv_geofence_arrive" : "jv_geofence_leave") + ":" + fence.fenceTitle;
    return c;
}

void JVGeofenceLocationController::nextItemAction(JVNavigationBarItem&)
{
    auto c = save();
    // A rule has one place: the fence takes the place of its first one,
    // whichever the flow was opened from.
    std::int64_t position = -1;
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (std::size_t i = 0; i < scene->conditions.size() && position < 0; ++i)
            if (scene->conditions[i] && scene->conditions[i]->entityType == JVGeofenceCondition::kEntityType)
                position = std::int64_t(i);
    JVConditionHandBack::condition(*this, c, position);
}
