/*
 * Shows one found product as a row: picture, name and arrow, placed by hand from the screen's
 * width. Both constructors go through build(), which creates the views once; setModel() then
 * refills them each time the row is used, and layoutSubviews() fits the name between the picture
 * and the arrow.
 */
#include "features/pairing/search/JVActivatorSearchCell.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorSearchCell);

// Scales with the screen: 72 at a width of 375, about 79.5 at 414.
double JVActivatorSearchCell::rowHeight() { return 72 * JV_ScreenWidth() / 375; }

JVActivatorSearchCell::JVActivatorSearchCell()
    : JVActivatorBaseCell(UITableViewCellStyle::Default, kClassName)
{
    build();
}

JVActivatorSearchCell::JVActivatorSearchCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JVActivatorBaseCell(style, std::move(reuseIdentifier))
{
    build();
}

std::shared_ptr<JVActivatorSearchCell> JVActivatorSearchCell::cellWithTableView(UITableView& tableView)
{
    // An empty queue and a cell of another class both end as null after the cast, and a new cell
    // is made.
    if (auto reused = std::dynamic_pointer_cast<JVActivatorSearchCell>(tableView.dequeueReusableCellWithIdentifier(identifier())))
        return reused;
    return std::make_shared<JVActivatorSearchCell>(UITableViewCellStyle::Default, identifier());
}

void JVActivatorSearchCell::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_iconView = std::make_shared<UIImageView>(UIImage::imageNamed(kPlaceholder));
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_nameLabel->setNumberOfLines(2);
    m_arrowView = std::make_shared<UIImageView>(UIImage::imageNamed(kArrow));
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_iconView, m_nameLabel, m_arrowView })
        contentView()->addSubview(part);
}

void JVActivatorSearchCell::setModel(const JVDeviceCategoryModel& model)
{
    m_model = model;
    m_nameLabel->setText(model.name);
    // The placeholder is passed each time because a reused cell may still hold the former
    // product's picture.
    jv_setImageWithURL(m_iconView, model.icon, UIImage::imageNamed(kPlaceholder));
    // The name's frame depends on its text, so new text needs a new layout pass.
    setNeedsLayout();
}

void JVActivatorSearchCell::layoutSubviews()
{
    JVActivatorBaseCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double width = b.size.width, height = b.size.height;
    const double u = JV_ScreenWidth() / 375;
    m_iconView->setFrame(CGRect::make(16 * u, (height - 48 * u) / 2, 48 * u, 48 * u));
    m_arrowView->setFrame(CGRect::make(width - 15 * u - 8 * u, (height - 15 * u) / 2, 8 * u, 15 * u));
    // The name holds to its text, up to the room before the arrow.
    double left = m_iconView->frame().maxX() + 12 * u;
    // At a width of 375 on such a screen the name starts at 16 + 48 + 12 = 76 and the arrow at
    // 352, which leaves 352 - 10 - 76 = 266 for the name.
    double room = std::max(0.0, m_arrowView->frame().minX() - 10 * u - left);
    CGSize fits = m_nameLabel->sizeThatFits(CGSizeMake(room, height));
    // Rounded up, since a width cut by a fraction could wrap or shorten text that had just fitted.
    double nameWidth = std::min(room, std::ceil(fits.width));
    double nameHeight = std::min(height, std::ceil(fits.height));
    m_nameLabel->setFrame(CGRect::make(left, (height - nameHeight) / 2, nameWidth, nameHeight));
}
