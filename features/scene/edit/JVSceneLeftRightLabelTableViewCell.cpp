/*
 * Fills and lays out a settings row: title on the left, value right-aligned, arrow at the right
 * edge. The three subviews are built by their getters on first use, so initView() and any earlier
 * caller get the same objects. cellWillAppear() copies the item's texts into the labels and asks
 * for a layout, and layoutSubviews() then sizes the title to its text and gives the value the
 * rest.
 */
#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneLeftRightLabelTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneLeftRightLabelTableViewCell, m_titleLabel, m_subTitleLabel, m_arrowImageView)

const std::shared_ptr<UILabel>& JVSceneLeftRightLabelTableViewCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    }
    return m_titleLabel;
}

const std::shared_ptr<UILabel>& JVSceneLeftRightLabelTableViewCell::subTitleLabel()
{
    if (!m_subTitleLabel) {
        m_subTitleLabel = std::make_shared<UILabel>();
        m_subTitleLabel->setFont(UIFont::systemFontOfSize(14));
        m_subTitleLabel->setTextColor(JV_HexColor(0x9B9B9B));
        m_subTitleLabel->setTextAlignment(NSTextAlignment::Right);
        m_subTitleLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    }
    return m_subTitleLabel;
}

const std::shared_ptr<UIImageView>& JVSceneLeftRightLabelTableViewCell::arrowImageView()
{
    if (!m_arrowImageView) {
        m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kArrow));
        m_arrowImageView->setContentMode(UIViewContentMode::Center);
    }
    return m_arrowImageView;
}

void JVSceneLeftRightLabelTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(subTitleLabel());
    contentView()->addSubview(arrowImageView());
}

// Both texts are written each time, so a reused cell keeps nothing of its former row. Without an
// item they are read from a default Value.
void JVSceneLeftRightLabelTableViewCell::cellWillAppear()
{
    const Value data = item() ? item()->customData() : Value();
    titleLabel()->setText(data["title"].stringValue());
    subTitleLabel()->setText(data["subTitle"].stringValue());
    // The title's width follows its text, so new text needs a new layout even when the cell's size
    // is unchanged.
    setNeedsLayout();
}

void JVSceneLeftRightLabelTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double w = b.size.width, h = b.size.height;
    arrowImageView()->setFrame(CGRect::make(w - kSide - kArrowWidth, (h - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    // The title is never shortened (while it leaves room for the arrow);
    // the value takes what is left and is shortened there.
    const double most = std::max(0.0, w - kSide - kArrowWidth - kArrowGap - kTitleGap - kSide);
    // With w = 320 the title gets at most 320 - 16 - 8 - 5 - 6 - 16 = 269. The width is rounded up
    // so that a fraction lost does not truncate the text.
    const double titleWidth = std::min(std::ceil(titleLabel()->sizeThatFits({ w, 22 }).width), most);
    titleLabel()->setFrame(CGRect::make(kSide, (h - 22) / 2, titleWidth, 22));
    // With w = 320 the arrow starts at 296, so right is 291. A title 100 wide gives left = 122 and
    // a value 169 wide; a title at its limit of 269 gives left = 291 and a value of width 0.
    const double left = kSide + titleWidth + kTitleGap, right = arrowImageView()->frame().origin.x - kArrowGap;
    subTitleLabel()->setFrame(CGRect::make(left, (h - 20) / 2, std::max(0.0, right - left), 20));
}
