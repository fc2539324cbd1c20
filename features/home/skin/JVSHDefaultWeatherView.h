#pragma once
// The header's weather block: an icon and a title, and below them either
// up to three sensor readings (a home with a position; the icon is the
// weather's picture at an address) or a subtitle with an arrow (a home
// without one; the icon is a picture of the app by name). It takes no
// room while the header data says the weather does not show; a tap
// anywhere on it asks the delegate to show the weather.
//
//   JVTSComponentClasses::registerComponent("JVSHDefaultWeatherView",
//       { &JVSHDefaultWeatherView::getComponentView, &JVSHDefaultWeatherView::getViewSizeWithEntity });
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skin/JVSHDefaultWeatherDashItemsView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDefaultWeatherView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVSHDefaultWeatherView, UIView)
public:
    static std::shared_ptr<JVSHDefaultWeatherView> create(const CGRect& frame);
    explicit JVSHDefaultWeatherView(const CGRect& frame = CGRect::zero());
    static std::shared_ptr<UIView> getComponentView();
    // (0, 0) unless the weather shows; else the screen's width and the
    // height the content needs for this data.
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    void tapped();

    std::shared_ptr<JVHICommonHeaderEntity> data() const { return m_data; }
    std::shared_ptr<UIImageView> weatherIconView() const { return m_weatherIconView; }
    std::shared_ptr<UILabel> weatherTitleLabel() const { return m_weatherTitleLabel; }
    std::shared_ptr<UILabel> weatherSubTitleLabel() const { return m_weatherSubTitleLabel; }
    std::shared_ptr<UIImageView> weatherSubTitleArrowView() const { return m_weatherSubTitleArrowView; }
    std::shared_ptr<JVSHDefaultWeatherDashItemsView> dashItemsView() const { return m_dashItemsView; }

private:
    void buildContent();

    std::shared_ptr<JVHICommonHeaderEntity> m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UIView> m_contentView, m_weatherLabelContainer;
    std::shared_ptr<UIImageView> m_weatherIconView, m_weatherSubTitleArrowView;
    std::shared_ptr<UILabel> m_weatherTitleLabel, m_weatherSubTitleLabel;
    std::shared_ptr<JVSHDefaultWeatherDashItemsView> m_dashItemsView;
};
