#pragma once
// JVGeofenceLocationController: where the geofence lies. A map (MKMapView)
// centred on the condition's place, else the phone's position, else the
// home's; dragging the map moves the place, whose name comes from the
// app's place table and written into the search field, whose text is the
// place's name (its clear button empties it; a typed name is searched 0.5 s
// after the last keystroke and kept as the name). The circle spans 0.9 of
// the map's width: its radius is the ground distance it covers, so zooming
// (pinch, or the +/- buttons) sizes it, within zoom limits of about 100 m
// to 1 km. A pin marks the centre, the radius in a bubble over it. Map
// positions are GCJ-02 inside mainland China; what is stored
// is WGS-84. "save" hands the condition to the editor in the
// place of the condition the flow was opened from (appended for a new
// one), keeping its fence id.
//
//   auto map = std::make_shared<JVGeofenceLocationController>();
//   map->setConditionModel(draft, original);      // original: nullptr for a new geofence
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVPostionShowingView;
class MKMapView;
class UILabel;
class UIControl;
class UIButton;
class UITextField;
class UIView;

class JVGeofenceLocationController : public JXBaseViewController {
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

    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> draft,
        std::shared_ptr<JarvoSmartSceneConditionModel> original)
    {
        m_draft = std::move(draft);
        m_original = std::move(original);
    }
    void viewDidLoad() override;

    const std::shared_ptr<MKMapView>& mapView() const { return m_map; }
    double radius() const { return m_radius; }
    // Raised, the search bar edits (dark text, the back icon, the keyboard);
    // lowered (grey text, the search icon) it only takes the tap that raises it.
    // Raising also hides the status bar and slides the top bar off, the
    // search bar taking its place (a 0.6 s spring); lowering undoes both.
    void setEditingStatus(bool raised);
    static constexpr double kRaisedBarTop = 25, kSlideDuration = 0.6;
    static double searchBarTop(bool raised);
    const std::shared_ptr<JVPostionShowingView>& positionView() const { return m_position; }
    bool searchRaised() const { return m_searchRaised; }
    const std::string& placeName() const { return m_place; }
    // The +/- buttons: the map zoomed out or in by half a level.
    void stepRadius(int direction);
    // The map back on the phone's position.
    void locate();
    double longitudeSpan() const;
    // A typed text is searched 0.5 s after the last keystroke.
    static constexpr double kSearchDelay = 0.5;
    void searchSoon(const std::string& text);
    void search(const std::string& text);
    const std::vector<MKPlace>& results() const { return m_results; }
    void chooseResult(std::size_t index);
    std::shared_ptr<JarvoSmartSceneConditionModel> save();

private:
    void refresh();
    // Pinched past a limit, the map comes back to it once it rests.
    void springBack();
    double limitZoom(bool widest) const;
    void updateRadius();
    void slideSearchBar(bool raised);
    void saveItemAction(JVNavigationBarItem&);

    std::shared_ptr<JarvoSmartSceneConditionModel> m_draft, m_original;
    std::shared_ptr<MKMapView> m_map;
    std::shared_ptr<UILabel> m_placeLabel;
    std::shared_ptr<JVPostionShowingView> m_position;
    std::shared_ptr<UITextField> m_searchField;
    std::shared_ptr<UIControl> m_searchBar;
    std::shared_ptr<UIButton> m_searchIcon;
    bool m_searchRaised { false };
    std::shared_ptr<UIView> m_resultsView;
    std::vector<MKPlace> m_results;
    double m_radius { kDefaultRadius };
    std::uint64_t m_searchSerial { 0 };
    std::string m_place;
    JVNavigationBarItemPtr m_saveItem;
};
