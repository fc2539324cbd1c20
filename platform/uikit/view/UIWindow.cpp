/*
 * Keeps one process-wide list of windows, works out their stacking order and key window, and
 * delivers touches to gesture recognizers and views. A window joins the list on construction and
 * leaves it on destruction; the list holds plain pointers, so lookups hand out only windows that a
 * shared pointer owns. A touch is hit-tested once, in its Began phase, and the view and
 * recognizers found are stored on the touch. Later phases reuse that record, so a touch must go
 * through Began first.
 */
#include "platform/uikit/view/UIWindow.h"

#include <algorithm>
#include <map>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIKeyboardManager.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(UIWindow);

namespace {

// Owns none of the windows: the pointers stay valid only because the destructor takes its window
// out of both the list and the key slot. The order counter only grows, so a larger number means
// nearer the front within a level.
struct Registry {
    std::vector<UIWindow*> windows;
    UIWindow* key { nullptr };
    std::uint64_t nextOrder { 1 };
    UIWindow::RootControllerInstaller installer;
};

Registry& registry()
{
    // Allocated once and never freed, so a window destroyed during static teardown can still reach
    // it.
    static Registry& r = *new Registry();
    return r;
}

} // namespace

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen()->bounds()) {}

UIWindow::UIWindow(const CGRect& frame) : UIView(frame)
{
    setHidden(true);
    registry().windows.push_back(this);
    m_order = registry().nextOrder++;
}

UIWindow::~UIWindow()
{
    auto& r = registry();
    std::erase(r.windows, this);
    if (r.key == this)
        r.key = nullptr;
}

bool UIWindow::isKeyWindow() const { return registry().key == this; }

void UIWindow::makeKeyWindow()
{
    auto& r = registry();
    if (r.key == this)
        return;
    // The old window is told while it still counts as key, and the new one only after the pointer
    // has moved, so isKeyWindow() is true inside both callbacks.
    if (r.key)
        r.key->resignKeyWindow();
    r.key = this;
    becomeKeyWindow();
}

void UIWindow::makeKeyAndVisible()
{
    setHidden(false);
    // setHidden gives a new order only when visibility changes. This line also raises a window
    // that was already showing; gaps in the numbers do no harm, since they are only compared.
    m_order = registry().nextOrder++;
    makeKeyWindow();
}

void UIWindow::setFirstResponder(UIResponder* responder)
{
    if (m_firstResponder == responder)
        return;
    // The field is updated before the keyboard is told, so code that asks this window for its
    // first responder during the call gets the new one.
    UIResponder* old = m_firstResponder;
    m_firstResponder = responder;
    UIKeyboard::firstResponderChanged(*this, old, responder);
}

void UIWindow::setHidden(bool hidden)
{
    // Has to be read before the base class call, which changes the state being compared.
    bool changed = hidden != isHidden();
    UIView::setHidden(hidden);
    // A window that shows comes to the front of its level.
    if (changed && !hidden)
        m_order = registry().nextOrder++;
    // Nothing is posted while the window is still being made.
    if (!changed || weak_from_this().expired())
        return;
    NSNotificationCenter::defaultCenter().post(
        hidden ? UIWindowDidBecomeHiddenNotification : UIWindowDidBecomeVisibleNotification, sharedFromThis<UIWindow>());
}

void UIWindow::setRootViewController(std::shared_ptr<UIResponder> controller)
{
    // Holds the old controller until the installer returns, because the installer receives it as a
    // raw pointer.
    auto old = std::move(m_rootViewController);
    m_rootViewController = std::move(controller);
    if (auto& installer = registry().installer)
        installer(*this, old.get(), m_rootViewController.get());
}

void UIWindow::setRootViewControllerInstaller(RootControllerInstaller installer) { registry().installer = std::move(installer); }

UIEdgeInsets UIWindow::safeAreaInsets() const
{
    // The screen's insets, where they overlap this window.
    auto screen = UIScreen::mainScreen();
    UIEdgeInsets s = screen->safeAreaInsets();
    CGRect sb = screen->bounds();
    CGRect f = frame();
    auto clamp = [](double v, double limit) { return std::clamp(v, 0.0, std::max(0.0, limit)); };
    // Each side is the inset minus the gap between the window's edge and the screen's, kept
    // between zero and the window's size. With a top inset of 40 on a screen starting at 0, a
    // window at y 10 gets 30, and one at y 100 gets 0 rather than -60.
    return {
        clamp(s.top - (f.minY() - sb.minY()), f.height()),
        clamp(s.left - (f.minX() - sb.minX()), f.width()),
        clamp(f.maxY() - (sb.maxY() - s.bottom), f.height()),
        clamp(f.maxX() - (sb.maxX() - s.right), f.width()),
    };
}

std::vector<std::shared_ptr<UIWindow>> UIWindow::windows()
{
    std::vector<std::shared_ptr<UIWindow>> out;
    // A window without a live owner, such as one still being constructed, is skipped, since no
    // shared pointer to it can be made.
    for (UIWindow* w : registry().windows)
        if (!w->isHidden() && !w->weak_from_this().expired())
            out.push_back(w->sharedFromThis<UIWindow>());
    // Level outranks order: a window at level 1000 with order 2 still sorts in front of one at
    // level 0 with order 9.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) {
        return a->m_level != b->m_level ? a->m_level < b->m_level : a->m_order < b->m_order;
    });
    return out;
}

std::shared_ptr<UIWindow> UIWindow::keyWindow()
{
    UIWindow* key = registry().key;
    if (!key || key->weak_from_this().expired())
        return nullptr;
    return key->sharedFromThis<UIWindow>();
}

std::shared_ptr<UIWindow> UIWindow::windowAtPoint(CGPoint screenPoint)
{
    auto all = windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // Windows are roots: the screen sees them at their frame.
        CGPoint local { screenPoint.x - (*it)->frame().origin.x, screenPoint.y - (*it)->frame().origin.y };
        if ((*it)->hitTest(local, nullptr))
            return *it;
    }
    return nullptr;
}

void UIWindow::sendTouches(const std::vector<std::shared_ptr<UITouch>>& touches, UITouchPhase phase)
{
    // Keeps the window alive to the end of the call, even if a handler drops the last outside
    // reference to it.
    auto keep = sharedFromThis<UIWindow>();
    UIEvent event(touches, CACurrentMediaTime());

    if (phase == UITouchPhase::Began) {
        // Input meets the screen as laid out: the platform lays out what is
        // pending before it hands over a touch, so a row reloaded a moment
        // ago already shows its new cell where the finger lands.
        layoutIfNeeded();
        for (auto& t : touches) {
            t->m_window = keep;
            auto hit = hitTest(t->m_location, &event);
            UIKeyboardManager::sharedManager()->touchBegan(*this, hit.get());
            t->m_view = hit;
            t->m_deliverToView = true;
            std::vector<std::weak_ptr<UIGestureRecognizer>> chain;
            // Walks from the hit view up to the root, so inner recognizers come before outer ones.
            // With no hit view the chain stays empty.
            for (UIView* v = hit.get(); v; v = v->superviewPointer()) {
                for (auto& g : v->gestureRecognizers()) {
                    if (!g->isEnabled())
                        continue;
                    if (v != hit.get() && hit->excludesAncestorGesture(*g))
                        continue;
                    // Only an explicit no from the delegate keeps the recognizer out; an empty
                    // answer counts as yes.
                    if (auto d = g->delegate())
                        if (auto answer = d->gestureRecognizer_shouldReceiveTouch(*g, *t); answer && !*answer)
                            continue;
                    // One that finished an earlier gesture has to start afresh before it sees this
                    // touch.
                    if (g->isFinished())
                        g->reset();
                    chain.push_back(g);
                }
            }
            for (auto& w : chain)
                if (auto g = w.lock())
                    g->setPeers(chain);
            // Stored as weak references, so a recognizer destroyed in mid-touch is simply passed
            // over in later phases.
            t->m_recognizers = std::move(chain);
        }
    }

    // Recognizers first, each with the touches it sees.
    std::vector<std::pair<std::shared_ptr<UIGestureRecognizer>, std::vector<std::shared_ptr<UITouch>>>> groups;
    // Two fingers on sibling views that share a parent's recognizer form one group, so it gets a
    // single call with both touches instead of two calls.
    for (auto& t : touches) {
        for (auto& w : t->m_recognizers) {
            auto g = w.lock();
            if (!g)
                continue;
            auto it = std::find_if(groups.begin(), groups.end(), [&](auto& p) { return p.first == g; });
            if (it == groups.end())
                groups.push_back({ g, { t } });
            else
                it->second.push_back(t);
        }
    }
    for (auto& [g, ts] : groups) {
        // Asked again because a handler run earlier in this loop, or code run since the touch
        // began, may have disabled it.
        if (!g->isEnabled())
            continue;
        switch (phase) {
        case UITouchPhase::Began: g->touchesBegan(ts, event); break;
        case UITouchPhase::Moved:
        case UITouchPhase::Stationary: g->touchesMoved(ts, event); break;
        case UITouchPhase::Ended: g->touchesEnded(ts, event); break;
        case UITouchPhase::Cancelled: g->touchesCancelled(ts, event); break;
        }
    }

    // Then the views, unless a recognizer took the touches.
    for (auto& t : touches) {
        auto view = t->view();
        if (!view || !t->m_deliverToView)
            continue;
        bool taken = std::any_of(t->m_recognizers.begin(), t->m_recognizers.end(), [](auto& w) {
            auto g = w.lock();
            return g && g->hasRecognized() && g->cancelsTouchesInView();
        });
        std::vector<std::shared_ptr<UITouch>> one { t };
        if (taken) {
            // Cleared for the rest of the touch, so the view gets one cancel and then nothing
            // more. In the Began phase it gets no cancel either, as it has not yet been told of
            // the touch.
            t->m_deliverToView = false;
            if (phase != UITouchPhase::Began)
                view->touchesCancelled(one, &event);
            continue;
        }
        switch (phase) {
        case UITouchPhase::Began: view->touchesBegan(one, &event); break;
        case UITouchPhase::Moved:
        case UITouchPhase::Stationary: view->touchesMoved(one, &event); break;
        case UITouchPhase::Ended: view->touchesEnded(one, &event); break;
        case UITouchPhase::Cancelled: view->touchesCancelled(one, &event); break;
        }
    }
}
