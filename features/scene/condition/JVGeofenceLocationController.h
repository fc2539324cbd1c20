#pragma once
// JVGeofenceLocationController: where the geofence lies. A full-screen
// map (MKMapView) under a circle fixed on its centre
// (JVGeoPositionSignView): the user moves and zooms the map beneath it.
// The map opens on the condition's place, else the home's, else the
// phone's. The circle spans 0.9 of the width: its radius is the ground
// distance it covers, within zoom limits of about 100 m to 1 km; a pin
// marks the centre, the radius in a bubble over it (JVPostionShowingView).
// The search bar at the top (JVGeoFenceSearchBar) finds places
// (JVGeoSearchResultView) and is the area's name: after every movement the
// name of the place under the centre is written into it. Raising it hides
// the status bar and slides the top bar off, the bar taking its place (a
// 0.6 s spring); a tap on its icon or on the map, or any movement while
// typing, lowers it. Map positions are GCJ-02 inside mainland China; what
// is stored is WGS-84. "Next" hands the condition to the editor in the
// place of the rule's first geofence (appended when it has none), keeping
// the fence id of the condition it was opened on. The desktop has no pinch with one pointer:
// two zoom buttons above the locate button step the map.
//
//   auto map = std::make_shared<JVGeofenceLocationController>();
//   map->setConditionModel(draft);   // a copy of the condition edited, or a new one
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVGeofenceDataEntity.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/location/JXScheduledLocationManager.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVGeoFenceSearchBar;
class JVGeoPositionSignView;
class JVGeoSearchResultView;
class JVPostionShowingView;
class MKMapView;
class UIButton;
class JVGeofenceLocationController : public JXBaseViewController,
                                     public JXScheduledLocationManagerDelegate,
                                     public UIGestureRecognizerDelegate {
    JV_CLASS(JVGeofenceLocationController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // The map spans this many degrees of longitude at most and at least;
    // the radius follows the map only inside the slightly wider window.
    static constexpr double kMaxLongitudeSpan = 0.02365148, kMinLongitudeSpan = 0.00254038;
    // Past these the map springs back to the two above.
    static constexpr double kSpringMaxSpan = 0.02365248, kSpringMinSpan = 0.00254037;
    // How far a pinch may carry the map past them (zoom levels).
    static constexpr double kOvershoot = 1;
    static constexpr double kLabelMaxSpan = 0.02366148, kLabelMinSpan = 0.00254028;
    // The radius shown and kept until the map first moves, and the square a
    // new fence opens on (its circle then covers 0.9 of the half width).
    static constexpr double kDefaultRadius = 1000, kNewFenceSpanMetres = 400, kZoomStep = 0.5;

    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> draft) { m_draft = std::move(draft); }
    void viewDidLoad() override;
    // While on screen the back swipe from the edge is this screen's to
    // arbitrate: the map's own pan waits for it to fail.
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ~JVGeofenceLocationController() override;
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
    std::optional<bool> gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& recognizer,
        UIGestureRecognizer& other) override;
    std::optional<bool> gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(UIGestureRecognizer& recognizer,
        UIGestureRecognizer& other) override;

    const std::shared_ptr<MKMapView>& mapView() const { return m_map; }
    double radius() const { return m_radius; }
    // The search bar raised (it edits) or lowered (it names the place).
    void showSearchBarAnimation();
    void hideSearchBarAnimation();
    // The first framing, once (on the fence, else the phone, else the home).
    void mapViewDidFinishLoadingMap(MKMapView& map);
    // A tap on the map that ends lowers the search bar.
    void tapRecognize(UIGestureRecognizer& recognizer);
    static constexpr double kRaisedBarTop = 25, kSlideDuration = 0.6;
    static constexpr double kBarWidthShare = 0.8999999761581421, kBarHeight = 50, kBarBelowTopBar = 21, kResultsBelowBar = 10;
    static double searchBarTop(bool raised);
    const std::shared_ptr<JVPostionShowingView>& positionView() const { return m_postionShowingView; }
    const std::shared_ptr<JVGeoPositionSignView>& positionSignView() const { return m_positionSignView; }
    const std::shared_ptr<JVGeoFenceSearchBar>& searchBar() const { return m_searchBar; }
    const std::shared_ptr<JVGeoSearchResultView>& searchResultView() const { return m_searchResultView; }
    bool searchRaised() const { return m_hideStatusBar; }
    // What the search bar shows: the area's title.
    std::string placeName() const;
    // The +/- buttons: the map zoomed out or in by half a level.
    void stepRadius(int direction);
    // 0: the map back on the phone's position (its one fix), the zoom kept;
    // any other value: the new-fence square around it.
    void zoomWithRadius(double radius);
    // The map's first framing: the stored fence, else the phone, else the
    // home; once per screen.
    void resetMapWithFence();
    bool isFirstLoaded() const { return m_isFirstLoaded; }
    // After every movement: lower a bar being typed in, follow the radius,
    // name the place under the centre.
    void willUpdateCityInfo(const CLLocationCoordinate2D& centre);
    void updateCityInfo(const CLLocationCoordinate2D& centre);
    // The place named at a position (map coordinates): `success` with its
    // name, or `failure` where the machine knows no place.
    static void geocoderWithLatitude_longitude_success_failure(double latitude, double longitude,
        const std::function<void(const std::string& name)>& success, const std::function<void()>& failure);
    // One fix per screen: the first stops the manager; a failure says the
    // phone cannot be located, unless an error already shows.
    void scheduledLocationManageDidUpdateLocations(const CLLocation& location) override;
    void scheduledLocationManageDidFailWithError(const NSError& error) override;
    const std::optional<CLLocationCoordinate2D>& userLocation() const { return m_userLocation; }
    double longitudeSpan() const;
    // The places the search found.
    const std::vector<MKPlace>& results() const;
    // The map centred on a place found, its zoom kept.
    void resetMapWithMapItem(const MKPlace& place);
    // The fence as it stands on the map (centre and radius in the
    // phone's coordinates), the phone inside it or not.
    JVGeofenceDataEntity currentFence() const;
    std::shared_ptr<JarvoSmartSceneConditionModel> save();

private:
    void buildSearch();
    void buildButtons();
    // Pinched past a limit, the map comes back to it once it rests.
    void springBack();
    double limitZoom(bool widest) const;
    void updateRadius();
    void slideSearchBar(bool raised);
    void placeResults();
    void nextItemAction(JVNavigationBarItem&);

    std::shared_ptr<JarvoSmartSceneConditionModel> m_draft;
    // The navigation's edge back swipe while this screen holds it, and the
    // delegate it had before (it says when a swipe may begin at all).
    std::weak_ptr<UIGestureRecognizer> m_backSwipe;
    std::weak_ptr<UIGestureRecognizerDelegate> m_backSwipeDelegate;
    void takeBackSwipe();
    void giveBackBackSwipe();
    std::shared_ptr<MKMapView> m_map;
    std::shared_ptr<JVGeoPositionSignView> m_positionSignView;
    std::shared_ptr<JVPostionShowingView> m_postionShowingView;
    std::shared_ptr<JVGeoFenceSearchBar> m_searchBar;
    std::shared_ptr<JVGeoSearchResultView> m_searchResultView;
    std::shared_ptr<UIButton> m_locationButton;
    std::shared_ptr<JXScheduledLocationManager> m_locationManager;
    // The phone's position in map coordinates.
    std::optional<CLLocationCoordinate2D> m_userLocation;
    bool m_hideStatusBar { false };
    bool m_isFirstLoaded { true };
    double m_radius { kDefaultRadius };
    JVNavigationBarItemPtr m_nextItem;
};
