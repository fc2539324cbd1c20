#pragma once
// JVRCTVisionMap: the vision map a robot panel places in its layout: a
// scroll view zooming its content view (1 to 4 unless the panel says
// otherwise), three times its own size and opened on its middle third.
// Each finished history or global build draws the path again, places the
// charger and applies a waiting preset zoom; each path build places the
// start point and the robot, which stands on the path's last cell.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/sweeper/vision/JVRCTVisionMapContentView.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVRCTVisionMap : public UIScrollView, public JVRCTVisionMapContentViewDelegate {
    JV_CLASS(JVRCTVisionMap, UIScrollView)
public:
    // It zooms its content view itself and follows its layers' builds.
    bool respondsTo_scrollView() const override { return true; }
    std::shared_ptr<UIScrollView> scrollView() override { return sharedFromThis<UIScrollView>(); }
    bool respondsTo_visionMapGlobalDidRendering() const override { return true; }
    void visionMapGlobalDidRendering(JVRCTVisionMapContentView&) override { globalDidRendering(); }
    bool respondsTo_visionMapPathDidRendering() const override { return true; }
    void visionMapPathDidRendering(JVRCTVisionMapContentView&) override { pathDidRendering(); }
    JVRCTVisionMap();
    ~JVRCTVisionMap() override;

    const std::shared_ptr<JVRCTVisionMapContentView>& contentView();

    void setWidthProperty(double v) { m_width = v; }
    void setHeightProperty(double v) { m_height = v; }
    void setRadius(double v) { contentView()->setRn_radius(v); }
    void setMaxZoomScaleProperty(double v);
    void setScaleProperty(const Value& scale);
    void setLocalData(const Value& list) { contentView()->localLayer()->setRn_pointData(list); }
    void setHistoryData(const Value& list) { contentView()->historyLayer()->setRn_pointData(list); }
    void setGlobalData(const Value& list) { contentView()->globalLayer()->setRn_pointData(list); }
    void setPathData(const Value& list);
    void setHistoryWidth(double w) { contentView()->historyLayer()->setRn_strokeWidth(w); }
    void setGlobalWidth(double w) { contentView()->globalLayer()->setRn_strokeWidth(w); }
    void setPathWidth(double w) { contentView()->pathLayer()->setRn_strokeWidth(w); }
    void setInitialPos(const Value& pos);
    void setPilePosition(const Value& pos);
    void setEdit(bool edit) { contentView()->setEditMap(edit); }
    // Icon URLs of the robot, the start point and the charger.
    void setMarkerIcon(const Value& url);
    void setInitialIcon(const Value& url);
    void setPileIcon(const Value& url);
    // The panel's shapes of one kind (2, 3, 4) in cells, and their colours;
    // drawn at once once the first global build is in, else at the next update.
    void setAreaList(std::uint64_t type, const Value& list);
    void setAreaColor(std::uint64_t type, const Value& color) { contentView()->setAreaColor(type, color); }
    int firstFlag() const { return m_firstFlag; }

    void layoutSubviews() override;
    void globalDidRendering();
    void pathDidRendering();

private:

    std::shared_ptr<JVRCTVisionMapContentView> m_content;
    std::shared_ptr<class JVRCTSweeperMapScroll> m_delegate;
    double m_width { 0 }, m_height { 0 };
    Value m_scale, m_currentPos, m_initialPos, m_pilePosition;
    Value m_markerIcon, m_initialIcon, m_pileIcon;
    int m_firstFlag { 0 };
    CGSize m_laidOut;
};
