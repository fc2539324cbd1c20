#pragma once
// The tip in place of an empty device list: a picture, a line of text and
// one button whose style follows the data's type (0 filled, 1 a link, all
// bits set hidden, anything else unchanged). The button reports the tip's
// data.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDeviceListEmptyTipCallback : public virtual JVTSViewCallbackProtocol {
public:
    virtual void viewComponentTriggerDeviceListEmptyAction(const std::shared_ptr<JVHomeEmptyEntity>&) { }
};

class JVSHDefaultDeviceListEmptyTipView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVSHDefaultDeviceListEmptyTipView, UIView)
public:
    JVSHDefaultDeviceListEmptyTipView();
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);
    // 88 on a screen at least 812 tall, else 64.
    static CGFloat navigationHeight();

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::dynamic_pointer_cast<JVHomeEmptyEntity>(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    std::shared_ptr<UIButton> handleButton() const { return m_handleButton; }
    std::shared_ptr<UILabel> tipTitleLabel() const { return m_tipTitleLabel; }

private:
    std::shared_ptr<JVHomeEmptyEntity> m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UIImageView> m_tipImageView;
    std::shared_ptr<UILabel> m_tipTitleLabel;
    std::shared_ptr<UIButton> m_handleButton;
};
