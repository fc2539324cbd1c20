#pragma once
// JVGeofenceLocationController: where the geofence lies. A map (MKMapView)
// centred on the condition's place, else the phone's position, else the
// home's; dragging the map moves the place, whose name comes from the
// app's place table and written into the search field, whose text is the
// place's name (its clear button empties it; a typed name is searched 0.5 s
// after the last keystroke and kept as the name); the radius steps
// between 100 m and 1 km. "save" hands the condition to the editor in the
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

class MKMapView;
class UILabel;
class UITextField;
class UIView;

class JVGeofenceLocationController : public JXBaseViewController {
    JV_CLASS(JVGeofenceLocationController, JXBaseViewController)
public:
    static constexpr double kMinRadius = 100, kMaxRadius = 1000, kRadiusStep = 100;

    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> draft,
        std::shared_ptr<JarvoSmartSceneConditionModel> original)
    {
        m_draft = std::move(draft);
        m_original = std::move(original);
    }
    void viewDidLoad() override;

    const std::shared_ptr<MKMapView>& mapView() const { return m_map; }
    double radius() const { return m_radius; }
    const std::string& placeName() const { return m_place; }
    void stepRadius(int direction);
    // A typed text is searched 0.5 s after the last keystroke.
    static constexpr double kSearchDelay = 0.5;
    void searchSoon(const std::string& text);
    void search(const std::string& text);
    const std::vector<MKPlace>& results() const { return m_results; }
    void chooseResult(std::size_t index);
    std::shared_ptr<JarvoSmartSceneConditionModel> save();

private:
    void refresh();
    void saveItemAction(JVNavigationBarItem&);

    std::shared_ptr<JarvoSmartSceneConditionModel> m_draft, m_original;
    std::shared_ptr<MKMapView> m_map;
    std::shared_ptr<UILabel> m_placeLabel, m_radiusLabel;
    std::shared_ptr<UITextField> m_searchField;
    std::shared_ptr<UIView> m_resultsView;
    std::vector<MKPlace> m_results;
    double m_radius { 200 };
    std::uint64_t m_searchSerial { 0 };
    std::string m_place;
    JVNavigationBarItemPtr m_saveItem;
};
