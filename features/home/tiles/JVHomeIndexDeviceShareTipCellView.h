#pragma once
// The header row above the devices shared with the user: its title and a
// settings button (hidden on request) that reports tipCellSetAction. No
// height while the tip is off.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDeviceShareTipCellCallback : public virtual JVTSViewCallbackProtocol {
public:
    virtual void tipCellSetAction(const std::shared_ptr<JVHomeShareHeaderEntity>&) { }
};

class JVHomeIndexDeviceShareTipCellView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVHomeIndexDeviceShareTipCellView, UIView)
public:
    static constexpr CGFloat kHeight = 34;

    JVHomeIndexDeviceShareTipCellView();
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::dynamic_pointer_cast<JVHomeShareHeaderEntity>(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    std::shared_ptr<UIButton> button() const { return m_button; }

private:
    std::shared_ptr<JVHomeShareHeaderEntity> m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIButton> m_button;
};
