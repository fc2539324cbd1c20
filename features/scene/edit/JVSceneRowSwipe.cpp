/*
 * Slides a row sideways over a strip of buttons that exists only while the row is uncovered.
 * attach() measures the buttons and hangs a pan recogniser on the row; pan() and open() both go
 * through uncover(), which builds the strip, and setOffset(), which moves row and strip together.
 * close() takes the strip away again, so a set m_buttonsView means the row is uncovered, whether
 * or not m_open is set yet.
 */
#include "features/scene/edit/JVSceneRowSwipe.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/view/UIView.h"

namespace {

// Only a drag more sideways than up or down: the editor's scroll keeps the rest.
class SidewaysPan : public UIPanGestureRecognizer {
protected:
    // A tie does not begin: (12, 5) may, (5, 12) and (8, 8) may not.
    bool shouldBegin(CGPoint t) const override
    {
        return UIPanGestureRecognizer::shouldBegin(t) && std::abs(t.x) > std::abs(t.y);
    }
};

} // namespace

JVSceneRowSwipe::JVSceneRowSwipe(std::vector<Button> buttons)
    : m_buttons(std::move(buttons))
{
}

std::shared_ptr<JVSceneRowSwipe> JVSceneRowSwipe::attach(const std::shared_ptr<UIView>& row, std::vector<Button> buttons)
{
    if (!row || buttons.empty())
        return nullptr;
    // The constructor is private, so std::make_shared cannot reach it. The swipe must be held by a
    // shared_ptr, as pan() and uncover() take pointers to themselves from it.
    auto swipe = std::shared_ptr<JVSceneRowSwipe>(new JVSceneRowSwipe(std::move(buttons)));
    swipe->m_row = row;
    for (const auto& b : swipe->m_buttons) {
        UIButton measure;
        measure.setTitle(b.title, UIControlStateNormal);
        // Text width plus 30, rounded up, but at least 74: text 30 wide gives 74, text 61.2 wide
        // gives 92. m_widths runs parallel to m_buttons.
        swipe->m_widths.push_back(std::max(kMinButtonWidth, std::ceil(measure.sizeThatFits({ 0, 0 }).width + 30)));
    }
    auto pan = std::make_shared<SidewaysPan>();
    // The row's recogniser keeps the swipe; the swipe only looks at the row.
    pan->addTarget([swipe](UIGestureRecognizer& g) { swipe->pan(static_cast<UIPanGestureRecognizer&>(g)); });
    row->addGestureRecognizer(pan);
    return swipe;
}

double JVSceneRowSwipe::buttonsWidth() const
{
    double total = 0;
    for (double w : m_widths)
        total += w;
    return total;
}

bool JVSceneRowSwipe::uncover()
{
    auto row = m_row.lock();
    auto parent = row ? row->superview() : nullptr;
    if (!parent)
        return false;
    // Already uncovered: going on would take the slid position as the row's resting place in
    // m_rowX and add a second strip.
    if (m_buttonsView)
        return true;
    if (m_willOpen)
        m_willOpen(*this);
    m_rowX = row->frame().origin.x;
    m_buttonsView = std::make_shared<UIView>();
    m_buttonsView->setClipsToBounds(true);
    std::weak_ptr<JVSceneRowSwipe> weak = weak_from_this();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(m_buttons[i].title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setBackgroundColor(m_buttons[i].color);
        button->setAccessibilityIdentifier(m_buttons[i].identifier);
        button->addTarget(
            [weak, i](UIControl&) {
                // The strip owns the button and the swipe owns the strip, so a strong capture
                // would be a cycle. The lock and the copied action are locals that outlast
                // close(), which drops the strip.
                auto self = weak.lock();
                if (!self || i >= self->m_buttons.size())
                    return;
                // Closed first: the button's work may rebuild the row.
                auto action = self->m_buttons[i].action;
                self->close();
                if (action)
                    action();
            },
            UIControlEventTouchUpInside);
        m_buttonsView->addSubview(button);
    }
    parent->insertSubview_belowSubview(m_buttonsView, row.get());
    return true;
}

// Does nothing before uncover() has made the strip and set m_rowX. The position is always worked
// out from m_rowX, so repeated calls do not add up.
void JVSceneRowSwipe::setOffset(double offset)
{
    auto row = m_row.lock();
    if (!row || !m_buttonsView)
        return;
    m_offset = offset;
    CGRect frame = row->frame();
    frame.origin.x = m_rowX - offset;
    row->setFrame(frame);
    double right = m_rowX + frame.size.width;
    m_buttonsView->setFrame(CGRect::make(right - offset, frame.origin.y, offset, frame.size.height));
    // Each button takes its share of what shows; the first one sits outermost.
    double total = buttonsWidth();
    // For widths 74 and 90 (164 in all) an offset of 82 gives scale 0.5: the first button is 37
    // wide at x = 45, the second 45 wide at x = 0. Past 164 the scale exceeds 1 and the buttons
    // stretch.
    double scale = total > 0 ? offset / total : 0;
    double x = offset;
    const auto& views = m_buttonsView->subviews();
    for (std::size_t i = 0; i < views.size() && i < m_widths.size(); ++i) {
        double w = m_widths[i] * scale;
        x -= w;
        views[i]->setFrame(CGRect::make(x, 0, w, frame.size.height));
    }
}

void JVSceneRowSwipe::open()
{
    if (!uncover())
        return;
    setOffset(buttonsWidth());
    m_open = true;
}

void JVSceneRowSwipe::close()
{
    if (!m_buttonsView)
        return;
    // Must come before the strip is dropped, since setOffset() ignores calls without one and the
    // row would stay slid.
    setOffset(0);
    m_buttonsView->removeFromSuperview();
    m_buttonsView = nullptr;
    m_open = false;
}

void JVSceneRowSwipe::pan(UIPanGestureRecognizer& pan)
{
    // Keeps the swipe alive to the end of this call, even if a callback drops the row and its
    // recogniser.
    auto keep = shared_from_this();
    auto row = m_row.lock();
    auto parent = row ? row->superview() : nullptr;
    if (!parent)
        return;
    // Measured in the parent, because the row itself moves with the finger.
    double dx = pan.translationInView(parent.get()).x;
    switch (pan.state()) {
    case UIGestureRecognizerState::Began:
        m_startOffset = m_open ? m_offset : 0;
        if (!uncover())
            return;
        break;
    case UIGestureRecognizerState::Changed:
        // A drag to the left has a negative dx, so it adds: from 0, dx = -60 gives 60; from an
        // open 164, dx = 40 gives 124.
        setOffset(std::clamp(m_startOffset - dx, 0.0, row->frame().size.width));
        break;
    default:
        // With buttons 164 wide, 83 opens and 82 closes. A cancelled drag closes at any offset,
        // even a row that was open before.
        if (pan.state() == UIGestureRecognizerState::Ended && m_offset > buttonsWidth() / 2)
            open();
        else
            close();
        break;
    }
}
