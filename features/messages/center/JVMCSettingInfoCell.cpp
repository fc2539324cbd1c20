/*
 * Shows one settings row whose title and detail share the space left of an arrow. initView makes
 * the views once, cellWillAppear fills them from the row's data, and layoutSubviews places them
 * from the current texts, so a change of text has to be followed by a new layout.
 */
#include "features/messages/center/JVMCSettingInfoCell.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

#include <algorithm>

JV_REGISTER_CLASS(JVMCSettingInfoCell);

namespace {

std::shared_ptr<UILabel> greyLabel()
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(JV_HexColor(0x81828B));
    label->setNumberOfLines(2);
    label->setTextAlignment(NSTextAlignment::Left);
    return label;
}

} // namespace

void JVMCSettingInfoCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_title = greyLabel();
    m_detail = greyLabel();
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_grey_arrow"));
    for (const auto& v : { std::static_pointer_cast<UIView>(m_title), std::static_pointer_cast<UIView>(m_detail),
             std::static_pointer_cast<UIView>(m_arrow) })
        contentView()->addSubview(v);
}

void JVMCSettingInfoCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_title->setText(data["title"].stringValue());
    updateDetailText(data["detail"].stringValue());
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

void JVMCSettingInfoCell::updateDetailText(const std::string& text)
{
    m_detail->setText(text);
    // The detail's width also limits the title's, so new text means placing both again.
    setNeedsLayout();
}

// The title on the left, the detail sized to its text after it, the arrow
// on the right edge; every length follows the screen's width.
void JVMCSettingInfoCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // A layout pass may come before initView has made the views.
    if (!m_title)
        return;
    CGRect b = contentView()->bounds();
    // An unsized content view is laid out as 375 by 56; at width 375 the scale s is 1, at 750 it
    // is 2.
    const double w = b.size.width > 0 ? b.size.width : 375, h = b.size.height > 0 ? b.size.height : 56;
    const double s = w / 375;
    const CGSize arrow = m_arrow->image() ? m_arrow->image()->size() : CGSize {};
    const double arrowX = w - 16 * s - arrow.width;
    m_arrow->setFrame({ arrowX, (h - arrow.height) / 2, arrow.width, arrow.height });
    // The detail keeps its own size; the title gives way when both do not fit.
    const double room = arrowX - 10 * s - 16 * s;
    // With w 375 and an arrow 16 wide, arrowX is 343 and room 317. A detail of 100 then leaves the
    // title at most 207: the title ends by 223 and the detail starts at 233, 10 apart.
    CGSize detail = m_detail->sizeThatFits(CGSize { room, h });
    detail.width = std::min(detail.width, room);
    CGSize title = m_title->sizeThatFits(CGSize { std::max(0.0, room - detail.width - 10 * s), h });
    // When the detail takes all the room the difference is negative, and the max turns it into a
    // title of width 0.
    title.width = std::min(title.width, std::max(0.0, room - detail.width - 10 * s));
    m_title->setFrame({ 16 * s, (h - title.height) / 2, title.width, title.height });
    m_detail->setFrame({ arrowX - 10 * s - detail.width, (h - detail.height) / 2, detail.width, detail.height });
}
