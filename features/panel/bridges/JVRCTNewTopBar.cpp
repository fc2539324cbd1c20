/*
 * Keeps three optional items (left, centre, right) as the bar's state and turns them into buttons
 * during layout. The setters replace an item and ask for layout; layoutSubviews() then removes the
 * old buttons and builds new ones. The sides are placed first, because the centre title is fitted
 * into the room they leave. Taps run the item's action, which sends onChange to the script.
 */
#include "features/panel/bridges/JVRCTNewTopBar.h"

#include <algorithm>
#include <limits>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/script/ScriptViewManager.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

namespace {

// The smallest positive normal double: an inset that is not zero, yet takes no visible space.
constexpr double kTiny = std::numeric_limits<double>::min();

// Measures the natural width of a title with a throwaway label. The huge limit keeps the available
// space from narrowing the result.
double titleWidth(const std::string& text, const UIFontPtr& font)
{
    auto probe = UIView::make<UILabel>();
    probe->setFont(font);
    probe->setText(text);
    return probe->sizeThatFits({ 1e6, 1e6 }).width;
}

} // namespace

std::shared_ptr<JVRCTNewTopBar> JVRCTNewTopBar::make()
{
    auto bar = UIView::make<JVRCTNewTopBar>();
    bar->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), JV_NaviBarHeight()));
    // Buttons are laid out below the status bar, so its height is taken off: a 64 point bar under
    // a 20 point status bar leaves 44.
    bar->m_topBarHeight = JV_NaviBarHeight() - JV_StatusBarHeight();
    bar->setBackgroundColor(UIColor::colorWithHex(0xFF5800));
    // rightItemWith() calls shared_from_this(), so this item can be made only once a shared
    // pointer owns the bar, not in a constructor.
    bar->m_right = bar->rightItemWith(std::nullopt, UIImage::imageNamed("jv_panel_more"));
    return bar;
}

JVRCTNewTopBar::Item JVRCTNewTopBar::leftItemOfKind(bool back)
{
    // The bar owns the item and the item owns its action; a strong pointer here would be a cycle
    // that keeps the bar alive.
    std::weak_ptr<JVRCTNewTopBar> weak = std::static_pointer_cast<JVRCTNewTopBar>(shared_from_this());
    Item item;
    item.title = jv_localized(back ? "action_back" : "action_cancel");
    if (back)
        item.image = UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back");
    item.action = [weak] {
        if (auto self = weak.lock())
            self->backButtonTap();
    };
    return item;
}

JVRCTNewTopBar::Item JVRCTNewTopBar::rightItemWith(std::optional<std::string> title, UIImagePtr image)
{
    std::weak_ptr<JVRCTNewTopBar> weak = std::static_pointer_cast<JVRCTNewTopBar>(shared_from_this());
    Item item { std::move(title), std::move(image), [weak] {
                   if (auto self = weak.lock())
                       self->rightBtnAction();
               } };
    return item;
}

// Builds a fresh left item, so a text set earlier through setLeftText() is lost and the localized
// title comes back.
void JVRCTNewTopBar::setIsLeftBack(bool back)
{
    m_isLeftBack = back;
    m_left = leftItemOfKind(back);
    setNeedsLayout();
}

void JVRCTNewTopBar::setLeftText(const std::optional<std::string>& text)
{
    // A back button keeps its arrow whatever text arrives, and an unchanged text costs no new
    // layout.
    if (m_isLeftBack || (m_left && m_left->title == text))
        return;
    // Starting from the cancel item supplies the tap action; then the title is swapped. A missing
    // or empty text leaves an empty item, which layout skips.
    m_left = leftItemOfKind(false);
    m_left->title = text;
    setNeedsLayout();
}

void JVRCTNewTopBar::setCenterText(const std::optional<std::string>& text)
{
    // The centre title takes no taps.
    m_center = Item { text, nullptr, nullptr };
    setNeedsLayout();
}

void JVRCTNewTopBar::setRightText(const std::optional<std::string>& text)
{
    // Text and image replace the whole right item, so whichever was set last wins. An empty text
    // or a null image removes the button, including the more-menu image set by make().
    m_right = rightItemWith(text, nullptr);
    setNeedsLayout();
}

void JVRCTNewTopBar::setRightImage(UIImagePtr image)
{
    m_right = rightItemWith(std::nullopt, std::move(image));
    setNeedsLayout();
}

void JVRCTNewTopBar::backButtonTap()
{
    ScriptViewManager::sendEvent(*this, "onChange", Value::dict({ { "target", Value(std::int64_t(tag())) }, { "clickedAction", "leftBtn" } }));
}

void JVRCTNewTopBar::rightBtnAction()
{
    ScriptViewManager::sendEvent(*this, "onChange", Value::dict({ { "target", Value(std::int64_t(tag())) }, { "clickedAction", "rightBtn" } }));
}

void JVRCTNewTopBar::layoutSubviews()
{
    // Buttons from the previous pass are removed until no view has the tag; otherwise each layout
    // would stack another set on top.
    for (int t : { kLeftTag, kCenterTag, kRightTag })
        while (auto old = viewWithTag(t))
            old->removeFromSuperview();
    double s = JV_StatusBarHeight(), h = m_topBarHeight, w = bounds().size.width, sw = JV_ScreenWidth();
    auto bold16 = UIFont::boldSystemFontOfSize(16);
    auto make = [this](const Item& item, int tag) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setTag(tag);
        button->setTintColor(m_textColor);
        // The action is copied into the button, so it does not depend on the item staying in
        // place. The centre item has none and gets no tap target.
        if (auto action = item.action)
            button->addTarget([action](UIControl&) { action(); }, UIControlEventTouchUpInside);
        return button;
    };
    // A pressed button shows its picture or title at half strength.
    auto pictured = [](UIButton& button, const UIImagePtr& image) {
        // Template mode draws the picture in the button's tint, which make() set to m_textColor.
        button.setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate), UIControlStateNormal);
        if (auto faded = jv_imageApplyingAlpha(*image, 0.5))
            button.setImage(faded->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate), UIControlStateHighlighted);
    };
    auto titled = [this, &bold16](UIButton& button, const std::string& title) {
        button.setTitle(title, UIControlStateNormal);
        button.setTitleColor(m_textColor, UIControlStateNormal);
        if (m_textColor)
            button.setTitleColor(m_textColor->colorWithAlphaComponent(0.5), UIControlStateHighlighted);
        button.titleLabel()->setFont(bold16);
        button.titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    };
    std::shared_ptr<UIButton> left, right;
    if (m_left && !m_left->empty()) {
        left = make(*m_left, kLeftTag);
        left->setContentEdgeInsets({ kTiny, kTiny, kTiny, kTiny });
        // An image wins over a title, so the back item's localized title is not drawn. The frame
        // is 30 points wider than the picture: a 12 point arrow gets a 42 point tap area from the
        // bar's left edge.
        if (auto image = m_left->image) {
            pictured(*left, image);
            left->setFrame(CGRect::make(0, s, image->size().width + 30, h));
        } else {
            titled(*left, m_left->title.value_or(""));
            // Dereferencing the title is valid here: the item is not empty and has no image, so it
            // must hold a title.
            left->setFrame(CGRect::make(15, s, titleWidth(*m_left->title, bold16), h));
        }
        addSubview(left);
    }
    if (m_right && !m_right->empty()) {
        right = make(*m_right, kRightTag);
        if (auto image = m_right->image) {
            pictured(*right, image);
            CGSize size = image->size();
            // The picture keeps its own size, 15 points from the right edge and centred below the
            // status bar; at height 24 in a 44 point row it starts 10 points down.
            right->setFrame(CGRect::make(w - size.width - 15, s + (h - size.height) / 2, size.width, size.height));
        } else {
            // A right title gets at most 80 points, so a long one is cut at its tail rather than
            // pushing into the centre.
            double width = std::min(80.0, titleWidth(m_right->title.value_or(""), bold16));
            titled(*right, m_right->title.value_or(""));
            right->setContentEdgeInsets({ 0, -7, 0, -7 });
            right->setFrame(CGRect::make(w - width - 15, s, width, h));
        }
        addSubview(right);
    }
    if (!m_center || m_center->empty())
        return;
    auto centre = make(*m_center, kCenterTag);
    auto bold17 = UIFont::boldSystemFontOfSize(17);
    std::string title = m_center->title.value_or("");
    centre->setTitle(title, UIControlStateNormal);
    centre->setTitleColor(m_textColor, UIControlStateNormal);
    centre->titleLabel()->setFont(bold17);
    centre->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    centre->setContentEdgeInsets({ 0, -7, 0, -7 });
    double tw = titleWidth(title, bold17);
    // Room taken on each side, 25 where there is no button. On a 375 point bar and screen, a left
    // button ending at 42 gives l = 42, and a 24 point right image starting at 336 gives r = 375 -
    // 336 + 25 = 64.
    double l = left ? left->frame().maxX() : 25;
    double r = right ? sw - right->frame().minX() + 25 : 25;
    double mid, width;
    // A title that clears the wider side twice is centred on the screen: with 42 and 64, one
    // narrower than 375 - 128 = 247. A longer one is centred in the gap between the sides instead,
    // here 269 points around 176.5, and is limited to that gap.
    if (tw < sw - 2 * std::max(l, r)) {
        mid = sw / 2;
        width = tw;
    } else {
        double a = sw - l - r;
        mid = l + a / 2;
        width = std::min(tw, a);
    }
    centre->setFrame(CGRect::make(mid - width / 2, s, width, h));
    // Placed at the back, so a side button that overlaps the title is drawn over it and gets the
    // tap.
    insertSubviewAtIndex(centre, 0);
}
