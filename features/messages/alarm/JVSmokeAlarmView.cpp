/*
 * Builds a modal alarm card out of plain views and places them by hand. The constructor creates
 * the whole view tree once, setModel and setNums fill in the texts, and layoutSubviews derives the
 * frames from the current bounds and the measured text heights. showInView attaches the card to a
 * host, wires the buttons and plays the pop-in. dismissFromSuperview plays the closing and then
 * resets the card for another showing. m_isShow and m_closing guard the two entry points, so a
 * repeated call has no effect.
 */
#include "features/messages/alarm/JVSmokeAlarmView.h"

#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmokeAlarmView);

namespace {

// Sizes are for a 375-point-wide screen; layoutSubviews multiplies them by its scale factor.
constexpr double kCardWidth = 311;
constexpr double kScrollHeight = 177;
constexpr double kRowGap = 20;
// One detail row is made per key, and setModel fills the rows by position, so this order must
// match its list of values.
const char* const kRowTitles[] = { "push_alarm_device", "push_alarm_event_type", "push_alarm_family", "push_alarm_time" };

// Replaces the first "%@" only, so "%@ more" with 3 gives "3 more". A format without the mark
// comes back unchanged.
std::string formatCount(const std::string& format, int count)
{
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, std::to_string(count));
    return out;
}

} // namespace

JVSmokeAlarmModel JVSmokeAlarmModel::fromValue(const Value& payload)
{
    // Strings are taken as they are and nil becomes empty. Other values are written as JSON, so a
    // number 5 still shows as "5" instead of being lost.
    auto text = [&](const char* key) {
        const Value& v = payload[key];
        return v.isString() ? v.stringValue() : v.isNil() ? std::string() : v.toJSON();
    };
    // The fields are filled by position, so these calls must stay in the order in which the struct
    // declares its members.
    return JVSmokeAlarmModel { text("title"), text("dn"), text("et"), text("gn"), text("t"), text("link"),
        text("devId"), text("bizType") };
}

JVSmokeAlarmView::JVSmokeAlarmView()
{
    m_cover = std::make_shared<UIView>();
    m_cover->setBackgroundColor(JV_HexColor(0x333333));
    m_cover->setAlpha(0.7);
    addSubview(m_cover);
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    // The card's corner radius is set in layoutSubviews; clipping makes the square header and the
    // other children follow it.
    m_card->setClipsToBounds(true);
    addSubview(m_card);

    m_header = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/loop_bg_icon"));
    m_header->setBackgroundColor(JV_HexColor(0xFF584F));
    m_card->addSubview(m_header);
    m_bell = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/bell_icon"));
    m_bell->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_card->addSubview(m_bell);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize_weight(17, UIFontWeight::Semibold));
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setNumberOfLines(0);
    m_card->addSubview(m_title);
    // The details scroll in a band of their own when they outgrow it.
    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setBackgroundColor(UIColor::whiteColor());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAccessibilityIdentifier("alarm_details");
    m_card->addSubview(m_scrollView);
    m_rowsBox = std::make_shared<UIView>();
    m_scrollView->addSubview(m_rowsBox);
    for (const char* key : kRowTitles) {
        auto title = std::make_shared<UILabel>();
        title->setFont(UIFont::systemFontOfSize(15));
        title->setTextColor(JV_HexColor(0x495054));
        title->setNumberOfLines(2);
        title->setText(jv_localized(key));
        auto content = std::make_shared<UILabel>();
        content->setFont(UIFont::systemFontOfSize(13));
        content->setTextColor(JV_HexColor(0x81828B));
        content->setTextAlignment(NSTextAlignment::Right);
        content->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
        m_rowsBox->addSubview(title);
        m_rowsBox->addSubview(content);
        m_rows.push_back({ title, content });
    }
    m_fadeView = std::make_shared<UIView>();
    // This view lies over the foot of the scroll view, so it must let touches through or a drag
    // starting there would not scroll the details.
    m_fadeView->setUserInteractionEnabled(false);
    m_card->addSubview(m_fadeView);
    m_doneBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_doneBtn->setBackgroundColor(JV_HexColor(0xFF584F));
    m_doneBtn->setTitle(jv_localized("push_alarm_view"), UIControlStateNormal);
    m_doneBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_doneBtn->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    m_doneBtn->setTitleEdgeInsets({ 0, 5, 0, 5 });
    m_doneBtn->setAccessibilityIdentifier("alarm_view");
    m_card->addSubview(m_doneBtn);
    // The count line: its text and arrow take no touch, so a tap on either
    // reaches the box under them.
    m_moreBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_moreBtn->setAccessibilityIdentifier("alarm_more");
    m_moreBtn->setHidden(true);
    m_card->addSubview(m_moreBtn);
    m_moreLbl = std::make_shared<UILabel>();
    m_moreLbl->setFont(UIFont::systemFontOfSize(16));
    m_moreLbl->setTextColor(JV_HexColor(0x666666));
    m_moreLbl->setUserInteractionEnabled(false);
    m_moreBtn->addSubview(m_moreLbl);
    m_arrowView = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/cell_view_arrow"));
    m_arrowView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_arrowView->setUserInteractionEnabled(false);
    m_moreBtn->addSubview(m_arrowView);
    m_cancelBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_cancelBtn->setImage(UIImage::imageNamed("JVSmartAlarmToastRes.bundle/close"), UIControlStateNormal);
    m_cancelBtn->setAccessibilityLabel(jv_localized("jv_accessibility_close"));
    m_cancelBtn->setAccessibilityIdentifier("alarm_close");
    // The close button hangs below the card, so it belongs to the outer view; inside the card it
    // would be clipped away.
    addSubview(m_cancelBtn);
}

void JVSmokeAlarmView::setModel(const JVSmokeAlarmModel& model)
{
    m_model = model;
    m_title->setText(model.title);
    // The loop runs over m_rows, which has one entry per key in kRowTitles. A new key there needs
    // a value here too, or the index runs past this array.
    const std::string* values[] = { &model.dn, &model.et, &model.gn, &model.t };
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].second->setText(*values[i]);
}

void JVSmokeAlarmView::setNums(int nums)
{
    m_nums = nums;
    m_moreBtn->setHidden(nums == 0);
    m_moreLbl->setText(nums == 0 ? std::string() : formatCount(jv_localized("push_alarm_more"), nums));
    // The card is 20 scaled points taller while the count line shows, so a changed count needs a
    // new layout pass.
    setNeedsLayout();
}

// The gradient layer is created on the first call and only resized afterwards. A sublayer does not
// follow its view's bounds by itself, so layoutSubviews calls this after each change of the fade
// view's frame.
void JVSmokeAlarmView::setGradient()
{
    if (!m_fadeGradient) {
        m_fadeGradient = CAGradientLayer::layer();
        // Transparent white rather than a clear colour keeps the blend white all the way, without
        // a grey tint.
        m_fadeGradient->setColors({ UIColor::whiteColor()->colorWithAlphaComponent(0), UIColor::whiteColor() });
        m_fadeGradient->setLocations({ 0, 1 });
        m_fadeGradient->setStartPoint(CGPoint { 0.5, 0 });
        m_fadeGradient->setEndPoint(CGPoint { 0.5, 1 });
        m_fadeView->layer()->insertSublayerAtIndex(m_fadeGradient, 0);
    }
    m_fadeGradient->setFrame(m_fadeView->bounds());
}

void JVSmokeAlarmView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_cover->setFrame(b);
    // Scale against the 375-point design width: a 414-point screen gives 1.104, and the card
    // becomes about 343 points wide.
    const double s = b.size.width / 375.0;
    const double width = kCardWidth * s;
    // The header grows with its title: bell, title, then a 30-pt foot.
    const CGSize bell = m_bell->image() ? m_bell->image()->size() : CGSize {};
    const double titleWidth = std::min(270 * s, width);
    // The vertical positions build on one another from here. At scale 1, with a bell 40 high and a
    // title 24 high, the title starts at 79, the header ends at 133, the scroll band at 310, the
    // button starts at 322 and the count line at 384. The card is then 408 high, or 428 with a
    // count. The bell keeps its image's own size and is not scaled.
    const double titleTop = 30 * s + bell.height + 9 * s;
    const double titleHeight = m_title->sizeThatFits(CGSize { titleWidth, 1e6 }).height;
    const double headerHeight = titleTop + titleHeight + 30 * s;
    const double scrollBottom = headerHeight + kScrollHeight * s;
    const double doneTop = scrollBottom + 12 * s;
    const double moreTop = doneTop + 46 * s + 16 * s;
    const double height = moreTop + 20 * s + (m_nums ? 24 : 4) * s;
    double x = (b.size.width - width) / 2;
    // The 74 stands for the close button and its gap (34 + 40 at scale 1), so card and button are
    // centred together. A card 408 high in 812 points starts at 165. One too tall to centre stays
    // 40 from the top.
    double y = std::max(40.0, (b.size.height - height - 74) / 2);
    m_card->setFrame({ x, y, width, height });
    m_card->layer()->setCornerRadius(16 * s);
    m_header->setFrame({ 0, 0, width, headerHeight });
    m_bell->setFrame({ (width - bell.width) / 2, 30 * s, bell.width, bell.height });
    m_title->setFrame({ (width - titleWidth) / 2, titleTop, titleWidth, titleHeight });

    m_scrollView->setFrame({ 0, headerHeight, width, kScrollHeight * s });
    double rowY = 0;
    const double rowTitleWidth = 102 * s;
    for (const auto& [title, content] : m_rows) {
        // Each row takes a gap and then its title's height. At scale 1, titles 18 high add up to 4
        // * 38 = 152 and fit the band of 177; titles 36 high need 224 and scroll.
        rowY += kRowGap * s;
        const double rowTitleHeight = title->sizeThatFits(CGSize { rowTitleWidth, 1e6 }).height;
        const double contentX = 20 * s + rowTitleWidth + 10 * s;
        const double contentHeight = content->sizeThatFits(CGSize { 1e6, 1e6 }).height;
        title->setFrame({ 20 * s, rowY, rowTitleWidth, rowTitleHeight });
        // The value is centred on its title's height. Its width is what remains of the card, 159
        // at scale 1, and longer text is cut at the tail.
        content->setFrame({ contentX, rowY + (rowTitleHeight - contentHeight) / 2, std::max(0.0, width - 20 * s - contentX),
            contentHeight });
        rowY += rowTitleHeight;
    }
    m_rowsBox->setFrame({ 0, 0, width, rowY });
    m_scrollView->setContentSize({ width, rowY });

    // The rows fade out under a band of white at the band's foot.
    const double fade = 20 * s;
    m_fadeView->setFrame({ 0, scrollBottom - fade, width, fade });
    setGradient();
    m_doneBtn->setFrame({ (width - 186 * s) / 2, doneTop, 186 * s, 46 * s });
    m_doneBtn->layer()->setCornerRadius(23 * s);

    const CGSize arrow { 8 * s, 9 * s };
    // The text is capped so that text, gap and arrow together stay within 270 scaled points; at
    // scale 1 the text gets 258 at most.
    const double textWidth = std::min(m_moreLbl->sizeThatFits(CGSize { 1e6, 20 * s }).width,
        270 * s - 4 * s - arrow.width);
    const double boxWidth = textWidth + 4 * s + arrow.width;
    m_moreBtn->setFrame({ (width - boxWidth) / 2, moreTop, boxWidth, 20 * s });
    m_moreLbl->setFrame({ 0, 0, textWidth, 20 * s });
    m_arrowView->setFrame({ textWidth + 4 * s, (20 * s - arrow.height) / 2, arrow.width, arrow.height });
    m_cancelBtn->setFrame({ (b.size.width - 34 * s) / 2, y + height + 40 * s, 34 * s, 34 * s });
}

void JVSmokeAlarmView::showInView(const std::shared_ptr<UIView>& view, std::function<void()> viewBlock)
{
    // While the card is shown, a further call is ignored whole: the earlier block stays in place
    // and the new one is dropped.
    if (m_isShow || !view)
        return;
    m_block = std::move(viewBlock);
    setFrame(view->bounds());
    view->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    std::weak_ptr<JVSmokeAlarmView> weak = weakFromThis<JVSmokeAlarmView>();
    // The targets are added on the first showing only, since adding them again would run each
    // action several times per tap. This cannot move to the constructor, where no shared pointer
    // owns the view yet and the weak reference would be empty.
    if (!m_wired) {
    m_wired = true;
    // The view button only runs the caller's block. The card stays up until dismissFromSuperview
    // is called.
    m_doneBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_block)
            self->m_block();
    }, UIControlEventTouchUpInside);
    m_cancelBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->dismissFromSuperview();
    }, UIControlEventTouchUpInside);
    m_moreBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->moreLblClick();
    }, UIControlEventTouchUpInside);
    }
    setAlpha(1);
    m_isShow = true;
    setNeedsLayout();
    // Forced now, so that the new frames take effect before the animation instead of becoming part
    // of it.
    layoutIfNeeded();
    // Pops in past its size and settles while the cover darkens.
    m_cover->setAlpha(0);
    m_card->setTransform(CGAffineTransform::makeScale(0, 0));
    UIView::animateWithDuration_animations_completion(kPopSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->m_card->setTransform(CGAffineTransform::makeScale(1.2, 1.2));
            self->m_cover->setAlpha(0.35);
        }
    }, [weak](bool) {
        UIView::animateWithDuration_animations_completion(kPopSeconds, [weak] {
            if (auto self = weak.lock()) {
                self->m_card->setTransform(CGAffineTransform::identity());
                self->m_cover->setAlpha(0.7);
            }
        }, nullptr);
    });
}

void JVSmokeAlarmView::dismissFromSuperview()
{
    if (!m_isShow || m_closing)
        return;
    // Shared by the animated and the immediate path. The flags are cleared before the callback
    // runs, so the callback may call showInView on this same card and have it accepted.
    auto finish = [weak = weakFromThis<JVSmokeAlarmView>()] {
        auto self = weak.lock();
        if (!self)
            return;
        self->setNums(0);
        self->removeFromSuperview();
        self->m_isShow = false;
        self->m_closing = false;
        if (self->m_onClosed)
            self->m_onClosed();
    };
    // A card already taken out of its parent has nothing to animate, so the closing ends here and
    // the callback runs before this call returns.
    if (!superview()) {
        finish();
        return;
    }
    m_closing = true;
    UIView::animateWithDuration_animations_completion(kCloseSeconds, [weak = weakFromThis<JVSmokeAlarmView>()] {
        if (auto self = weak.lock()) {
            self->m_card->setTransform(CGAffineTransform::makeScale(0, 0));
            self->m_cover->setAlpha(0);
        }
    }, [finish](bool) { finish(); });
}

void JVSmokeAlarmView::moreLblClick()
{
    // The closing only starts here; the route is opened at once, without waiting for the
    // animation. With no route service the tap merely closes the card.
    dismissFromSuperview();
    if (auto routes = JVModule::routeService())
        routes->openRoute(std::string(JV_URL_MESSAGECENTER_MESSAGECENTER) + "?category=0", Value::dict({}));
}
