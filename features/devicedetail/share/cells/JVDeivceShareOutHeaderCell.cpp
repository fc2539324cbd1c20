/*
 * Lays out a two-coloured note over a band with the list's heading, and tells the table how tall
 * that row must be. The static height and layoutSubviews both measure the note through hintHeight,
 * so the row and its content agree as long as the cell is as wide as the screen. Margins changed
 * in one of them must be changed in the other.
 */
#include "features/devicedetail/share/cells/JVDeivceShareOutHeaderCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeivceShareOutHeaderCell);

namespace {

// The 5 points above the heading and its 44 points of height, as layoutSubviews places it.
constexpr double kBandHeight = 5 + 44;

NSAttributedString hintText()
{
    auto style = std::make_shared<NSParagraphStyle>();
    style->setLineSpacing(4);
    NSAttributedString text(jv_localized("device_share_des"),
        { .font = UIFont::systemFontOfSize(13), .foregroundColor = JV_HexColor(0x22232C), .paragraphStyle = style });
    text.appendString(jv_localized("family_setting"),
        { .font = UIFont::systemFontOfSize(13), .foregroundColor = JV_HexColor(0x0087F6), .paragraphStyle = style });
    return text;
}

double hintHeight(double width)
{
    // A throwaway label with the same text and line setting as m_hint, so the height can be had
    // before a cell exists.
    UILabel measure;
    measure.setNumberOfLines(0);
    measure.setAttributedText(hintText());
    return std::ceil(measure.sizeThatFits({ width, 1000 }).height);
}

} // namespace

double JVDeivceShareOutHeaderCell::getCellHeightWithListIsEmpty(bool empty)
{
    // A note 51 high gives 51 + 32 + 49 = 132 with the band and 51 + 32 + 1 = 84 without it.
    return hintHeight(JV_ScreenWidth() - 32) + 16 + 16 + (empty ? 1 : kBandHeight);
}

void JVDeivceShareOutHeaderCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_hintBox = std::make_shared<UIView>();
    m_hintBox->setBackgroundColor(JV_HexColor(0xFFF4CD));
    m_hint = std::make_shared<UILabel>();
    m_hint->setNumberOfLines(0);
    m_hint->setAttributedText(hintText());
    m_hint->setAccessibilityIdentifier("share_hint");
    m_band = std::make_shared<UIView>();
    m_band->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_heading = std::make_shared<UILabel>();
    m_heading->setFont(UIFont::systemFontOfSize(13));
    m_heading->setTextColor(JV_HexColor(0x81828B));
    m_heading->setText(jv_localized("device_share_note_title"));
    contentView()->addSubview(m_hintBox);
    m_hintBox->addSubview(m_hint);
    contentView()->addSubview(m_band);
    m_band->addSubview(m_heading);
}

void JVDeivceShareOutHeaderCell::cellWillAppear()
{
    // A row without an item counts as not empty. The flag has to match the one passed to
    // getCellHeightWithListIsEmpty, or the band is shown in a row with no room for it.
    m_empty = item() && item()->customData()["is_empty"].boolValue();
    m_band->setHidden(m_empty);
    setNeedsLayout();
}

void JVDeivceShareOutHeaderCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double hint = hintHeight(std::max(0.0, b.size.width - 32));
    m_hint->setFrame({ 16, 16, std::max(0.0, b.size.width - 32), hint });
    m_hintBox->setFrame({ 0, 0, b.size.width, hint + 32 });
    // The band takes the rest of the row, 132 - 51 - 32 = 49; the floor of zero covers a row
    // shorter than the note.
    m_band->setFrame({ 0, hint + 32, b.size.width, std::max(0.0, b.size.height - hint - 32) });
    m_heading->setFrame({ 16, m_empty ? 0.0 : 5.0, std::max(0.0, b.size.width - 32), m_empty ? 0.0 : 44.0 });
}
