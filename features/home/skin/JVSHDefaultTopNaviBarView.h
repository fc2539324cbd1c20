#pragma once
// The home screen's top bar: on the left the current home's name with a
// down arrow (the switcher), or, with only one home or none, the user's
// avatar; on the right the add-device icon. Taps go to the event delegate
// as home-select, user-icon and add-device events.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDefaultTopNaviBarView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVSHDefaultTopNaviBarView, UIView)
public:
    // 0 the avatar, 1 the home name.
    enum LeftType : unsigned { kAvatar = 0, kHomeName = 1 };

    explicit JVSHDefaultTopNaviBarView(const CGRect& frame = CGRect::zero());
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::move(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    void layoutSubviews() override;

    unsigned leftViewType() const { return m_leftViewType; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    void leftTapped();
    void addTapped();

private:
    void wire();

    JVTSViewDataPtr m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UIView> m_leftItemView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_iconImageView, m_arrawImageView, m_addView;
    unsigned m_leftViewType { kHomeName };
};
