/*
 * Keeps a stack of pages above a row of tab buttons and marks the chosen tab. Setting the items
 * rebuilds pages and buttons from scratch, and the next layout pass places them from the view's
 * bounds. A tap passes the button's gate, then its action, and reaches the page view as the
 * button's tag, which is the item's index; code that switches pages enters at the same function
 * but skips the gate. The last chosen index ties the steps together, since a switch hides that
 * page before it shows the new one.
 */
#include "features/camera/live/views/JVCameraPageView.h"

#include <algorithm>

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPageTabBarButton);
JV_REGISTER_CLASS(JVCameraPageView);

JVCameraPageItem JVCameraPageItem::itemWithImage(UIImagePtr image, std::string title, std::shared_ptr<UIView> view)
{
    JVCameraPageItem item;
    // Template mode draws the icon in the image view's tint, which is what setSelected changes;
    // without an image the tab shows its title alone.
    item.image = image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr;
    item.title = std::move(title);
    item.view = std::move(view);
    return item;
}

// A disabled tab's recogniser never begins.
class JVCameraPageTabBarButton::TapGate : public UIGestureRecognizerDelegate {
public:
    explicit TapGate(JVCameraPageTabBarButton& button) : m_button(button) { }
    // Asked when a tap is about to begin, so setTapActionEnable takes effect without touching the
    // recogniser.
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return m_button.m_tapEnabled; }

private:
    JVCameraPageTabBarButton& m_button;
};

JVCameraPageTabBarButton::JVCameraPageTabBarButton(const CGRect& frame)
    : UIView(frame)
    // Readable on the dark bar; the chosen tab stands out by its colour.
    , m_color(JV_HexColor(0xA3A6B0))
    , m_selectedColor(JV_HexColor(0x4B5EEE))
{
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setTintColor(m_color);
    addSubview(m_imageView);
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::systemFontOfSize(10));
    m_label->setTextColor(m_color);
    m_label->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_label);
    m_gate = std::make_shared<TapGate>(*this);
    // The recogniser is the button's own and goes with it.
    m_tapGestureRecognizer = std::make_shared<UITapGestureRecognizer>();
    m_tapGestureRecognizer->setDelegate(m_gate);
    m_tapGestureRecognizer->addTarget([this](UIGestureRecognizer& recognizer) { tapAction(recognizer); });
    addGestureRecognizer(m_tapGestureRecognizer);
}

void JVCameraPageTabBarButton::tapAction(UIGestureRecognizer&)
{
    if (m_action)
        m_action(*this);
}

void JVCameraPageTabBarButton::setSelected(bool selected)
{
    m_selected = selected;
    auto colour = selected ? m_selectedColor : m_color;
    m_imageView->setTintColor(colour);
    m_label->setTextColor(colour);
}

void JVCameraPageTabBarButton::layoutSubviews()
{
    CGSize size = bounds().size;
    CGSize image = m_imageView->image() ? m_imageView->image()->size() : CGSize { 0, 0 };
    // Icon and title are centred at fixed fractions of the height: in a 50 pt bar the icon's
    // centre lies at 20 and the title's at 38.
    m_imageView->setFrame({ size.width * 0.5 - image.width * 0.5, size.height * 2 / 5 - image.height * 0.5, image.width,
        image.height });
    CGSize text = m_label->sizeThatFits({ 10000, 10000 });
    double w = std::min(text.width, size.width);
    m_label->setFrame({ size.width * 0.5 - w * 0.5, size.height * 0.76 - text.height * 0.5, w, text.height });
}

JVCameraPageView::JVCameraPageView(const CGRect& frame)
    : UIView(frame)
{
    m_bgLayer = std::make_shared<CAGradientLayer>();
    m_bgLayer->setColors({ JV_HexColor(0x1D1D1D), JV_HexColor(0x000000) });
    m_bgLayer->setLocations({ 0, 1 });
    m_bgLayer->setStartPoint({ 0, 0 });
    m_bgLayer->setEndPoint({ 0, 1 });
    // Added before the bar and the pages, so the gradient lies behind them.
    layer()->addSublayer(m_bgLayer);
    m_tabBar = std::make_shared<UIView>();
    addSubview(m_tabBar);
}

void JVCameraPageView::setItems(std::vector<JVCameraPageItem> items)
{
    m_items = std::move(items);
    update();
}

void JVCameraPageView::update()
{
    // Walks a copy, because removing a view changes the list it came from.
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(subviews()))
        if (sub != m_tabBar)
            sub->removeFromSuperview();
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(m_tabBar->subviews()))
        sub->removeFromSuperview();
    if (m_items.empty())
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        if (item.view) {
            item.view->setHidden(true);
            addSubview(item.view);
        }
        auto button = std::make_shared<JVCameraPageTabBarButton>();
        button->imageView()->setImage(item.image);
        button->textLabel()->setText(item.title);
        button->textLabel()->setAccessibilityIdentifier(item.accessibilityIdentifier);
        // The tag comes back as the item's index on a tap, so it must match the position in
        // m_items.
        button->setTag(int(i));
        // The tab bar holds its buttons, the page view the bar.
        button->addTapEventWithTarget_action([this](JVCameraPageTabBarButton& tapped) { tabBarButtonAction(tapped); });
        m_tabBar->addSubview(button);
    }
    // Shows the first page directly instead of through switchItemAtIndex, so a rebuild does not
    // run the first item's block.
    hidePage_atIndex(false, 0);
    m_lastSelected = 0;
    // The pages were added after the bar and would otherwise lie over it.
    bringSubviewToFront(m_tabBar.get());
    setNeedsLayout();
}

void JVCameraPageView::layoutSubviews()
{
    CGSize size = bounds().size;
    m_bgLayer->setFrame(bounds());
    if (m_items.empty())
        return;
    // With a height of 300 and an offset of 20 the pages are 230 high and the bar spans 230 to
    // 280, which leaves the offset free below it.
    double pageHeight = size.height - kTabBarHeight - m_bottomOffset;
    for (const auto& item : m_items)
        if (item.view)
            item.view->setFrame({ 0, 0, size.width, pageHeight });
    m_tabBar->setFrame({ 0, pageHeight, size.width, kTabBarHeight });
    double w = size.width / double(m_items.size());
    const auto& tabs = m_tabBar->subviews();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->setFrame({ double(i) * w, 0, w, kTabBarHeight });
}

void JVCameraPageView::tabBarButtonAction(JVCameraPageTabBarButton& button) { switchItemAtIndex(button.tag()); }

// Changes page and tab mark together. The index is not checked here, so callers must pass one that
// lies within m_items.
void JVCameraPageView::hidePage_atIndex(bool hide, long index)
{
    const auto& item = m_items[std::size_t(index)];
    if (item.view)
        item.view->setHidden(hide);
    const auto& tabs = m_tabBar->subviews();
    if (std::size_t(index) < tabs.size())
        if (auto* button = dynamic_cast<JVCameraPageTabBarButton*>(tabs[std::size_t(index)].get()))
            button->setSelected(!hide);
}

void JVCameraPageView::switchItemAtIndex(long index)
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return;
    // Runs before the page check, so a tab without a page still acts while the chosen tab and
    // m_lastSelected stay as they were.
    if (m_items[std::size_t(index)].ActionBlock)
        m_items[std::size_t(index)].ActionBlock(index);
    if (!m_items[std::size_t(index)].view)
        return;
    // Old page first, then the new one: choosing the current tab again hides and reshows it, while
    // the reverse order would leave it hidden.
    if (std::size_t(m_lastSelected) < m_items.size())
        hidePage_atIndex(true, m_lastSelected);
    hidePage_atIndex(false, index);
    m_lastSelected = index;
}

void JVCameraPageView::setUpItemsEnable(bool enabled)
{
    for (const auto& sub : m_tabBar->subviews())
        if (auto* button = dynamic_cast<JVCameraPageTabBarButton*>(sub.get()))
            button->setTapActionEnable(enabled);
}

void JVCameraPageView::setBottomOffset(double offset)
{
    m_bottomOffset = offset;
    setNeedsLayout();
}
