#pragma once
// JVDeviceDetailGridEmptyView: what the partner grid shows when the device
// works with no partner service: a picture and a short line under it.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVDeviceDetailGridEmptyView : public UIView {
    JV_CLASS(JVDeviceDetailGridEmptyView, UIView)
public:
    JVDeviceDetailGridEmptyView();
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_text;
};
