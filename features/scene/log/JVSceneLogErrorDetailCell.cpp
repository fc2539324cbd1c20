/*
 * Fills one member's card and lays it out by hand. framesFor() works out the positions from the
 * texts now in the labels; sizeThatFits() takes its height and layoutSubviews() its frames, so the
 * measured row and the drawn row follow the same sums. render() therefore has to run before a
 * measurement means anything. The sums are in the cell's coordinates, while the views sit in the
 * card, so layoutSubviews() shifts them by the card's origin.
 */
#include "features/scene/log/JVSceneLogErrorDetailCell.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogErrorDetailCell);
JV_INSTANCE_VARIABLES(JVSceneLogErrorDetailCell, m_bgView, m_iconImageView, m_titleLable, m_subTitleLabel, m_errorLabel)

namespace {

// In the cell's coordinates: the card 11 in and 10 down, the icon 27 in and
// 32 down, the texts 16 right of it and 27 short of the right edge.
constexpr double kMemberCardSide = 11, kMemberCardTop = 10, kMemberIconLeft = 27, kMemberIconTop = 32,
                 kMemberIconSide = 36, kMemberTextGap = 16, kMemberTextRight = 27, kMemberTitleTop = 30,
                 kMemberLineGap = 2, kMemberBottom = 20;

// In UIKit 0 lines means no limit, so the name and the message wrap, while the subtitle, made with
// 1, stays on a single line.
std::shared_ptr<UILabel> memberLabel(double size, UIColorPtr colour, int lines)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(std::move(colour));
    l->setNumberOfLines(lines);
    return l;
}

} // namespace

// A member without an id, an unknown device or one without a model leaves the present name empty,
// and so gives no line. "Lamp" at the run and "Desk lamp" now gives "Desk lamp"; the same name
// twice gives nothing.
std::string JVSceneLogErrorDetailCell::subtitleOf(const JarvoSmartSceneLogDetailData& member)
{
    auto device = member.detailId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(member.detailId);
    auto model = device ? device->deviceModel() : nullptr;
    std::string now = model ? model->name() : std::string();
    return now == member.detailName ? std::string() : now;
}

JVSceneLogErrorDetailCell::JVSceneLogErrorDetailCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
    , m_bgView(std::make_shared<UIView>())
    , m_iconImageView(std::make_shared<UIImageView>())
    , m_titleLable(memberLabel(15, JV_HexColor(0x22242C), 0))
    , m_subTitleLabel(memberLabel(12, JV_HexColor(0x81828B), 1))
    , m_errorLabel(memberLabel(12, JV_HexColor(0xA2A3AA), 0))
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_bgView->setBackgroundColor(UIColor::whiteColor());
    m_bgView->layer()->setCornerRadius(6);
    m_bgView->setClipsToBounds(true);
    contentView()->addSubview(m_bgView);
    // The casts give the list a single element type, which a braced list in a range-for needs.
    for (const auto& v : { std::static_pointer_cast<UIView>(m_iconImageView), std::static_pointer_cast<UIView>(m_titleLable),
             std::static_pointer_cast<UIView>(m_subTitleLabel), std::static_pointer_cast<UIView>(m_errorLabel) })
        m_bgView->addSubview(v);
}

void JVSceneLogErrorDetailCell::render(const JarvoSmartSceneLogDetailData& member)
{
    m_titleLable->setText(member.detailName);
    std::string subtitle = subtitleOf(member);
    m_subTitleLabel->setText(subtitle);
    // framesFor() goes by the hidden state, not the text, to decide whether the line takes room.
    // It is set both ways because a reused cell keeps its last state.
    m_subTitleLabel->setHidden(subtitle.empty());
    auto placeholder = UIImage::imageNamed(kPlaceholder);
    if (!member.icon.empty()) {
        jv_setImageWithURL(m_iconImageView, member.icon, placeholder);
    } else {
        // A reused cell may still be loading its earlier member's picture, which could otherwise
        // arrive later and replace the placeholder.
        jv_cancelCurrentImageLoad(m_iconImageView);
        m_iconImageView->setImage(placeholder);
    }
    m_errorLabel->setText(member.msg);
    m_errorLabel->setTextColor(member.status == 1 ? JV_HexColor(0xA2A3AA) : jv_colorWithHexString(Value("#FF584F")));
    // New texts can move the frames even when the cell's own size stays the same.
    setNeedsLayout();
}

// At width 375 the texts start at 27 + 36 + 16 = 79 and are 269 wide. A title 18 high ends at 48
// and a message 15 high at 65; the picture ends lower, at 68, so the row is 88. With a subtitle 15
// high the message ends at 82 and the row is 102.
JVSceneLogErrorDetailCell::Frames JVSceneLogErrorDetailCell::framesFor(double width) const
{
    const double x = kMemberIconLeft + kMemberIconSide + kMemberTextGap, textWidth = std::max(0.0, width - x - kMemberTextRight);
    // 1e6 stands for unlimited height. Rounding up keeps a fractional text height from cutting the
    // last line.
    auto heightOf = [&](const UILabel& l) { return std::ceil(l.sizeThatFits({ textWidth, 1e6 }).height); };
    Frames f;
    f.title = CGRect::make(x, kMemberTitleTop, textWidth, heightOf(*m_titleLable));
    double bottom = f.title.maxY();
    if (!m_subTitleLabel->isHidden()) {
        f.subtitle = CGRect::make(x, bottom + kMemberLineGap, textWidth, heightOf(*m_subTitleLabel));
        bottom = f.subtitle.maxY();
    }
    f.error = CGRect::make(x, bottom + kMemberLineGap, textWidth, heightOf(*m_errorLabel));
    // The row ends 20 below the message, or below the picture when the
    // texts end higher, so that a one-line card does not end at its picture.
    f.height = std::max(f.error.maxY(), kMemberIconTop + kMemberIconSide) + kMemberBottom;
    return f;
}

CGSize JVSceneLogErrorDetailCell::sizeThatFits(CGSize size) const
{
    return { size.width, framesFor(size.width).height };
}

void JVSceneLogErrorDetailCell::layoutSubviews()
{
    // Runs first because it places the content view, whose bounds are read next.
    UITableViewCell::layoutSubviews();
    const CGRect content = contentView()->bounds();
    const Frames f = framesFor(content.size.width);
    // The card reaches down to the content's end: a row of 88 gives a card 78 high. The clamps
    // keep very small bounds from giving negative sizes.
    m_bgView->setFrame(CGRect::make(kMemberCardSide, kMemberCardTop, std::max(0.0, content.size.width - 2 * kMemberCardSide),
        std::max(0.0, content.size.height - kMemberCardTop)));
    // The card's own coordinates.
    auto inCard = [](CGRect r) { return CGRect::make(r.origin.x - kMemberCardSide, r.origin.y - kMemberCardTop, r.size.width, r.size.height); };
    m_iconImageView->setFrame(inCard(CGRect::make(kMemberIconLeft, kMemberIconTop, kMemberIconSide, kMemberIconSide)));
    // A title at (79, 30) in the cell lands at (68, 20) in the card.
    m_titleLable->setFrame(inCard(f.title));
    m_subTitleLabel->setFrame(inCard(f.subtitle));
    m_errorLabel->setFrame(inCard(f.error));
}
