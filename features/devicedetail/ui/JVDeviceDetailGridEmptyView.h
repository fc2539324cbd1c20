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
    static constexpr const char* kPicture = "DURezadIviverirArovudeVir.bundle/jv_device_detail_control_empty";
    JVDeviceDetailGridEmptyView();
    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_text;
};
