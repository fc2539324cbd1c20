#pragma once
// JarvoSmartCameraSwitchWifiItemCell: one network of the Wi-Fi switch's
// list: its signal level as a picture (dark ink in the light theme, white
// in the dark one), its name, and a green check on the camera's current
// network. The manual-entry row has no signal picture.
//
//   cell->setIsSelected(isCurrent);
//   cell->setIsManual(false);
//   cell->render(network);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/settings/wifi/JarvoSmartCameraWifiModels.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UIImageView;
class UILabel;

class JarvoSmartCameraSwitchWifiItemCell : public UITableViewCell {
    JV_CLASS(JarvoSmartCameraSwitchWifiItemCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "wifiItemCell";

    JarvoSmartCameraSwitchWifiItemCell();
    void setIsSelected(bool selected) { m_isSelected = selected; }
    void setIsManual(bool manual) { m_isManual = manual; }
    void render(const JarvoSmartCameraWifiListItemModel& network);
    // No network to show yet: no picture, no name, no check.
    void renderNothing();
    std::shared_ptr<UIImageView> signalIcon() const { return m_signalIcon; }
    std::shared_ptr<UILabel> ssidLabel() const { return m_ssidLabel; }
    std::shared_ptr<UIImageView> statusImgView() const { return m_statusImgView; }
    void layoutSubviews() override;

private:
    bool m_isSelected { false };
    bool m_isManual { false };
    std::shared_ptr<UIImageView> m_signalIcon;
    std::shared_ptr<UILabel> m_ssidLabel;
    std::shared_ptr<UIImageView> m_statusImgView;
};
