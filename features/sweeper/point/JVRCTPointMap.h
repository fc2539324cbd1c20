#pragma once
// JVRCTPointMap: the point map a robot panel places in its layout: a
// scroll view zooming its content view (1.01 to 4 unless the panel says
// otherwise), three times its own size and opened on its middle third, so
// that cell (0, 0) starts at the visible top-left corner. A flick glides
// on; scrolling stops where a fifth of the drawn cells' extent stays in view. A zoom request
// ("scale", "x", "y") is applied once, after the next rendering.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/sweeper/point/JVRCTPointMapContentView.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVRCTPointMap : public UIScrollView, public JVRCTPointMapContentViewDelegate {
    JV_CLASS(JVRCTPointMap, UIScrollView)
public:
    JVRCTPointMap();
    ~JVRCTPointMap() override;

    const std::shared_ptr<JVRCTPointMapContentView>& contentView() const { return content(); }

    void setWidthProperty(double v) { m_width = v; }
    void setHeightProperty(double v) { m_height = v; }
    void setRadius(double v);
    void setSpace(double v);
    void setMaxZoomScaleProperty(double v);
    void setClearData(bool clear);
    void setPointType(const Value& type);
    void setScaleProperty(const Value& scale);
    void setData(const Value& list);
    void setCurrentPos(const Value& pos);
    void setMarkerIcon(const Value& url);
    void setPilePosition(const Value& pos);
    void setPileIcon(const Value& url);
    void setBarrierColor(const Value& c) { m_content->setRn_barrierColor(c); }
    void setStrokeWidth(double w) { m_content->setRn_strokeWidth(w); }
    void setStrokeColor(const Value& c) { m_content->setRn_strokeColor(c); }
    void setLimitPointNum(std::int64_t n) { m_content->setRn_limitPointNum(n); }
    void setPointColor(const Value& c) { m_content->setRn_pointColor(c); }
    void setIsExit(bool v) { m_isExit = v; }
    int firstFlag() const { return m_firstFlag; }

    // Map coordinate to content coordinate: (2·radius + space)·a + b + radius.
    double convertMapPoint(double a, double increment) const { return (2 * m_radius + m_space) * a + increment + m_radius; }
    // Its content view's delegate: it zooms it, converts its points and
    // follows its renders.
    bool respondsTo_scrollView() const override { return true; }
    std::shared_ptr<UIScrollView> scrollView() override { return sharedFromThis<UIScrollView>(); }
    bool respondsTo_convertMapPoint_increment() const override { return true; }
    double convertMapPoint_increment(double a, double increment) const override { return convertMapPoint(a, increment); }
    bool respondsTo_pointMapContentViewDidRendering() const override { return true; }
    void pointMapContentViewDidRendering(JVRCTPointMapContentView&) override { pointMapContentViewDidRendering(); }
    CGPoint convertPosition(const Value& pos) const;

    void layoutSubviews() override;
    void keepMapInView();
    void handleDoubleTap();
    void pointMapContentViewDidRendering();

private:
    void updateCurrentPos();
    void updatePilePosition();
    void updateMapScale();
    CGPoint scaleCentre() const;

    std::shared_ptr<JVRCTPointMapContentView> m_content;
    std::shared_ptr<class JVRCTSweeperMapScroll> m_delegate;
    const std::shared_ptr<JVRCTPointMapContentView>& content() const;
    double m_width { 0 }, m_height { 0 }, m_radius { 0 }, m_space { 0 };
    Value m_scale, m_currentPos, m_pilePosition, m_markerIcon, m_pileIcon;
    int m_firstFlag { 0 };
    bool m_isExit { false };
    CGSize m_laidOut;
};
