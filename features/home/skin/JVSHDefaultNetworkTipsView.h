#pragma once
// The header's first block: a one-line warning bar shown while the header
// data reports a network problem (height 32, else 0, so it takes no room).
// A tap asks the delegate to check the network.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDefaultNetworkTipsView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVSHDefaultNetworkTipsView, UIView)
public:
    static constexpr CGFloat kHeight = 32;

    explicit JVSHDefaultNetworkTipsView(const CGRect& frame = CGRect::zero());
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    void tapped();
    void layoutSubviews() override;

    std::shared_ptr<JVHICommonHeaderEntity> data() const { return m_data; }
    std::shared_ptr<UILabel> label() const { return m_label; }

private:
    std::shared_ptr<JVHICommonHeaderEntity> m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UILabel> m_label;
};
