/*
 * Draws one channel and keeps it current. setModel builds the views on first use, fills them from
 * the model, then registers the cell with the channel's DP manager and device. Battery reports
 * come back through cameraDPDidUpdate and link changes through deviceInfoUpdate, and each redraws
 * only its own part. Button taps pass the channel last set to the block the page installed, so a
 * reused cell needs a new setModel and nothing rebuilt.
 */
#include "features/camera/station/JVIPCBaseStationSubDeviceTableViewCell.h"

#include <algorithm>

#include "features/camera/station/JVBaseStationRules.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVIPCBaseStationSubDeviceTableViewCell);

namespace {
constexpr double kTopBand = 30, kButtonHeight = 61, kSeparator = 16, kSide = 8;
constexpr double kNameWidth = 100;
double screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
std::shared_ptr<UILabel> label(double size, bool bold)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    l->setTextColor(UIColor::whiteColor());
    return l;
}
} // namespace

// The reuse identifier is kClassName, the same one the page asks the table for when it dequeues.
JVIPCBaseStationSubDeviceTableViewCell::JVIPCBaseStationSubDeviceTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kClassName)
{
}

JVIPCBaseStationSubDeviceTableViewCell::~JVIPCBaseStationSubDeviceTableViewCell() = default;

// The preview is 16:9 inside the side margins. For a width of 375: 359 * 9 / 16 = 201.94, plus 30,
// 61 and 16 gives 308.94. build() lays the views out with the same constants, so the two must
// change together.
double JVIPCBaseStationSubDeviceTableViewCell::rowHeight(double w)
{
    return (w - 2 * kSide) * 9 / 16 + kTopBand + kButtonHeight + kSeparator;
}

// Called from setModel rather than the constructor, because sharedFromThis below needs a
// shared_ptr that already owns the cell.
void JVIPCBaseStationSubDeviceTableViewCell::build()
{
    m_built = true;
    double w = screenWidth();
    double previewH = (w - 2 * kSide) * 9 / 16;
    setBackgroundColor(JV_HexColor(0x1B1B1B));
    contentView()->setBackgroundColor(JV_HexColor(0x1B1B1B));
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();

    m_connectIcon = std::make_shared<UIImageView>(CGRect { 16, 9, 12, 12 });
    m_connectLabel = label(10, false);
    m_connectLabel->setFrame({ 32, 7, 60, 16 });
    m_nameLabel = label(14, true);
    m_nameLabel->setTextAlignment(NSTextAlignment::Center);
    m_nameLabel->setFrame({ (w - kNameWidth) / 2, 5, kNameWidth, 20 });
    // Laid out from the right edge. At a width of 375 the icon starts at 342, and the label's
    // right-aligned text ends at 338, 4 points before it.
    m_batteryImage = std::make_shared<UIImageView>(CGRect { w - 16 - 17, 12, 17, 6 });
    m_batteryImage->setHidden(true);
    m_batteryLabel = label(10, false);
    m_batteryLabel->setTextAlignment(NSTextAlignment::Right);
    m_batteryLabel->setFrame({ w - 16 - 17 - 4 - 60, 7, 60, 16 });
    m_batteryLabel->setHidden(true);
    m_preview = std::make_shared<UIImageView>(CGRect { kSide, kTopBand, w - 2 * kSide, previewH });
    m_preview->setBackgroundColor(UIColor::blackColor());
    m_preview->setClipsToBounds(true);
    m_channelLabel = label(24, true);
    m_channelLabel->setTextColor(UIColor::colorWithWhite(1, 0.8));
    m_channelLabel->setTextAlignment(NSTextAlignment::Center);
    m_channelLabel->setFrame({ kSide, kTopBand, w - 2 * kSide, previewH });
    m_channelLabel->setHidden(true);
    m_offlineCover = std::make_shared<UIView>(CGRect { kSide, kTopBand, w - 2 * kSide, previewH });
    m_offlineCover->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    m_offlineCover->setHidden(true);
    // The centre is in the cover's own coordinates, since the offline picture and text are its
    // subviews. The picture sits above the centre and the text starts 6 points below it.
    double cx = (w - 2 * kSide) / 2, cy = previewH / 2;
    m_offlineImage = std::make_shared<UIImageView>(CGRect { cx - 16, cy - 16 - 16, 32, 32 });
    m_offlineImage->setImage(jv_ipc_panel_imageNamed("ipc_preview_subdev_offline"));
    m_offlineLabel = label(13, false);
    m_offlineLabel->setNumberOfLines(2);
    m_offlineLabel->setTextAlignment(NSTextAlignment::Center);
    m_offlineLabel->setText(jv_localized("ipc_bases_offline"));
    m_offlineLabel->setFrame({ 0, cy + 6, w - 2 * kSide, 40 });
    m_offlineCover->addSubview(m_offlineImage);
    m_offlineCover->addSubview(m_offlineLabel);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_connectIcon, m_connectLabel, m_nameLabel, m_batteryImage,
             m_batteryLabel, m_preview, m_channelLabel, m_offlineCover })
        content->addSubview(v);

    // The cell owns the buttons and they own these handlers, so a strong reference here would keep
    // the cell alive for good.
    std::weak_ptr<JVIPCBaseStationSubDeviceTableViewCell> weak = sharedFromThis<JVIPCBaseStationSubDeviceTableViewCell>();
    double bw = (w - 2 * kSide) / 4;
    // Each entry ties a button's look to the member it is stored in and the method it calls. The
    // order is the order on screen, left to right.
    struct ButtonRow {
        std::shared_ptr<JVButton>* slot;
        const char* image;
        const char* title;
        void (JVIPCBaseStationSubDeviceTableViewCell::*action)();
        const char* identifier;
    } rows[] = {
        { &m_alertBtn, "SubDev_Alert", "ipc_panel_button_message", &JVIPCBaseStationSubDeviceTableViewCell::alertBtnAction, "jarvo_ipc_station_messages" },
        { &m_playBackBtn, "SubDev_Playback", "pps_flashback", &JVIPCBaseStationSubDeviceTableViewCell::playBackBtnAction, "jarvo_ipc_station_channel_playback" },
        { &m_cloudBtn, "SubDev_Cloud", "ipc_panel_button_cstorage", &JVIPCBaseStationSubDeviceTableViewCell::cloudBtnAction, "jarvo_ipc_station_cloud" },
        { &m_settingBtn, "SubDev_Settings", "setup", &JVIPCBaseStationSubDeviceTableViewCell::settingBtnAction, "jarvo_ipc_station_settings" },
    };
    for (int i = 0; i < 4; ++i) {
        // Four equal widths under the preview: at 375 each is 89.75, starting at 8, 97.75, 187.5
        // and 277.25.
        auto button = std::make_shared<JVButton>(CGRect { kSide + bw * i, kTopBand + previewH, bw, kButtonHeight });
        if (auto picture = jv_ipc_panel_imageNamed(rows[i].image))
            button->setImage(picture, UIControlStateNormal);
        button->setTitle(jv_localized(rows[i].title), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(10));
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(1, 0.3), UIControlStateDisabled);
        button->setAccessibilityIdentifier(rows[i].identifier);
        auto action = rows[i].action;
        button->addTarget([weak, action](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        }, UIControlEventTouchUpInside);
        content->addSubview(button);
        *rows[i].slot = button;
    }
}

// Reads m_model at the moment of the tap, so a reused cell reports the channel it shows now.
// Without a block the tap does nothing.
void JVIPCBaseStationSubDeviceTableViewCell::tell(const Action& action) const
{
    if (action)
        action(m_model);
}

void JVIPCBaseStationSubDeviceTableViewCell::alertBtnAction() { tell(m_alert); }

void JVIPCBaseStationSubDeviceTableViewCell::playBackBtnAction() { tell(m_playback); }

void JVIPCBaseStationSubDeviceTableViewCell::cloudBtnAction() { tell(m_cloud); }

void JVIPCBaseStationSubDeviceTableViewCell::settingBtnAction() { tell(m_setting); }

void JVIPCBaseStationSubDeviceTableViewCell::showOnline(bool online)
{
    m_connectIcon->setImage(jv_ipc_panel_imageNamed(online ? "SubDev_Connected" : "SubDev_Disconnected"));
    m_connectLabel->setText(jv_localized(online ? "ipc_bases_connected" : "ipc_bases_disconnected"));
}

void JVIPCBaseStationSubDeviceTableViewCell::setModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    if (!m_built)
        build();
    m_model = model;
    if (!model)
        return;
    // Drawn from the model first, so the link state shows even when no device or record is found
    // for the channel further down.
    showOnline(model->isOnline());
    m_nameLabel->setText(model->name());
    // As wide as the name, at most 100, about the row's centre line: clear of
    // the connection state and the battery on the smallest screen.
    double nameWidth = std::min(kNameWidth, m_nameLabel->sizeThatFits({ 1000, 20 }).width);
    // A name 60 wide on a 375 screen starts at 157.5. A longer one is held to 100 and starts at
    // 137.5.
    m_nameLabel->setFrame({ (screenWidth() - nameWidth) / 2, 5, nameWidth, 20 });
    if (auto cover = JVCameraPanelUtil::snapShootForDeivice(model->devId())) {
        m_preview->setImage(cover);
        m_preview->setAccessibilityLabel(jv_localized("ipc_bases_last_picture"));
        m_channelLabel->setHidden(true);
    } else {
        // Cells are reused, so both branches set the picture, its label and the channel label's
        // visibility. Otherwise the last channel's picture would stay under this one's name.
        m_preview->setImage(nullptr);
        m_preview->setAccessibilityLabel("");
        // No picture kept yet: a recorder's channel is named by its number
        // on the black; any other channel's name is already over the preview.
        bool recorder = model->category() == "nvr";
        m_channelLabel->setHidden(!recorder);
        m_channelLabel->setText(recorder ? jv_localized("ipc_nvr_channel") + " " + std::to_string(jv_uInt(Value(model->nodeId()))) : "");
    }
    auto self = sharedFromThis<JVIPCBaseStationSubDeviceTableViewCell>();
    // Must come before the two updates at the end, which both read m_dpManager.
    m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(model->devId());
    m_dpManager->addObserver(self);
    m_subDevice = JarvoSmartDevice::deviceWithDeviceId(model->devId());
    if (m_subDevice)
        m_subDevice->setDelegate(self);
    updateElectricity();
    updateConnectStateWithDevice(m_subDevice);
}

// Without a device record the cell stays as setModel drew it.
void JVIPCBaseStationSubDeviceTableViewCell::updateConnectStateWithDevice(const std::shared_ptr<JarvoSmartDevice>& device)
{
    auto record = device ? device->deviceModel() : nullptr;
    if (!record)
        return;
    bool online = record->isOnline();
    showOnline(online);
    m_offlineCover->setHidden(online);
    // The battery views start hidden and appear only when the channel supports both DPs, as the
    // reading is worked out from the two together.
    if (m_dpManager && m_dpManager->isSupportDP(kBatteryDP) && m_dpManager->isSupportDP(kPowerModeDP)) {
        m_batteryImage->setHidden(false);
        m_batteryLabel->setHidden(false);
    }
    // Only playback and settings depend on the link. Messages and cloud stay usable while the
    // channel is offline.
    for (const auto& b : { m_playBackBtn, m_settingBtn }) {
        b->setEnabled(online);
        b->setUserInteractionEnabled(online);
    }
}

void JVIPCBaseStationSubDeviceTableViewCell::updateElectricity()
{
    if (!m_dpManager)
        return;
    auto shown = JVBaseStationRules::battery(jv_int(m_dpManager->valueForDP(kBatteryDP)),
        jv_string(m_dpManager->valueForDP(kPowerModeDP)).value_or(""));
    // The rules give either a key to translate or text that is ready to show, and the key wins
    // when it is set.
    m_batteryLabel->setText(shown.textKey.empty() ? shown.text : jv_localized(shown.textKey));
    m_batteryImage->setImage(jv_ipc_panel_imageNamed(shown.image));
    m_batteryImage->setAccessibilityIdentifier(shown.image);
}

void JVIPCBaseStationSubDeviceTableViewCell::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    // Either DP changes the result, so one of them is enough to redraw, and both are read again
    // from the manager.
    if (dps.contains(kBatteryDP) || dps.contains(kPowerModeDP))
        updateElectricity();
}

void JVIPCBaseStationSubDeviceTableViewCell::deviceInfoUpdate(JarvoSmartDevice& device)
{
    // A reused cell can still hear from the device of a channel it showed before. Comparing
    // addresses keeps that report off the present channel.
    if (m_subDevice.get() == &device)
        updateConnectStateWithDevice(m_subDevice);
}

// Returning false over a disabled button makes the whole cell miss the touch, so the row is not
// selected either. The frames are in the content view's coordinates, which relies on that view
// starting at the cell's origin. Before build() the buttons are null and are skipped.
bool JVIPCBaseStationSubDeviceTableViewCell::pointInside(CGPoint point, const UIEvent* event) const
{
    for (const auto& b : { m_alertBtn, m_playBackBtn, m_cloudBtn, m_settingBtn })
        if (b && b->frame().contains(point))
            return b->isUserInteractionEnabled() && b->isEnabled();
    return UITableViewCell::pointInside(point, event);
}
