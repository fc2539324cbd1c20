/*
 * Covers a view with a clear page holding one dark box, fades it in and schedules its removal.
 * Showing puts the text into one of two labels by its width, and layout then sizes the box from
 * the picture and texts that are set. Hiding takes effect once, for whichever asks first, the
 * timer or a caller. The timer holds the toast weakly, the closing step holds it strongly until
 * its block has run.
 */
#include "uikit/core/JXIconToastView.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/text/TextLayout.h"

JV_REGISTER_CLASS(JXIconToastView);

namespace {

constexpr double kMargin = 20;
constexpr double kSpacing = 4;
constexpr double kFade = 0.3;

UIFontPtr mainFont() { return UIFont::boldSystemFontOfSize(16); }
UIFontPtr detailsFont() { return UIFont::boldSystemFontOfSize(12); }

} // namespace

JXIconToastView::JXIconToastView()
{
    setBackgroundColor(UIColor::clearColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_box = std::make_shared<UIView>();
    m_box->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    m_box->layer()->setCornerRadius(5);
    addSubview(m_box);
    m_imageView = std::make_shared<UIImageView>();
    m_box->addSubview(m_imageView);
    m_label = std::make_shared<UILabel>();
    m_label->setFont(mainFont());
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setTextAlignment(NSTextAlignment::Center);
    m_box->addSubview(m_label);
    m_detailsLabel = std::make_shared<UILabel>();
    m_detailsLabel->setFont(detailsFont());
    m_detailsLabel->setTextColor(UIColor::whiteColor());
    m_detailsLabel->setTextAlignment(NSTextAlignment::Center);
    m_detailsLabel->setNumberOfLines(0);
    m_box->addSubview(m_detailsLabel);
}

// Measured with room for 400 points, more than the 250 it is compared with, so a text that needs
// 300 is seen as too wide instead of being wrapped to fit first.
double JXIconToastView::measuredWidth(const std::string& text)
{
    auto font = mainFont();
    TextLayout layout(NSAttributedString(text, { .font = font }), { .maxWidth = 400, .numberOfLines = 0, .font = font });
    return layout.size().width;
}

std::shared_ptr<JXIconToastView> JXIconToastView::showOnView(const std::shared_ptr<UIView>& view,
    const std::string& text, UIImagePtr icon, double delay, std::function<void()> block)
{
    if (!view)
        return nullptr;
    auto toast = std::make_shared<JXIconToastView>();
    toast->setFrame(view->bounds());
    toast->m_imageView->setImage(icon);
    // A text of exactly 250 points stays on the main label. The label left empty takes no room in
    // layoutSubviews.
    if (measuredWidth(text) > kMainLabelMaxWidth)
        toast->m_detailsLabel->setText(text);
    else
        toast->m_label->setText(text);
    toast->m_block = std::move(block);
    // Drawn above everything on the view, also what is added after it.
    toast->layer()->setZPosition(std::numeric_limits<float>::max());
    view->addSubview(toast);
    toast->setAlpha(0);
    UIView::animateWithDuration_animations(kFade, [toast] { toast->setAlpha(1); });
    // A strong capture would keep a toast that was hidden early in memory until the delay ends.
    std::weak_ptr<JXIconToastView> weak = toast;
    DispatchQueue::main()->after(delay, [weak] {
        if (auto t = weak.lock())
            t->hide(true);
    });
    return toast;
}

std::vector<std::shared_ptr<JXIconToastView>> JXIconToastView::toastsForView(const UIView& view)
{
    std::vector<std::shared_ptr<JXIconToastView>> out;
    for (auto& sub : view.subviews())
        if (auto toast = std::dynamic_pointer_cast<JXIconToastView>(sub))
            out.push_back(toast);
    return out;
}

void JXIconToastView::hide(bool animated)
{
    if (m_hidden)
        return;
    // Set before the fade, so a second call within its 0.3 s neither restarts it nor runs the
    // block again. An unanimated call in that time also returns here, and the toast leaves when
    // the fade ends.
    m_hidden = true;
    // Held by the closing steps, since removeFromSuperview may drop the last other reference while
    // they still use the toast.
    auto self = sharedFromThis<JXIconToastView>();
    auto finish = [self] {
        self->removeFromSuperview();
        // The block is moved out and called after the removal, so it finds the view without this
        // toast, and what it captured is released when it returns.
        if (auto block = std::move(self->m_block))
            block();
    };
    if (!animated) {
        finish();
        return;
    }
    UIView::animateWithDuration_animations_completion(kFade, [self] { self->setAlpha(0); }, [finish](bool) { finish(); });
}

bool JXIconToastView::pointInside(CGPoint point, const UIEvent* event) const
{
    return m_box->frame().contains(point) && UIView::pointInside(point, event);
}

void JXIconToastView::layoutSubviews()
{
    CGRect b = bounds();
    // Two margins inside the box and two outside it: a 375-point view leaves 295 for text, so the
    // box is at most 335 wide unless the picture is wider.
    double maxText = std::max(0.0, b.width() - 4 * kMargin);
    CGSize image = m_imageView->image() ? m_imageView->image()->size() : CGSize {};
    CGSize main = m_label->text().empty() ? CGSize {} : m_label->sizeThatFits({ maxText, 1e9 });
    CGSize details = m_detailsLabel->text().empty() ? CGSize {} : m_detailsLabel->sizeThatFits({ maxText, 1e9 });
    double w = std::max({ image.width, std::min(main.width, maxText), std::min(details.width, maxText) }) + 2 * kMargin;
    // A missing text adds neither its height nor its gap. A picture 37 high over a text 20 high
    // gives 40 + 37 + 4 + 20 = 101.
    double h = 2 * kMargin + image.height;
    if (main.height > 0)
        h += kSpacing + main.height;
    if (details.height > 0)
        h += kSpacing + details.height;
    m_box->setFrame(CGRect::make((b.width() - w) / 2, (b.height() - h) / 2, w, h));
    double y = kMargin;
    m_imageView->setFrame(CGRect::make((w - image.width) / 2, y, image.width, image.height));
    y += image.height;
    if (main.height > 0) {
        y += kSpacing;
        m_label->setFrame(CGRect::make(kMargin, y, w - 2 * kMargin, main.height));
        y += main.height;
    }
    if (details.height > 0) {
        y += kSpacing;
        m_detailsLabel->setFrame(CGRect::make(kMargin, y, w - 2 * kMargin, details.height));
    }
}
