/*
 * Draws a run as a row of a timeline, an icon on a vertical line with a card beside it, and the
 * date header used with such rows. render() stores the run, sets texts and colours and then calls
 * placeTexts(), which applies the frames that placement() measures. sizeThatFits() uses
 * placement() too, so the height given to a table matches the frames set later. A tap on a failed
 * run's message goes through detailAction() to m_onTapDetail with the run's eventId.
 */
#include "features/scene/log/JVSceneLogListCell.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogListCell);
JV_REGISTER_CLASS(JVSceneLogListSectionHeader);

namespace {

UIColorPtr hexText(const char* text) { return jv_colorWithHexString(Value(text)); }

// Positions are in the cell's coordinates; kCardInset alone is counted inside the card.
constexpr double kIconLeft = 15, kIconTop = 24, kIconSide = 16, kCardLeft = 43, kCardRight = 15, kCardTop = 5, kCardInset = 15;

} // namespace

JVSceneLogListCell::JVSceneLogListCell(double width)
    : m_icon(std::make_shared<UIImageView>())
    , m_upLine(std::make_shared<UIView>())
    , m_downLine(std::make_shared<UIView>())
    , m_card(std::make_shared<UIView>())
    , m_triangle(std::make_shared<UIView>())
    , m_title(std::make_shared<UILabel>())
    , m_time(std::make_shared<UILabel>())
    , m_status(std::make_shared<UIButton>())
{
    setFrame(CGRect::make(0, 0, width, kHeight));
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(UIColor::clearColor());
    double lineX = kIconLeft + kIconSide / 2 - 0.5;
    for (const auto& line : { m_upLine, m_downLine }) {
        line->setBackgroundColor(hexText("#DDDDDD"));
        line->setUserInteractionEnabled(false);
        content->addSubview(line);
    }
    // Ends at 22, two points above the icon. The lower line gets its frame in placeTexts(),
    // because its length depends on the row's height.
    m_upLine->setFrame(CGRect::make(lineX, 0, 1, kIconTop - 2));
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_icon->setFrame(CGRect::make(kIconLeft, kIconTop, kIconSide, kIconSide));
    m_icon->setUserInteractionEnabled(false);
    content->addSubview(m_icon);
    // The card's corner points at the icon.
    m_triangle->setBackgroundColor(UIColor::whiteColor());
    m_triangle->layer()->setCornerRadius(1);
    m_triangle->setUserInteractionEnabled(false);
    // The frame is set before the rotation, since UIKit's frame is not meaningful under a
    // transform; afterwards the view is moved by its centre. Half the diagonal of a 14-point
    // square is about 9.9, so with the centre at x = 44 the corner reaches about 9 points out of
    // the card, level with the icon's middle.
    m_triangle->setFrame(CGRect::make(0, 0, 14, 14));
    m_triangle->setTransform(CGAffineTransform::makeRotation(std::numbers::pi / 4));
    m_triangle->setCenter({ kCardLeft + 1, kIconTop + kIconSide / 2 });
    content->addSubview(m_triangle);
    // Added after the rotated square, so the card covers the half of it that lies inside.
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(6);
    content->addSubview(m_card);
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(hexText("#22242C"));
    m_title->setNumberOfLines(0);
    m_card->addSubview(m_title);
    m_time->setFont(UIFont::systemFontOfSize(12));
    m_time->setTextColor(hexText("#81828B"));
    m_card->addSubview(m_time);
    m_status->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_status->titleLabel()->setNumberOfLines(0);
    m_status->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    // The button is the cell's own and ends with it.
    m_status->addTarget([this](UIControl&) { detailAction(); }, UIControlEventTouchUpInside);
    m_card->addSubview(m_status);
    // Gives the views frames and m_height a value even before the first render().
    placeTexts(width);
}

JVSceneLogListCell::Placement JVSceneLogListCell::placement(double width) const
{
    // A long rule name wraps under itself and a long message beside the
    // time wraps in its column; the row grows to hold both, never cutting
    // either. In the card: the name 15 below its top, the time 4 under the
    // name, and the card's end 15 under the lower of the time and the message.
    Placement p;
    // At width 375 the card is 317 wide and its texts 287. A name 20 high puts the next line at 15
    // + 20 + 4 = 39. A time 100 wide leaves the message 182, starting at 120. If that message is
    // 30 high, the row is 5 + 39 + 30 + 15 + 5 = 94.
    p.cardWidth = std::max(0.0, width - kCardLeft - kCardRight);
    double inner = std::max(0.0, p.cardWidth - 2 * kCardInset);
    double titleHeight = std::ceil(m_title->sizeThatFits({ inner, 1e6 }).height);
    p.title = CGRect::make(kCardInset, kCardInset, inner, titleHeight);
    double top = kCardInset + titleHeight + 4;
    CGSize time = m_time->sizeThatFits({ inner, 1e6 });
    double timeWidth = std::min(inner, std::ceil(time.width)), timeHeight = std::ceil(time.height);
    p.time = CGRect::make(kCardInset, top, timeWidth, timeHeight);
    double statusWidth = std::max(0.0, inner - timeWidth - 5);
    // Never lower than the time beside it, so a short or empty message does not pull the card's
    // end up into the time.
    double statusHeight = std::max(timeHeight, std::ceil(m_status->titleLabel()->sizeThatFits({ statusWidth, 1e6 }).height));
    p.status = CGRect::make(kCardInset + timeWidth + 5, top, statusWidth, statusHeight);
    // kCardTop counts twice, as the gap above the card and the one below it.
    p.height = kCardTop + top + statusHeight + kCardInset + kCardTop;
    return p;
}

// Reads the labels as they are, so texts have to be set before the call. It moves the views inside
// the cell but leaves the cell's own frame to the caller.
double JVSceneLogListCell::placeTexts(double width)
{
    Placement p = placement(width);
    m_title->setFrame(p.title);
    m_time->setFrame(p.time);
    m_status->setFrame(p.status);
    m_height = p.height;
    m_card->setFrame(CGRect::make(kCardLeft, kCardTop, p.cardWidth, p.height - 2 * kCardTop));
    // Runs from 42 to the row's bottom edge, 52 points in a row of 94, where the upper line of the
    // next row carries on from its top.
    m_downLine->setFrame(CGRect::make(m_upLine->frame().minX(), kIconTop + kIconSide + 2, 1,
        p.height - kIconTop - kIconSide - 2));
    return p.height;
}

// Measures without moving a view, so a table may ask for widths the cell does not have.
CGSize JVSceneLogListCell::sizeThatFits(CGSize size) const { return { size.width, placement(size.width).height }; }

// Places everything again for the width the table really gave, which may differ from the one
// passed to the constructor.
void JVSceneLogListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    placeTexts(bounds().size.width);
}

void JVSceneLogListCell::render(const JarvoSmartSceneLogData& run)
{
    // Kept whole because the tap comes later and needs the eventId.
    m_run = run;
    m_title->setText(run.ruleName);
    m_iconName = run.succeeded() ? kSuccessIcon : kFailureIcon;
    m_icon->setImage(UIImage::imageNamed(m_iconName));
    m_time->setText(run.detailTime);
    m_status->setAccessibilityIdentifier("scene_log_status_" + run.eventId);
    if (run.succeeded()) {
        // A reused cell may still hold the red underlined text of a failed run; it is cleared
        // before the plain title is set.
        m_status->titleLabel()->setAttributedText(NSAttributedString());
        m_status->setTitle(run.execResultMsg, UIControlStateNormal);
        m_status->setTitleColor(hexText("#81828B"), UIControlStateNormal);
        m_status->setUserInteractionEnabled(false);
    } else {
        configExecStatus(run.execResultMsg);
    }
    // The values choose which halves of the line show: -1 neither, 0 the lower, 1 both, 2 the
    // upper. Rows of 0, 1, 1, 2 thus join into one stroke that starts and ends at an icon, and a
    // row of -1 stands alone.
    switch (run.indexType) {
    case -1:
        m_upLine->setHidden(true);
        m_downLine->setHidden(true);
        break;
    case 0:
        m_upLine->setHidden(true);
        m_downLine->setHidden(false);
        break;
    case 1:
        m_upLine->setHidden(false);
        m_downLine->setHidden(false);
        break;
    case 2:
        m_upLine->setHidden(false);
        m_downLine->setHidden(true);
        break;
    default:
        break;
    }
    // On its own the cell takes the height it needs; a table sizes it by sizeThatFits.
    CGRect f = frame();
    // The height comes from placeTexts(), which must follow the new texts above.
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), placeTexts(f.width())));
}

// The look of a failed run: red, and underlined when there is a message to tap. Without a message
// there is neither underline nor tap.
void JVSceneLogListCell::configExecStatus(const std::string& message)
{
    auto red = hexText("#FF5647");
    m_status->setTitle(message, UIControlStateNormal);
    m_status->setTitleColor(red, UIControlStateNormal);
    if (!message.empty())
        m_status->titleLabel()->setAttributedText(NSAttributedString(message,
            { .font = UIFont::systemFontOfSize(12), .foregroundColor = red, .underlineStyle = 1 }));
    // Set both ways, because a successful run shown earlier in this cell has switched touches off.
    m_status->setUserInteractionEnabled(!message.empty());
}

void JVSceneLogListCell::detailAction()
{
    // The block is optional; without one a tap does nothing.
    if (m_onTapDetail)
        m_onTapDetail(m_run.eventId);
}

JVSceneLogListSectionHeader::JVSceneLogListSectionHeader()
    : UITableViewHeaderFooterView(kReuseIdentifier)
    , m_day(std::make_shared<UILabel>())
    , m_month(std::make_shared<UILabel>())
    , m_week(std::make_shared<UILabel>())
{
    // A starting size; layoutSubviews() works from the real bounds.
    setFrame(CGRect::make(0, 0, 375, kHeight));
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setBackgroundView(background);
    setUserInteractionEnabled(false);
    m_day->setFont(UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold));
    m_day->setTextColor(hexText("#22242C"));
    for (const auto& small : { m_month, m_week }) {
        small->setFont(UIFont::systemFontOfSize(12));
        small->setTextColor(hexText("#A2A3AA"));
    }
    m_week->setTextAlignment(NSTextAlignment::Right);
    contentView()->addSubview(m_day);
    contentView()->addSubview(m_month);
    contentView()->addSubview(m_week);
}

void JVSceneLogListSectionHeader::render(const std::string& day, const std::string& month, const std::string& week)
{
    m_day->setText(day);
    m_month->setText(month);
    m_week->setText(week);
    // The month stands right after the day, so a change from "9" to "10" has to move it.
    setNeedsLayout();
}

void JVSceneLogListSectionHeader::layoutSubviews()
{
    UITableViewHeaderFooterView::layoutSubviews();
    double width = bounds().size.width, height = bounds().size.height;
    // The day is measured because the month follows it: a day 27 wide puts the month at 15 + 27 +
    // 4 = 46.
    double dayWidth = m_day->sizeThatFits({ width, height }).width;
    m_day->setFrame(CGRect::make(15, 11, dayWidth, height - 14));
    m_month->setFrame(CGRect::make(15 + dayWidth + 4, height - 9 - 15, 120, 15));
    // Ends 15 short of the right edge, from 220 to 360 at width 375. Month and week share the same
    // top and height, so they stand on one line, 9 above the bottom.
    m_week->setFrame(CGRect::make(width - 15 - 140, height - 9 - 15, 140, 15));
}
