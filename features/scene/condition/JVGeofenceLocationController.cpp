#include "features/scene/condition/JVGeofenceLocationController.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVPostionShowingView.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/CLLocation.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/map/MKMapView.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVGeofenceLocationController);
JV_INSTANCE_VARIABLES(JVGeofenceLocationController, m_searchField, m_searchBar, m_searchIcon)

namespace {

constexpr double kMapHeight = 300;

std::shared_ptr<UILabel> makeLabel(double size, unsigned colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(JV_HexColor(colour));
    return l;
}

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

// Where a new geofence starts: the phone, else the home, else the first
// place the app knows.
CLLocationCoordinate2D startPlace()
{
    if (auto here = CLLocationSource::currentLocation())
        return toMap(here->coordinate());
    auto home = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    if (auto model = home ? home->homeModel() : nullptr; model && model->latitude() != 0 && model->longitude() != 0)
        return toMap({ model->latitude(), model->longitude() });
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
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_geofence_place")));
    m_saveItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_saveItem->setAccessibilityIdentifier("geofence_save");
    m_saveItem->setTargetAction(sharedFromThis<JVGeofenceLocationController>(), &JVGeofenceLocationController::saveItemAction);
    setJv_topBarRightItem(*this, m_saveItem);
    view()->setBackgroundColor(JV_HexColor(0xF5F6F7));
    double width = JV_ScreenWidth(), top = JV_NaviBarHeight();

    // The results lie over the map, under the field.
    m_resultsView = std::make_shared<UIView>();
    m_resultsView->setFrame(CGRect::make(16, top + 44, width - 32, 0));
    m_resultsView->setBackgroundColor(JV_HexColor(0xFFFFFF));
    // The bar: lowered it only takes a tap, which raises it; raised it
    // edits, and its icon goes back down.
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    m_searchBar = std::make_shared<UIControl>();
    m_searchBar->setFrame(CGRect::make(16, top + 8, width - 32, 36));
    m_searchBar->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_searchBar->setAccessibilityIdentifier("geofence_search_bar");
    m_searchBar->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && !self->m_searchRaised)
                self->setEditingStatus(true);
        },
        UIControlEventTouchUpInside);
    m_searchIcon = std::make_shared<UIButton>();
    m_searchIcon->setFrame(CGRect::make(16, 8, 20, 20));
    m_searchIcon->setAccessibilityIdentifier("geofence_search_icon");
    m_searchIcon->setAccessibilityLabel(jv_localized("jv_geofence_search"));
    m_searchIcon->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->m_searchRaised)
                self->setEditingStatus(false);
        },
        UIControlEventTouchUpInside);
    m_searchBar->addSubview(m_searchIcon);
    m_searchField = std::make_shared<UITextField>();
    m_searchField->setFrame(CGRect::make(16 + 20 + 16, 0, width - 32 - 48 - 20, 36));
    m_searchField->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_searchField->setPlaceholder(jv_localized("jv_geofence_search"));
    m_searchField->setAccessibilityIdentifier("geofence_search");
    m_searchField->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->searchSoon(self->m_searchField->text());
        },
        UIControlEventEditingChanged);
    // The field is the place's name too: its clear button empties it
    // without a search, so a name of one's own can be typed.
    auto clear = std::make_shared<UIButton>();
    clear->setFrame(CGRect::make(0, 0, 30, 36));
    clear->setTitle("\xC3\x97", UIControlStateNormal);
    clear->setTitleColor(JV_HexColor(0xA2A3AA), UIControlStateNormal);
    clear->setAccessibilityIdentifier("setpw_delete");
    clear->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->m_searchField->setText("");
        },
        UIControlEventTouchUpInside);
    m_searchField->setRightView(clear);
    m_searchBar->addSubview(m_searchField);
    view()->addSubview(m_searchBar);
    setEditingStatus(false);

    m_map = std::make_shared<MKMapView>(CGRect::make(0, top + 52, width, kMapHeight));
    m_map->setAccessibilityIdentifier("geofence_map");
    view()->addSubview(m_map);
    // Zoomed out or in past these, the circle would name no sensible place:
    // a pinch may go a little beyond, and the map springs back when it rests.
    m_map->setZoomLimits(zoomForSpan(width, kMaxLongitudeSpan) - kOvershoot, zoomForSpan(width, kMinLongitudeSpan) + kOvershoot);
    auto place = JVGeofenceCondition::geoLocation(*m_draft);
    m_map->setCenterCoordinate(place ? toMap(place->coordinate()) : startPlace());
    // The circle spans 0.9 of the width: a stored radius shows as it was.
    double stored = JVGeofenceCondition::geoRadius(*m_draft);
    m_map->setVisibleWidthMetres(stored > 0 ? 2 * stored * 10 / 9 : kNewFenceSpanMetres);
    // A stored radius past the limits opens at the nearest one.
    m_map->setZoomLevel(std::clamp(m_map->zoomLevel(), limitZoom(true), limitZoom(false)));
    for (const auto& p : MKPlaceTable::shared()->places())
        m_map->addAnnotation({ p.coordinate, p.name });
    // The pin on the centre, the radius over it; the map takes the touches.
    m_position = std::make_shared<JVPostionShowingView>();
    m_position->setFrame(m_map->frame());
    view()->addSubview(m_position);
    m_map->setRegionDidChange([weak](MKMapView&) {
        if (auto self = weak.lock(); self && self->m_placeLabel)
            self->refresh();
    });
    m_map->setRegionDidSettle([weak](MKMapView&) {
        if (auto self = weak.lock(); self && self->m_placeLabel)
            self->springBack();
    });

    double y = top + 52 + kMapHeight;
    auto panel = std::make_shared<UIView>();
    panel->setBackgroundColor(JV_HexColor(0xFFFFFF));
    panel->setFrame(CGRect::make(0, y, width, 120));
    view()->addSubview(panel);
    m_placeLabel = makeLabel(16, 0x22242C);
    m_placeLabel->setAccessibilityIdentifier("geofence_place_name");
    m_placeLabel->setFrame(CGRect::make(16, 12, width - 32, 22));
    panel->addSubview(m_placeLabel);
    for (int direction : { -1, 1 }) {
        auto button = std::make_shared<UIButton>();
        button->setImage(UIImage::imageNamed(direction < 0 ? "JVSmartSceneModule.bundle/images/jv_scene_left_step_button"
                                                           : "JVSmartSceneModule.bundle/images/jv_scene_right_step_button"),
            UIControlStateNormal);
        button->setAccessibilityLabel(jv_localized(direction < 0 ? "jv_accessibility_decrease" : "jv_accessibility_increase"));
        button->setAccessibilityIdentifier(direction < 0 ? "geofence_radius_minus" : "geofence_radius_plus");
        button->setFrame(CGRect::make(direction < 0 ? 16 : width - 64, 60, 48, 40));
        button->addTarget(
            [weak, direction](UIControl&) {
                if (auto self = weak.lock())
                    self->stepRadius(direction);
            },
            UIControlEventTouchUpInside);
        panel->addSubview(button);
    }
    // Back to the phone's position, the zoom kept.
    auto locate = std::make_shared<UIButton>();
    locate->setFrame(CGRect::make(width - 46, top + 52 + kMapHeight - 46, 36, 36));
    locate->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    locate->layer()->setCornerRadius(4);
    locate->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_user_location"), UIControlStateNormal);
    locate->setAccessibilityIdentifier("geofence_locate");
    locate->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->locate();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(locate);
    view()->addSubview(m_resultsView);
    refresh();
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

void JVGeofenceLocationController::locate()
{
    if (auto here = CLLocationSource::currentLocation())
        m_map->setCenterCoordinate(toMap(here->coordinate()));
}

void JVGeofenceLocationController::setEditingStatus(bool raised)
{
    m_searchRaised = raised;
    m_searchField->setTextColor(raised ? JV_HexColor(0x22242C) : UIColor::colorWithRed(162 / 255.0, 163 / 255.0, 170 / 255.0));
    m_searchIcon->setImage(UIImage::imageNamed(raised ? "JVSmartSceneModule.bundle/images/jv_geofence_search_back"
                                                      : "JVSmartSceneModule.bundle/images/jv_geofence_search"),
        UIControlStateNormal);
    m_searchIcon->setUserInteractionEnabled(raised);
    m_searchField->setUserInteractionEnabled(raised);
    slideSearchBar(raised);
    if (raised) {
        m_searchField->becomeFirstResponder();
    } else {
        m_searchField->resignFirstResponder();
        // Lowered, the list of places found goes.
        search("");
    }
}

double JVGeofenceLocationController::searchBarTop(bool raised)
{
    return raised ? kRaisedBarTop + JV_ScreenSafeTop() : JV_NaviBarHeight() + 8;
}

void JVGeofenceLocationController::slideSearchBar(bool raised)
{
    // Raised, the bar takes the top bar's place: the status bar hides and
    // the top bar slides off the screen.
    if (raised == statusBarHidden())
        return;
    setStatusBarHidden(raised);
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        kSlideDuration, 0, 0.6, 0.4, UIViewAnimationOptionCurveEaseIn,
        [weak, raised] {
            auto self = weak.lock();
            if (!self)
                return;
            setJv_topBarTransform(*self, raised ? CGAffineTransform::makeTranslation(0, -JV_NaviBarHeight()) : CGAffineTransform::identity());
            CGRect bar = self->m_searchBar->frame();
            bar.origin.y = searchBarTop(raised);
            self->m_searchBar->setFrame(bar);
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                CGRect list = self->m_resultsView->frame();
                list.origin.y = self->m_searchBar->frame().maxY();
                self->m_resultsView->setFrame(list);
            }
        });
}

void JVGeofenceLocationController::refresh()
{
    // Any movement of the map lowers a raised bar.
    if (m_searchRaised && m_searchField->isFirstResponder())
        setEditingStatus(false);
    auto centre = m_map->centerCoordinate();
    updateRadius();
    m_map->setCircle(MKCircle { centre, m_radius });
    // After every movement the field names the place under the centre; a
    // place without a name leaves the field as it is.
    if (auto near = MKPlaceTable::shared()->nameNear(centre))
        m_searchField->setText(near->name.empty() ? jv_localized("jv_geofence_search") : near->name);
    m_place = m_searchField->text();
    m_placeLabel->setText(m_place);
    // Whole metres shown; the condition keeps the distance as it is.
    m_position->updateRadius(m_radius);
}

void JVGeofenceLocationController::stepRadius(int direction)
{
    // A wider circle is a map zoomed out; the radius follows the map, the
    // buttons never past the limits.
    double zoom = m_map->zoomLevel() - direction * kZoomStep;
    m_map->setZoomLevel(std::clamp(zoom, limitZoom(true), limitZoom(false)));
    refresh();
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
    refresh();
}

void JVGeofenceLocationController::searchSoon(const std::string& text)
{
    m_place = text;
    if (m_placeLabel)
        m_placeLabel->setText(text);
    // Only the last of quick keystrokes is searched.
    std::uint64_t serial = ++m_searchSerial;
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    DispatchQueue::main()->after(kSearchDelay, [weak, serial, text] {
        // A bar lowered meanwhile shows no list.
        if (auto self = weak.lock(); self && self->m_searchSerial == serial && self->m_searchRaised)
            self->search(text);
    });
}

void JVGeofenceLocationController::search(const std::string& text)
{
    m_results = MKPlaceTable::shared()->search(text);
    if (!m_resultsView)
        return;
    auto old = m_resultsView->subviews();
    for (const auto& sub : old)
        if (sub)
            sub->removeFromSuperview();
    std::weak_ptr<JVGeofenceLocationController> weak = weakFromThis<JVGeofenceLocationController>();
    double rowHeight = 40;
    for (std::size_t i = 0; i < m_results.size() && i < 5; ++i) {
        auto row = std::make_shared<UIControl>();
        row->setFrame(CGRect::make(0, double(i) * rowHeight, m_resultsView->frame().size.width, rowHeight));
        row->setAccessibilityIdentifier("geofence_result_" + std::to_string(i));
        auto label = makeLabel(14, 0x22242C);
        label->setText(m_results[i].name + "  " + m_results[i].address);
        label->setFrame(CGRect::make(12, 0, m_resultsView->frame().size.width - 24, rowHeight));
        row->addSubview(label);
        row->addTarget(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->chooseResult(i);
            },
            UIControlEventTouchUpInside);
        m_resultsView->addSubview(row);
    }
    auto frame = m_resultsView->frame();
    frame.size.height = double(std::min<std::size_t>(m_results.size(), 5)) * rowHeight;
    m_resultsView->setFrame(frame);
    view()->bringSubviewToFront(m_resultsView.get());
}

void JVGeofenceLocationController::chooseResult(std::size_t index)
{
    if (index >= m_results.size())
        return;
    // Moving the map lowers the bar, which empties the list: keep the place.
    auto chosen = m_results[index];
    std::string name = chosen.name;
    m_map->setCenterCoordinate(chosen.coordinate);
    search("");
    refresh();
    // The place's own name, whatever the table names near it.
    m_searchField->setText(name);
    m_place = name;
    m_placeLabel->setText(m_place);
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVGeofenceLocationController::save()
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>(*m_draft);
    c->entityType = JVGeofenceCondition::kEntityType;
    auto centre = fromMap(m_map->centerCoordinate());
    JVGeofenceCondition::setGeoLati(*c, centre.latitude);
    JVGeofenceCondition::setGeoLonti(*c, centre.longitude);
    JVGeofenceCondition::setGeoRadius(*c, m_radius);
    // What the field shows is the place's name.
    std::string title = m_searchField ? m_searchField->text() : m_place;
    if (title.empty())
        title = jv_localized("jv_geofence_search");
    m_place = title;
    JVGeofenceCondition::setGeoTitle(*c, m_place);
    c->entityName = m_place;
    bool enter = JVGeofenceCondition::fenceType(*c) != JVGeofenceCondition::Exit;
    c->exprDisplay = jv_localized(enter ? "jv_geofence_arrive" : "jv_geofence_leave") + ":" + m_place;
    return c;
}

void JVGeofenceLocationController::saveItemAction(JVNavigationBarItem&)
{
    auto c = save();
    // In the place of the condition the flow was opened from.
    std::int64_t position = -1;
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (std::size_t i = 0; i < scene->conditions.size(); ++i)
            if (m_original && scene->conditions[i] == m_original)
                position = std::int64_t(i);
    JVConditionHandBack::condition(*this, c, position);
}
