#pragma once
// JVMapBaseViewController: what the location picker and the home location
// map share. A full-screen map with a home pin; one position fix centres it
// (400 m across) at opening. Each time the map comes to rest its centre is
// named by the cloud's places (JVFamilyPlaces), throttled per screen kind
// to one ask per 1.2 s for the latest centre, and the pin stands there with
// the name over it. The right bar item is enabled only while a name stands.
// A locate button goes back to the fix. Without location services, or
// without the app's permission, an alert closes the screen.
//
// The map shows GCJ-02 inside mainland China and WGS-84 elsewhere;
// everything that leaves the screen (the cloud's asks, the chosen place)
// is WGS-84.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/family/biz/JVFamilyPlaces.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "foundation/geo/JVLocationCoordinate2D.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/location/JXScheduledLocationManager.h"

class JVAlertView;
class JVLocationAlertTools;
class MKMapView;
class UIButton;
class UIImageView;
class UILabel;

class JVMapBaseViewController : public JXBaseViewController, public JXScheduledLocationManagerDelegate {
    JV_CLASS(JVMapBaseViewController, JXBaseViewController)
public:
    static constexpr double kRegionMetres = 400;
    static constexpr double kGeocodeInterval = 1.2;

    ~JVMapBaseViewController() override;

    // The right item's title; "jv_alert_confirm" when empty.
    void setRightTitle(std::string title) { m_rightTitle = std::move(title); }
    const std::string& rightTitle() const { return m_rightTitle; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The place as it leaves the screen: its text and WGS-84 position.
    const JVMapItem& location() const { return m_location; }
    const std::string& pinTitle() const { return m_pinTitle; }
    JVLocationCoordinate2D pinCoordinate() const { return m_pinCoordinate; }
    const std::shared_ptr<MKMapView>& mapView() const { return m_map; }
    const JVNavigationBarItemPtr& rightItem() const { return m_rightItem; }

    void scheduledLocationManageDidUpdateLocations(const CLLocation& location) override;
    void scheduledLocationManageDidFailWithError(const NSError& error) override;

    // Back to the fix, when there is one.
    void resetMap();
    // Closes the screen the way it was shown.
    void back();
    // Shows the alert that fits when location cannot be used.
    void judgeLocationPermission();

    // Where the map shows a WGS-84 point, and back.
    static JVLocationCoordinate2D toMap(JVLocationCoordinate2D wgs);
    static JVLocationCoordinate2D toWGS(JVLocationCoordinate2D map);

protected:
    virtual std::string rightItemIdentifier() const = 0;
    virtual std::string throttleKey() const = 0;
    // The right item, once location may be used.
    virtual void confirm() = 0;
    // After the map came to rest (the centre is on its way to be named).
    virtual void mapDidSettle() { }
    // After a name stood for the centre the map settled on.
    virtual void centreNamed(const JVPlacemark& placemark) { (void)placemark; }

    // Names the map point, unless it is the last one asked for.
    void updateCityInfo(JVLocationCoordinate2D mapPoint, bool fromSettle);

private:
    void callback(JVNavigationBarItem&);
    void regionDidSettle();
    void placePin();
    void dropPin();
    void named(JVLocationCoordinate2D mapPoint, const JVPlacemark& placemark, bool fromSettle);
    void notNamed();
    void setRightStatus(unsigned status);

    std::string m_rightTitle;
    JVNavigationBarItemPtr m_rightItem;
    std::shared_ptr<MKMapView> m_map;
    std::shared_ptr<UIImageView> m_pin;
    std::shared_ptr<UILabel> m_callout;
    std::shared_ptr<UIButton> m_locateButton;
    std::shared_ptr<JXScheduledLocationManager> m_locationManager;
    std::shared_ptr<JVAlertView> m_sysPermissionView;
    std::shared_ptr<JVLocationAlertTools> m_appPermissionView;
    JVMapItem m_location;
    std::string m_pinTitle;
    JVLocationCoordinate2D m_pinCoordinate;
    std::optional<JVLocationCoordinate2D> m_userLocation;
    JVLocationCoordinate2D m_lastLocation;
};
