/*
 * Builds a result card of the finished network check and works out its height. loadData picks the
 * icon and either hides the suggestion or sets it as styled text, and layoutSubviews stacks the
 * parts downwards from a fixed icon centre. heightForRecord repeats the same measuring with probe
 * labels, so its fonts, widths and text style have to change together with those of the cell.
 */
#include "features/devicedetail/network/JXDeviceDetailDetectingResultCell.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JXDeviceDetailDetectingResultCell);

namespace {

constexpr double kCardIconLeft = 16;
// Half of the 50 high card, so a card without a suggestion has its icon and title in the middle.
constexpr double kCardIconCentreY = 25;
constexpr double kCardTitleGap = 7;
constexpr double kCardContentGap = 6;

double cardTitleWidth() { return JV_ScreenWidth() - 80; }
double cardContentWidth() { return JV_ScreenWidth() - 78; }

// The suggestion's styled text, used both for measuring and for display. The line spacing adds to
// the height, so measuring the plain string would come out too short for several lines.
NSAttributedString cardSuggestion(const std::string& text)
{
    auto style = std::make_shared<NSParagraphStyle>();
    style->setLineSpacing(5);
    return NSAttributedString(text,
        { .font = UIFont::systemFontOfSize(12), .foregroundColor = JV_HexColor(0x999999), .paragraphStyle = style });
}

double cardTextHeight(UILabel& label, double width) { return label.sizeThatFits({ width, 100000 }).height; }

} // namespace

double JXDeviceDetailDetectingResultCell::heightForRecord(const std::string& title, const std::string& subTitle)
{
    // The height goes by the suggestion alone, while loadData hides it by isNormal. A normal
    // record should therefore carry an empty subTitle, or its card keeps room for a text that is
    // not shown.
    if (subTitle.empty())
        return 50;
    UILabel titleProbe;
    titleProbe.setFont(UIFont::systemFontOfSize(16));
    titleProbe.setNumberOfLines(0);
    titleProbe.setText(title);
    UILabel contentProbe;
    contentProbe.setNumberOfLines(0);
    contentProbe.setAttributedText(cardSuggestion(subTitle));
    // With a title 20 high and a suggestion 30 high the card is 80. The layout puts the suggestion
    // at 25 + 10 + 6 = 41, so it ends at 71 and leaves 9 below.
    return std::floor(cardTextHeight(contentProbe, cardContentWidth()) + cardTextHeight(titleProbe, cardTitleWidth()) + 30);
}

void JXDeviceDetailDetectingResultCell::initView()
{
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_icon = std::make_shared<UIImageView>(UIImage::imageNamed(kNormalIcon));
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x333333));
    m_title->setNumberOfLines(0);
    m_content = std::make_shared<UILabel>();
    m_content->setFont(UIFont::systemFontOfSize(12));
    m_content->setTextColor(JV_HexColor(0x999999));
    m_content->setNumberOfLines(0);
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xDBDBDB));
    for (const auto& v : { std::static_pointer_cast<UIView>(m_icon), std::static_pointer_cast<UIView>(m_title),
             std::static_pointer_cast<UIView>(m_content), m_line })
        contentView()->addSubview(v);
}

void JXDeviceDetailDetectingResultCell::cellWillAppear()
{
    loadData(item() ? item()->customData() : Value());
}

void JXDeviceDetailDetectingResultCell::loadData(const Value& record)
{
    m_title->setText(record["title"].stringValue());
    const bool normal = record["isNormal"].boolValue();
    // Icon, visibility and text are set on both paths, so a reused cell keeps nothing of the card
    // it showed before.
    m_icon->setImage(UIImage::imageNamed(normal ? kNormalIcon : kErrorIcon));
    m_content->setHidden(normal);
    if (normal)
        m_content->setText("");
    else
        m_content->setAttributedText(cardSuggestion(record["subTitle"].stringValue()));
    setNeedsLayout();
}

void JXDeviceDetailDetectingResultCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // Without a picture a 16 by 16 size stands in, which keeps the title at 16 + 16 + 7 = 39.
    CGSize icon = m_icon->image() ? m_icon->image()->size() : CGSize { 16, 16 };
    m_icon->setFrame({ kCardIconLeft, kCardIconCentreY - icon.height / 2, icon.width, icon.height });
    const double left = kCardIconLeft + icon.width + kCardTitleGap;
    const double titleHeight = cardTextHeight(*m_title, cardTitleWidth());
    // The title is centred on the icon's centre and grows both up and down when it wraps; the
    // suggestion starts 6 under its lower edge.
    m_title->setFrame({ left, kCardIconCentreY - titleHeight / 2, cardTitleWidth(), titleHeight });
    m_content->setFrame({ left, kCardIconCentreY + titleHeight / 2 + kCardContentGap, cardContentWidth(),
                              m_content->isHidden() ? 0 : cardTextHeight(*m_content, cardContentWidth()) });
    // One physical pixel in points: a third of a point at scale 3. The lower bound of 1 rules out
    // a division by zero.
    const double pixel = 1.0 / std::max(1.0, double(UIScreen::mainScreen()->scale()));
    m_line->setFrame({ 16, b.size.height - pixel, std::max(0.0, b.size.width - 16), pixel });
}
