/*
 * Builds the title label and the icon button once, in the constructor, and places both again from
 * the current bounds on each layout pass. The setters keep their value and hand it on to the
 * subview at once.
 */
#include "features/messages/center/JVMessageTableHeader.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageTableHeader);

namespace {
constexpr double kButtonSide = 24;
constexpr double kButtonRight = 14;
constexpr double kTitleLeft = 16;
} // namespace

JVMessageTableHeader::JVMessageTableHeader()
    : JVMessageTableHeader(CGRect {})
{
}

JVMessageTableHeader::JVMessageTableHeader(const CGRect& frame)
    : UIView(frame)
    , m_titleLabel(std::make_shared<UILabel>())
    , m_rightBtn(UIButton::buttonWithType(UIButtonType::Custom))
{
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(24));
    m_titleLabel->setTextColor(JV_HexColor(0x000000));
    addSubview(m_titleLabel);
    m_rightBtn->setBackgroundColor(UIColor::clearColor());
    m_rightBtn->setImage(UIImage::imageNamed("jv_message_edit_icon"), UIControlStateNormal);
    m_rightBtn->setAccessibilityIdentifier("news_edit");
    m_rightBtn->setAccessibilityLabel(jv_localized("edit"));
    // The button is the header's own; the destructor drops this action first.
    m_rightBtn->addTarget([this](UIControl&) {
        // The callback is read at tap time, so it can be set or replaced after construction. Until
        // then a tap does nothing; calling an empty std::function would throw.
        if (m_tapCallback)
            m_tapCallback();
    }, UIControlEventTouchUpInside);
    addSubview(m_rightBtn);
}

// The action captures a raw this, and rightBtn() shares the button, which may therefore outlive
// the header. A tap after that would reach a destroyed object.
JVMessageTableHeader::~JVMessageTableHeader() { m_rightBtn->removeAllTargets(); }

void JVMessageTableHeader::setTitle(const std::string& title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void JVMessageTableHeader::setHiddenBtn(bool hidden)
{
    m_hiddenBtn = hidden;
    m_rightBtn->setHidden(hidden);
}

void JVMessageTableHeader::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    // At a width of 375 the button starts at 375 - 14 - 24 = 337 and the title gets 337 - 8 - 16 =
    // 313. Below 62 the title's width would turn negative, hence the clamp to 0.
    double buttonX = b.size.width - kButtonRight - kButtonSide;
    m_rightBtn->setFrame({ buttonX, (b.size.height - kButtonSide) / 2, kButtonSide, kButtonSide });
    double labelHeight = std::min(b.size.height, 32.0);
    m_titleLabel->setFrame({ kTitleLeft, (b.size.height - labelHeight) / 2, std::max(0.0, buttonX - 8 - kTitleLeft), labelHeight });
}
