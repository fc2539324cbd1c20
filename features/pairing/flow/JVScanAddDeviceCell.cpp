#include "features/pairing/flow/JVScanAddDeviceCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVScanAddDeviceCell);
JV_INSTANCE_VARIABLES(JVScanAddDeviceCell, m_iconView, m_titleLabel, m_activeButton)

JVScanAddDeviceCell::JVScanAddDeviceCell()
    : UITableViewCell(UITableViewCellStyle::Default, kClassName)
    , m_iconView(std::make_shared<UIImageView>(UIImage::imageNamed(kPlaceholder)))
    , m_titleLabel(std::make_shared<UILabel>())
    , m_activeButton(std::make_shared<UIButton>())
{
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_titleLabel->setNumberOfLines(1);
    m_activeButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    m_activeButton->layer()->setCornerRadius(kButtonHeight / 2);
    m_activeButton->setClipsToBounds(true);
    m_activeButton->setAccessibilityIdentifier("bluetooth_devices_add");
    // The cell owns the button and the recogniser, which hold these
    // targets: the cell outlives them.
    m_activeButton->addTarget([this](UIControl&) { pick(); }, UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([this](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Ended)
            pick();
    });
    addGestureRecognizer(tap);
    contentView()->addSubview(m_iconView);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_activeButton);
}

std::shared_ptr<JVScanAddDeviceCell> JVScanAddDeviceCell::cellWithTableView(UITableView& tableView, const NSIndexPath& indexPath)
{
    (void)indexPath;
    if (auto reused = std::dynamic_pointer_cast<JVScanAddDeviceCell>(tableView.dequeueReusableCellWithIdentifier(identifier())))
        return reused;
    return std::make_shared<JVScanAddDeviceCell>();
}

void JVScanAddDeviceCell::setItemModel(const JVScanAddDeviceItemModel& item)
{
    m_item = item;
    // Shown, a row can be bound.
    m_item.canBind = true;
    auto theme = JVTheme::theme();
    m_activeButton->setBackgroundImage(jv_imageWithColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF)),
        UIControlStateNormal);
    m_activeButton->setTitle(jv_localized("jv_ble_bind"), UIControlStateNormal);
    m_activeButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_activeButton->layer()->setBorderWidth(0);
    m_titleLabel->setText(m_item.name);
    jv_setImageWithURL(m_iconView, m_item.icon, UIImage::imageNamed(kPlaceholder));
    setNeedsLayout();
}

void JVScanAddDeviceCell::pick()
{
    if (m_item.canBind && m_onPick)
        m_onPick();
}

void JVScanAddDeviceCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double w = b.size.width, h = b.size.height;
    m_iconView->setFrame(CGRect::make(16, (h - kIconSide) / 2, kIconSide, kIconSide));
    m_activeButton->setFrame(CGRect::make(w - 16 - kButtonWidth, (h - kButtonHeight) / 2, kButtonWidth, kButtonHeight));
    const double left = m_iconView->frame().maxX() + 12;
    const double width = std::max(0.0, m_activeButton->frame().origin.x - 8 - left);
    const double height = std::ceil(m_titleLabel->font()->lineHeight());
    m_titleLabel->setFrame(CGRect::make(left, m_iconView->frame().center().y - height / 2, width, height));
}
