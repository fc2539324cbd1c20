#pragma once
// The home screen's top bar: on the left the current home's name with a
// down arrow (the switcher) or, with only one home or none, the user's
// avatar; on the right the camera, voice and add-device icons. Each tap
// goes to the event delegate as its home-screen event. The bar is grey
// behind the avatar and behind a home still bearing the default name,
// clear otherwise.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skin/JVSHDefaultTopNaviBarLeftItemView.h"
#include "features/home/skin/JVSHDefaultTopNaviBarRightItemView.h"

class JVSHDefaultTopNaviBarView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVSHDefaultTopNaviBarView, UIView)
public:
    explicit JVSHDefaultTopNaviBarView(const CGRect& frame = CGRect::zero());
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::move(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    void layoutSubviews() override;
    std::shared_ptr<JVTSViewCallbackProtocol> eventDelegate() const { return m_eventDelegate.lock(); }

    std::shared_ptr<JVSHDefaultTopNaviBarLeftItemView> leftItemView() const { return m_leftItemView; }
    std::shared_ptr<JVSHDefaultTopNaviBarRightItemView> rightItemView() const { return m_rightItemView; }

private:
    void wire();

    JVTSViewDataPtr m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<JVSHDefaultTopNaviBarLeftItemView> m_leftItemView;
    std::shared_ptr<JVSHDefaultTopNaviBarRightItemView> m_rightItemView;
};
