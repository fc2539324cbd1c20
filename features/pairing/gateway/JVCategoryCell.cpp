/*
 * Builds a category row from a picture, a name and the base cell's arrow, fills it from a model
 * and lays it out with fixed offsets across the screen width.
 */
#include "features/pairing/gateway/JVCategoryCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCategoryCell);

JVCategoryCell::JVCategoryCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JXBaseTableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::whiteColor());
    m_iconImageView = std::make_shared<UIImageView>();
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_titleLable = std::make_shared<UILabel>();
    m_titleLable->setFont(UIFont::systemFontOfSize(14));
    m_titleLable->setTextColor(JV_HexColor(0x303030));
    contentView()->addSubview(m_iconImageView);
    contentView()->addSubview(m_titleLable);
    rightArrowImageView()->setHidden(false);
}

void JVCategoryCell::setItem(const JVDeviceCategoryModel& item)
{
    // A reused cell still carries its last category, so picture, name and identifier are all set
    // again.
    jv_setImageWithURL(m_iconImageView, item.icon);
    m_titleLable->setText(item.name);
    setAccessibilityIdentifier("gateway_category_" + item.pid);
}

void JVCategoryCell::layoutSubviews()
{
    // Must come first, or the base layout would overwrite the arrow frame set below.
    JXBaseTableViewCell::layoutSubviews();
    double width = JV_ScreenWidth();
    // 7 points above and below the 46-point picture fill the 60-point row.
    m_iconImageView->setFrame(CGRect::make(17, 7, 46, 46));
    m_titleLable->setFrame(CGRect::make(80, 0, width - 100, kRowHeight));
    // The base places its arrow for a taller row: centred in this one.
    auto arrow = rightArrowImageView();
    // Without an image the arrow gets an empty frame. A 12-point-high one lands at y = (60 - 12) /
    // 2 = 24.
    auto size = arrow->image() ? arrow->image()->size() : CGSize { 0, 0 };
    arrow->setFrame(CGRect::make(width - 22, (kRowHeight - size.height) / 2, size.width, size.height));
}
