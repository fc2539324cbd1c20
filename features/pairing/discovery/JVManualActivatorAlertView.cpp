/*
 * Builds a hint bubble whose height follows its localized text. The make function creates the view
 * and then calls build, which fills, wires and sizes it; layoutSubviews uses the same insets in
 * reverse, so the text gets back just the room that was measured for it. A tap on the text opens
 * the help page, while the close button only informs the delegate.
 */
#include "features/pairing/discovery/JVManualActivatorAlertView.h"

#include <cmath>

#include "features/pairing/service/JVActivatorJumpH5Tool.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVManualActivatorAlertView);

namespace {

// The text's inset in the bubble: top, left, bottom, right.
constexpr double kManualTipTop = 15, kManualTipLeft = 23, kManualTipBottom = 26, kManualTipRight = 21;

} // namespace

std::shared_ptr<JVManualActivatorAlertView> JVManualActivatorAlertView::make(double width)
{
    // Two steps, because build takes a weak pointer to the view, which needs a shared_ptr to own
    // it already.
    auto view = std::make_shared<JVManualActivatorAlertView>();
    view->build(width);
    return view;
}

void JVManualActivatorAlertView::build(double width)
{
    setAccessibilityIdentifier("nearby_manual_tips");
    m_bg = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_manual_activator_tipsBgIcon"));
    m_bg->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_content = std::make_shared<UILabel>();
    m_content->setNumberOfLines(0);
    std::string lead = jv_localized("jv_activator_ezSearch_tips");
    std::string link = jv_localized("jv_activator_ezSearch_devices");
    auto font = UIFont::systemFontOfSize_weight(11, UIFontWeight::Medium);
    NSAttributedString text(lead, { .font = font, .foregroundColor = JV_HexColor(0x81828B) });
    // Only the second part is the link's colour, whatever the language.
    text.appendString(link, { .font = font, .foregroundColor = JV_HexColor(0x0091FF) });
    m_content->setAttributedText(text);
    // A label ignores touches by default, so the tap recognizer below would not fire without this.
    m_content->setUserInteractionEnabled(true);
    m_content->setAccessibilityIdentifier("nearby_manual_tips_text");
    std::weak_ptr<JVManualActivatorAlertView> weak = weakFromThis<JVManualActivatorAlertView>();
    m_content->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->contentLabelClick();
    }));
    m_close = UIButton::buttonWithType(UIButtonType::Custom);
    m_close->setImage(UIImage::imageNamed("Activator.bundle/jv_search_activator_closeIcon"), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("nearby_manual_tips_close");
    m_close->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->closeBtnClick();
    }, UIControlEventTouchUpInside);
    addSubview(m_bg);
    addSubview(m_content);
    // Added last to lie above the text: at width 320 the button starts at x 296 and the text ends
    // at 299, so their corners overlap.
    addSubview(m_close);
    double textWidth = width - kManualTipLeft - kManualTipRight;
    // Rounded up so the last line is not cut. At width 320 the text gets 320 - 23 - 21 = 276; a
    // height of 27.2 becomes 28 and the bubble 15 + 28 + 26 = 69 high.
    double textHeight = std::ceil(m_content->sizeThatFits(CGSize { textWidth, 1000 }).height);
    setFrame(CGRect::make(0, 0, width, kManualTipTop + textHeight + kManualTipBottom));
    layoutSubviews();
}

void JVManualActivatorAlertView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_bg->setFrame(b);
    m_content->setFrame(CGRect::make(kManualTipLeft, kManualTipTop, b.width() - kManualTipLeft - kManualTipRight,
        b.height() - kManualTipTop - kManualTipBottom));
    m_close->setFrame(CGRect::make(b.width() - 24, 0, 24, 24));
}

void JVManualActivatorAlertView::contentLabelClick()
{
    JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::WifiDevice);
}

void JVManualActivatorAlertView::closeBtnClick()
{
    // The view does not hide itself: with the delegate gone, a tap on the close button does
    // nothing.
    if (auto d = m_delegate.lock())
        d->manualActivatorAlertViewDidClickCloseBtn();
}
