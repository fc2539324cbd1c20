/*
 * Draws a switcher row as an icon, a name and an optional status text. The setters only change
 * content and request layout; layoutSubviews() then measures both texts and shares out the width,
 * shortening the name before the status.
 */
#include "features/home/switcher/JVHomeManageCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeManageCell);

JVHomeManageCell::JVHomeManageCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
{
    // No highlight on touch; the current home is marked by the icon instead.
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAccessibilityIdentifier("homepage_familylist");
    m_leftImageView = std::make_shared<UIImageView>();
    m_leftImageView->setContentMode(UIViewContentMode::Center);
    if (auto theme = JVTheme::theme())
        m_leftImageView->setTintColor(theme->primary_button_bg_color());
    m_contentLabel = std::make_shared<UILabel>();
    m_contentLabel->setFont(UIFont::systemFontOfSize(16));
    m_contentLabel->setTextColor(JV_HexColor(0x1A1B21));
    m_statusLabel = std::make_shared<UILabel>();
    m_statusLabel->setFont(UIFont::systemFontOfSize(16));
    m_statusLabel->setTextColor(JV_HexColor(0xA2A3AA));
    contentView()->addSubview(m_leftImageView);
    contentView()->addSubview(m_contentLabel);
    contentView()->addSubview(m_statusLabel);
}

void JVHomeManageCell::setContent(const std::string& name, bool selected, bool isAccept)
{
    m_contentLabel->setText(name);
    auto mark = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_manage_selected");
    // Template rendering makes the mark take the theme tint set in the constructor. Unselected
    // rows set null explicitly, since a reused cell may still hold the mark.
    m_leftImageView->setImage(selected && mark ? mark->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    // Set in both cases for the same reason: a reused cell would otherwise keep the waiting text.
    m_statusLabel->setText(isAccept ? "" : jv_localized("home_wait_join"));
    setNeedsLayout();
}

void JVHomeManageCell::setImageName_content_selected(const std::string& imageName, const std::string& content, bool selected)
{
    auto image = UIImage::imageNamed(imageName);
    m_leftImageView->setImage(image ? image->imageWithRenderingMode(
                                          selected ? UIImageRenderingMode::AlwaysTemplate : UIImageRenderingMode::AlwaysOriginal)
                                    : nullptr);
    m_contentLabel->setText(content);
    // The frames depend on the measured text, so new content needs a new layout pass.
    setNeedsLayout();
}

void JVHomeManageCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    double mid = bounds.size.height / 2;
    m_leftImageView->setFrame(CGRect::make(16, mid - 12, 24, 24));
    double x = m_leftImageView->frame().maxX() + 14;
    CGSize status = m_statusLabel->sizeThatFits({ bounds.size.width, 30 });
    CGSize name = m_contentLabel->sizeThatFits({ bounds.size.width, 30 });
    // The name gives way first; the status keeps 15 from the right edge.
    double room = bounds.size.width - x - 15 - (status.width > 0 ? status.width + 6 : 0);
    // The lower bound keeps the width from going negative when the status takes up the whole row.
    double nameWidth = std::max(0.0, std::min(name.width, room));
    m_contentLabel->setFrame(CGRect::make(x, mid - name.height / 2, nameWidth, name.height));
    m_statusLabel->setFrame(CGRect::make(x + nameWidth + 6, mid - status.height / 2, status.width, status.height));
}
