/*
 * Draws a step of the network check as waiting, running or done, and tells how high its row must
 * be. The row's customData goes through updateState_title, which sets the text, its colour and
 * which of the two marks shows; layoutSubviews then places them. The height calculation and the
 * layout measure the title at the same width, so a title that wraps fits its row.
 */
#include "features/devicedetail/network/JXDeviceDetailDetectingCell.h"

#include <cmath>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JXDeviceDetailDetectingCell);

namespace {

// At a screen width of 375 this is 259: the title starts at 16 and ends at 275, clear of the marks
// at the right edge.
double titleWidth() { return JV_ScreenWidth() - 116; }

} // namespace

// Measures with a throwaway label, as no cell exists yet when a row height is wanted. Its font and
// line count must match those in initView, or the row would not fit its text. A text 38.2 high
// gives floor(74.2) = 74.
double JXDeviceDetailDetectingCell::heightForTitle(const std::string& title)
{
    UILabel probe;
    probe.setFont(UIFont::systemFontOfSize(16));
    probe.setNumberOfLines(0);
    probe.setText(title);
    return std::floor(probe.sizeThatFits({ titleWidth(), 100000 }).height + 36);
}

void JXDeviceDetailDetectingCell::initView()
{
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setNumberOfLines(0);
    m_done = std::make_shared<UIImageView>(UIImage::imageNamed("network_good"));
    m_indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    m_indicator->setBackgroundColor(UIColor::clearColor());
    // A stopped spinner does not hide itself; updateState_title alone decides what is visible.
    m_indicator->setHidesWhenStopped(false);
    for (const auto& v : { std::static_pointer_cast<UIView>(m_title), std::static_pointer_cast<UIView>(m_done),
             std::static_pointer_cast<UIView>(m_indicator) })
        contentView()->addSubview(v);
}

void JXDeviceDetailDetectingCell::cellWillAppear()
{
    const Value& row = item() ? item()->customData() : Value();
    updateState_title(int(row["state"].intValue()), row["title"].stringValue());
}

void JXDeviceDetailDetectingCell::updateState_title(int state, const std::string& title)
{
    m_title->setText(title);
    // Both marks are cleared first, because a reused cell may still show those of its previous
    // row. A state other than 1 or 2 then ends as faded text without a mark.
    m_done->setHidden(true);
    m_indicator->setHidden(true);
    m_indicator->stopAnimating();
    UIColorPtr text = JV_HexColor(0x22242C);
    if (state == 2) {
        m_indicator->setHidden(false);
        m_indicator->startAnimating();
    } else if (state == 1) {
        m_done->setHidden(false);
    } else {
        text = text->colorWithAlphaComponent(0.2);
    }
    m_title->setTextColor(text);
    setNeedsLayout();
}

void JXDeviceDetailDetectingCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double height = m_title->sizeThatFits({ titleWidth(), 100000 }).height;
    m_title->setFrame({ 16, (b.size.height - height) / 2, titleWidth(), height });
    // Both marks end 16 from the right edge and are centred on the height; at most one of them is
    // visible.
    m_done->setFrame({ b.size.width - 16 - 22, (b.size.height - 22) / 2, 22, 22 });
    m_indicator->setFrame({ b.size.width - 16 - 16, (b.size.height - 16) / 2, 16, 16 });
}
