/*
 * Shows one group candidate as a table row and reports taps on it. The subviews are not made in
 * the constructor but on the first setItem, when the cell is already owned by a shared_ptr and the
 * tap block can take a weak pointer to it. setItem copies the entry, looks the device up to choose
 * between the check button and the offline text, and asks for a new layout. A tap runs doAction,
 * which flips the button and hands the new state to the delegate; the copied entry keeps its old
 * flag, so the owner of the list has to record the change.
 */
#include "features/group/standard/JVAddGroupDeviceCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"

JV_REGISTER_CLASS(JVAddGroupDeviceCell);

namespace {

// Only this kind of device reports whether it is reachable here.
constexpr std::uint64_t kReportsOnline = 5;

std::shared_ptr<UILabel> label(double size, std::uint32_t color)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(UIColor::colorWithHex(color));
    return l;
}

} // namespace

JVAddGroupDeviceCell::JVAddGroupDeviceCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
}

void JVAddGroupDeviceCell::build()
{
    // setItem comes here for each entry a reused cell is given. Without this test the cell would
    // gain a second set of subviews and a second tap recognizer.
    if (m_built)
        return;
    m_built = true;
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_iconImageView = std::make_shared<UIImageView>();
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_iconImageView->layer()->setCornerRadius(8);
    m_iconImageView->setClipsToBounds(true);
    m_checkButton = std::make_shared<UIButton>();
    m_checkButton->setImage(UIImage::imageNamed("jv_group_select"), UIControlStateNormal);
    m_checkButton->setImage(UIImage::imageNamed("jv_group_selected"), UIControlStateSelected);
    // The button takes no touches itself, so a tap on it is handled by the recognizer of the whole
    // row.
    m_checkButton->setUserInteractionEnabled(false);
    m_checkButton->setHidden(true);
    m_titleLabel = label(16, 0x22242C);
    m_roomNameLabel = label(13, 0xA2A3AA);
    m_statusLabel = label(15, 0x22242C);
    m_statusLabel->setHidden(true);
    for (const auto& v : { std::static_pointer_cast<UIView>(m_iconImageView), std::static_pointer_cast<UIView>(m_checkButton),
             std::static_pointer_cast<UIView>(m_titleLabel), std::static_pointer_cast<UIView>(m_roomNameLabel),
             std::static_pointer_cast<UIView>(m_statusLabel) })
        contentView()->addSubview(v);
    // The cell owns the recognizer and the recognizer its block, so a strong pointer here would
    // keep the cell alive for good.
    std::weak_ptr<JVAddGroupDeviceCell> weak = sharedFromThis<JVAddGroupDeviceCell>();
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->doAction();
    }));
}

void JVAddGroupDeviceCell::setItem(const JarvoSmartGroupDevListModel& item)
{
    build();
    m_model = item;
    // Stays true when the device or its model is not found, so such an entry still shows a check
    // button.
    bool online = true;
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(item.devId))
        if (auto model = device->deviceModel(); model && model->deviceType() == kReportsOnline)
            online = model->isOnline();
    m_checkButton->setHidden(!online);
    m_checkButton->setSelected(online && item.checked);
    m_statusLabel->setHidden(online);
    m_statusLabel->setText(online ? "" : jv_localized("jv_smart_scene_device_offline"));
    m_titleLabel->setText(item.name);
    jv_setImageWithURL(m_iconImageView, item.iconUrl, UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_empty"));
    m_roomNameLabel->setText(getRoomNameWithDevId(item.devId));
    // The status label is measured from its text in layoutSubviews, so a new text needs a new
    // layout.
    setNeedsLayout();
}

std::string JVAddGroupDeviceCell::getRoomNameWithDevId(const std::string& devId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    // A device that cannot be looked up yields an empty text. Otherwise home "Villa" with room
    // "Kitchen" gives "Villa Kitchen", and a missing or unnamed room gives "Villa".
    if (!model)
        return {};
    auto home = JarvoSmartHome::homeWithHomeId(model->homeId());
    auto homeModel = home ? home->homeModel() : nullptr;
    std::string homeName = homeModel ? homeModel->name() : "";
    auto room = JarvoSmartRoom::roomWithRoomId(model->roomId(), model->homeId());
    auto roomModel = room ? room->roomModel() : nullptr;
    if (roomModel && !roomModel->name().empty())
        return homeName + " " + roomModel->name();
    return homeName;
}

void JVAddGroupDeviceCell::doAction()
{
    m_checkButton->setSelected(!m_checkButton->isSelected());
    if (auto delegate = m_delegate.lock())
        delegate->didSelectCell_checked(*this, m_checkButton->isSelected());
}

void JVAddGroupDeviceCell::prepareForReuse()
{
    UITableViewCell::prepareForReuse();
    // Before the first setItem the subview pointers are still null.
    if (m_built) {
        m_checkButton->setHidden(true);
        m_statusLabel->setHidden(true);
    }
}

void JVAddGroupDeviceCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!m_built)
        return;
    CGRect b = contentView()->bounds();
    double w = b.size.width, h = b.size.height;
    m_iconImageView->setFrame(CGRect::make(16, h / 2 - 24, 48, 48));
    m_checkButton->setFrame(CGRect::make(w - 16 - 24, h / 2 - 12, 24, 24));
    // The label has to be fitted first, because its frame size is read next to place it against
    // the right edge.
    m_statusLabel->sizeToFit();
    CGSize status = m_statusLabel->frame().size;
    m_statusLabel->setFrame(CGRect::make(w - 16 - status.width, h / 2 - status.height / 2, status.width, status.height));
    double left = 16 + 48 + 12;
    double right = w - 16 - 24 - 8;
    // For a cell 375 wide, left is 76 and right is 327, so both texts get 251. The clamp keeps the
    // width from going negative in a very narrow cell.
    m_titleLabel->setFrame(CGRect::make(left, 18, std::max(0.0, right - left), 20));
    m_roomNameLabel->setFrame(CGRect::make(left, h - 12 - 16, std::max(0.0, right - left), 16));
}
