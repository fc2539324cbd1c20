#pragma once
// One button of a camera tool bar, showing its item. While loading, a
// white spinner takes the place of the pictures and taps do not reach the
// item; stopLoading puts the item's pictures and titles back.

#include <memory>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/camera/toolbar/JVCameraToolBarButtonItem.h"

class JVCameraToolBarButton : public UIButton {
    JV_CLASS(JVCameraToolBarButton, UIButton)
public:
    explicit JVCameraToolBarButton(const CGRect& frame = {}, std::shared_ptr<JVCameraToolBarButtonItem> item = nullptr);

    std::shared_ptr<JVCameraToolBarButtonItem> item() const { return m_item; }
    void setItem(std::shared_ptr<JVCameraToolBarButtonItem> item);
    void update();
    bool isLoading() const { return m_loading; }
    void startLoading();
    void stopLoading();
    std::shared_ptr<UIActivityIndicatorView> loadingView();
    void jv_defaultAction();

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void attach();

    std::shared_ptr<JVCameraToolBarButtonItem> m_item;
    bool m_loading { false };
    bool m_attached { false };
    std::shared_ptr<UIActivityIndicatorView> m_loadingView;
};
