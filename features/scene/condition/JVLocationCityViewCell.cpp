/*
 * Lays out a row of a mark, a name and a button, and passes taps on the button to a block the
 * owner sets. The constructor builds the three views and shows a default title until setItem
 * replaces it. The button has no target until the first setReloadBlock.
 */
#include "features/scene/condition/JVLocationCityViewCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVLocationCityViewCell);

JVLocationCityViewCell::JVLocationCityViewCell()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_locationIcon = std::make_shared<UIImageView>(UIImage::imageNamed(kLocationIcon));
    m_locationIcon->setAccessibilityIdentifier("city_location_icon");
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(16));
    auto theme = JVTheme::theme();
    m_titleLabel->setTextColor(theme ? theme->list_primary_color() : JV_HexColor(0x22242C));
    m_titleLabel->setText(jv_localized("jv_smart_positioning"));
    m_titleLabel->setAccessibilityIdentifier("autoset_current_location");
    m_relocateButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_relocateButton->setTitle(jv_localized("scene_relocate"), UIControlStateNormal);
    m_relocateButton->setTitleColor(JV_HexColor(0xFF4800), UIControlStateNormal);
    m_relocateButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_relocateButton->setBackgroundColor(UIColor::clearColor());
    m_relocateButton->setAccessibilityIdentifier("city_relocate");
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_locationIcon, m_titleLabel, m_relocateButton })
        contentView()->addSubview(v);
}

void JVLocationCityViewCell::setItem(const std::string& name)
{
    m_titleLabel->setText(name);
    setNeedsLayout();
}

void JVLocationCityViewCell::setReloadBlock(std::function<void()> block)
{
    // The block is swapped on each call, while the target is added once: a second addTarget would
    // make one tap run the block twice. An empty block is allowed and makes a tap do nothing.
    m_reloadBlock = std::move(block);
    if (m_wired)
        return;
    // Wired once the cell is shared (not from its constructor).
    m_wired = true;
    // The cell owns the button and the button keeps this closure, so a strong pointer here would
    // keep the cell alive for good.
    std::weak_ptr<JVLocationCityViewCell> weak = weakFromThis<JVLocationCityViewCell>();
    m_relocateButton->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->reloadButtonClicked();
        },
        UIControlEventTouchUpInside);
}

void JVLocationCityViewCell::reloadButtonClicked()
{
    if (m_reloadBlock)
        m_reloadBlock();
}

void JVLocationCityViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const double width = bounds.size.width, height = bounds.size.height;
    m_locationIcon->setFrame(CGRect::make(15, (height - 16) / 2, 12, 16));
    const CGSize button = m_relocateButton->sizeThatFits({ width, height });
    m_relocateButton->setFrame(CGRect::make(width - 20 - button.width, 0, button.width, height));
    const double left = m_locationIcon->frame().maxX() + 8;
    const CGSize title = m_titleLabel->sizeThatFits({ width, height });
    // The city gives way before the button.
    const double room = std::max(0.0, m_relocateButton->frame().origin.x - 8 - left);
    // Button and mark are framed first because the room lies between them. In a 375 point row with
    // a 60 point button, the button starts at 295 and the name at 35, leaving 295 - 8 - 35 = 252;
    // a 300 point name is cut to 252, and the max with zero keeps a narrow row from giving a
    // negative width.
    m_titleLabel->setFrame(CGRect::make(left, (height - title.height) / 2, std::min(title.width, room), title.height));
}
