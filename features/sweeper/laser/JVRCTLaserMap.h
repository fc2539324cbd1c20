#pragma once
// JVRCTLaserMap: the laser map a robot panel places in its layout: a
// scroll view zooming its content view (1 to 4 unless the panel says
// otherwise), three times its own size, opened on its middle third. The
// map does not glide after the finger lifts, and a fifth of the bitmap
// stays in view however far it is dragged. Each finished bitmap redraws
// both paths and both marks and applies a waiting initial zoom.
//
// The robot's position is the last point of the cleaned path.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/sweeper/laser/JVRCTLaserMapContentView.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVRCTLaserMap : public UIScrollView, public JVRCTLaserMapContentViewDelegate {
    JV_CLASS(JVRCTLaserMap, UIScrollView)
public:
    // It zooms its content view itself.
    std::shared_ptr<UIScrollView> scrollView() override { return sharedFromThis<UIScrollView>(); }
    JVRCTLaserMap();
    ~JVRCTLaserMap() override;

    const std::shared_ptr<JVRCTLaserMapContentView>& contentView();

    // The panel's properties.
    void setWidthProperty(double width) { m_width = width; }
    void setMapData(const Value& dictionary);
    void setPathWidth(double width);
    void setPathColor(const Value& color);
    void setPathData(const Value& json);
    void setPlanPathWidth(double width);
    void setPlanPathColor(const Value& color);
    void setPlanPathData(const Value& json);
    void setMarkerIcon(const Value& icon);
    void setPilePosition(const Value& position);
    void setPileIcon(const Value& icon);
    void setScaleProperty(const Value& scale);
    void setEdit(bool edit) { contentView()->setEditMap(edit); }
    // Each shape's size read-out ({"factor", "color", "font"}); redraws them.
    void setFactorInfo(const Value& info);
    void setMinAreaWidth(double width) { contentView()->rnAttribute().minAreaWidth = float(width); }
    void setRotate(bool on) { contentView()->rnAttribute().rotate = on; }
    void setAppointIcon(const Value& url);
    // JSON text of the panel's area records; text that is not JSON is ignored.
    void setAreaInfoList(const Value& json);
    // {"id": the held zone's or wall's id, or null, and "type", its kind, when it
    // has an id}.
    std::function<void(const Value& body)> onLongPressInAreaView;
    // The same body for a tap on an area record's zone not being edited.
    std::function<void(const Value& body)> onTapInAreaView;
    // {"type": map state, "data": the reported list}, for the panel.
    std::function<void(const Value& body)> onLaserMapPoints;
    // The map's id (empty for none), told after every change of the view's
    // size, for panels that address it through the type-map module.
    std::function<void(const std::string& mapId)> onMapId;
    void setHasTypeMap(bool on);
    // The map scale a map of this many pixels across gets: never enlarged.
    static double mapScaleFor(double mapWidth, double viewWidth);

    // A new size re-lays the content (3w × 3h, middle third shown) and
    // renders the map again.
    void layoutSubviews() override;
    void laserMapContentViewDidRendering();

private:
    Value currentPos() const;
    // At least a fifth of the map's width and of its height stays on
    // screen, whatever the finger or a zoom does.
    void keepMapInView();

    std::shared_ptr<JVRCTLaserMapContentView> m_content;
    std::shared_ptr<class JVRCTSweeperMapScroll> m_delegate;
    double m_width { 0 };
    Value m_markerIcon;
    Value m_pilePosition;
    Value m_pileIcon;
    Value m_scale;
    bool m_scaleFlag { false };
    CGSize m_laidOut;
};
