/*
 * Shows one network as a row with a signal icon, its name and a check mark. The constructor builds
 * the views with the check mark hidden, and either render fills them from a network or
 * renderNothing blanks them. Positions are worked out in layoutSubviews, which both request.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiItemCell.h"

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInput.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartCameraSwitchWifiItemCell);

JarvoSmartCameraSwitchWifiItemCell::JarvoSmartCameraSwitchWifiItemCell()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    setBackgroundColor(config->contentColor());
    contentView()->setBackgroundColor(config->contentColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_signalIcon = std::make_shared<UIImageView>();
    m_signalIcon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_ssidLabel = std::make_shared<UILabel>();
    m_ssidLabel->setFont(UIFont::systemFontOfSize(16));
    m_ssidLabel->setTextColor(config->textColor());
    m_statusImgView = std::make_shared<UIImageView>();
    m_statusImgView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_statusImgView->setImage(ipc_setting_imageNamed("ipc_wifi_green_select"));
    m_statusImgView->setHidden(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_signalIcon, m_ssidLabel, m_statusImgView })
        contentView()->addSubview(v);
}

// Reads m_isSelected and m_isManual as they stand, so both must be set before the call; a later
// change shows only after another render.
void JarvoSmartCameraSwitchWifiItemCell::render(const JarvoSmartCameraWifiListItemModel& network)
{
    auto theme = JarvoSmartCameraSettingPanelConfig::sharedConfig()->theme();
    m_signalIcon->setImage(ipc_setting_imageNamed(JarvoSmartCameraSwitchWifiInput::signalIcon(network.signal, theme)));
    m_ssidLabel->setText(network.ssid);
    m_statusImgView->setHidden(!m_isSelected);
    m_signalIcon->setHidden(m_isManual);
    setNeedsLayout();
}

// Blanks the views but leaves m_isSelected and m_isManual alone, so the next render follows their
// old values unless they are set again.
void JarvoSmartCameraSwitchWifiItemCell::renderNothing()
{
    m_signalIcon->setImage(nullptr);
    m_signalIcon->setHidden(true);
    m_ssidLabel->setText("");
    m_statusImgView->setHidden(true);
    setNeedsLayout();
}

void JarvoSmartCameraSwitchWifiItemCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double scale = JV_ScreenWidth() / 375.0;
    double icon = 24 * scale, check = 15 * scale;
    m_signalIcon->setFrame(CGRect { 12 * scale, (b.size.height - icon) / 2, icon, icon });
    m_statusImgView->setFrame(CGRect { b.size.width - 16 * scale - check, (b.size.height - check) / 2, check, check });
    // With a scale of 1 and a cell 375 wide, the name runs from 44 to 334, ending 10 before the
    // check mark. Both images keep their space while hidden, so names line up across rows.
    double left = 12 * scale + icon + 8 * scale;
    double right = b.size.width - 16 * scale - check - 10 * scale;
    m_ssidLabel->setFrame(CGRect { left, 0, std::max(0.0, right - left), b.size.height });
}
