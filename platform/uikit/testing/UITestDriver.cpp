/*
 * Plays a user in-process: it looks views up in the window tree, works out where a finger can
 * reach them, and hands touches and keys to the windows. Lookups lay out the windows first and
 * then walk them front to back. A tap on a view passes through tapPointOfView, which gives a
 * screen point only if a hit test there leads to that view, and then goes down and up at that
 * point. Callers speak in screen coordinates, while a UITouch carries window coordinates. Taps,
 * drags, pinches and typing end by draining the main queue for a bounded time; the single
 * touchDown, touchMove and touchUp do not, so a caller can pace them itself.
 */
#include "platform/uikit/testing/UITestDriver.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIWindowRunner.h"
#include "platform/uikit/render/ViewTreeDump.h"
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// What an input set going runs before the driver returns; bounded, since a
// screen with live video never leaves the main queue empty.
constexpr double kSettleBoundSeconds = 2.0;

void settleAfterInput() { MainDispatchQueue::shared().runUntilIdleWithin(kSettleBoundSeconds); }

} // namespace

namespace {

constexpr const char* kDriverDomain = "UITestDriver";

// Takes the window's origin off a screen point: with a window at (100, 50), screen (130, 80)
// becomes (30, 30). tapPointOfView adds the origin back for the opposite direction.
CGPoint inWindow(const UIWindow& w, CGPoint screen) { return { screen.x - w.frame().origin.x, screen.y - w.frame().origin.y }; }

// Depth first, stopping at the first match. A parent is tested before its subviews, so when both
// match the parent is returned.
std::shared_ptr<UIView> findIn(UIView& v, const std::function<bool(const UIView&)>& match)
{
    // A hidden view ends the walk for its whole subtree, since nothing below it shows either,
    // whatever the subviews' own flags say.
    if (v.isHidden())
        return nullptr;
    if (match(v))
        return v.sharedFromThis<UIView>();
    // Front-most subviews first, as a person would see them.
    for (auto it = v.subviews().rbegin(); it != v.subviews().rend(); ++it)
        if (auto found = findIn(**it, match))
            return found;
    return nullptr;
}

// A user reads and touches the screen as laid out; a window lays out what
// is pending before it takes a touch, so finding and aiming do too.
void layOutWindows()
{
    for (auto& w : UIWindow::windows())
        w->layoutIfNeeded();
}

// Same order and same pruning as findIn, but it goes on below a match, so a container and a view
// inside it can both be in the list. The first entry is the view findIn would have returned.
void findAllIn(UIView& v, const std::function<bool(const UIView&)>& match, std::vector<std::shared_ptr<UIView>>& found)
{
    if (v.isHidden())
        return;
    // A view stands in front of what it holds: its own match comes first,
    // then its subviews front-most first, as findIn takes them.
    if (match(v))
        found.push_back(v.sharedFromThis<UIView>());
    for (auto it = v.subviews().rbegin(); it != v.subviews().rend(); ++it)
        findAllIn(**it, match, found);
}

std::vector<std::shared_ptr<UIView>> findAll(const std::function<bool(const UIView&)>& match)
{
    layOutWindows();
    std::vector<std::shared_ptr<UIView>> found;
    // A local copy of the list, so both iterators belong to one container. It is walked from the
    // end because the last window is taken as the front-most.
    auto windows = UIWindow::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        findAllIn(**it, match, found);
    return found;
}

std::shared_ptr<UIView> find(const std::function<bool(const UIView&)>& match)
{
    layOutWindows();
    auto windows = UIWindow::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto found = findIn(**it, match))
            return found;
    return nullptr;
}

} // namespace

// Moves time only when a ManualClock is installed. Under any other clock it returns at once
// without sleeping, so a drag or pinch then sends its moves back to back.
void UITestDriver::wait(double seconds)
{
    if (seconds <= 0)
        return;
    if (auto* manual = dynamic_cast<ManualClock*>(&Clock::current()))
        manual->advance(seconds);
}

Result<std::shared_ptr<UITouch>> UITestDriver::touchDown(CGPoint point) { return touchDown(point, CACurrentMediaTime()); }

// The caller chooses the timestamp, so a touch can carry the time it was planned for rather than
// the time it was sent. The returned touch is the handle for the later moves and the lift.
Result<std::shared_ptr<UITouch>> UITestDriver::touchDown(CGPoint point, double timestamp)
{
    auto window = UIWindow::windowAtPoint(point);
    if (!window)
        return makeError(kDriverDomain, 1, "no visible window takes a touch at that point");
    auto touch = std::make_shared<UITouch>();
    touch->update(UITouchPhase::Began, inWindow(*window, point), timestamp);
    // The window adopts the touch when it begins.
    window->sendTouches({ touch }, UITouchPhase::Began);
    return touch;
}

void UITestDriver::touchMove(const std::shared_ptr<UITouch>& touch, CGPoint point) { touchMove(touch, point, CACurrentMediaTime()); }

void UITestDriver::touchMove(const std::shared_ptr<UITouch>& touch, CGPoint point, double timestamp)
{
    // The touch stays with the window that adopted it, even when the finger has moved over another
    // one. A null touch, or one without a window, is ignored.
    UIWindow* window = touch ? touch->window() : nullptr;
    if (!window)
        return;
    touch->update(UITouchPhase::Moved, inWindow(*window, point), timestamp);
    window->sendTouches({ touch }, UITouchPhase::Moved);
}

void UITestDriver::touchUp(const std::shared_ptr<UITouch>& touch) { touchUp(touch, CACurrentMediaTime()); }

void UITestDriver::touchUp(const std::shared_ptr<UITouch>& touch, double timestamp)
{
    UIWindow* window = touch ? touch->window() : nullptr;
    if (!window)
        return;
    // The lift happens where the touch last was, so a finger that should end elsewhere has to be
    // moved there first.
    touch->update(UITouchPhase::Ended, touch->locationInWindow(), timestamp);
    window->sendTouches({ touch }, UITouchPhase::Ended);
}

// With tapCount 2 this sends down, up with count 1, down, up with count 2. The window is looked up
// afresh for each press, so if the first tap closes a window the second lands on what is then in
// front.
Status UITestDriver::tapAtPoint(CGPoint point, int tapCount)
{
    for (int i = 1; i <= tapCount; ++i) {
        JV_TRY(auto touch, touchDown(point));
        // Set before the lift, so that whoever handles the end of the touch reads the right count.
        touch->setTapCount(i);
        touchUp(touch);
    }
    settleAfterInput();
    return {};
}

Status UITestDriver::tapView(const UIView& view)
{
    // A view that cannot be reached fails here, before any touch has been sent.
    JV_TRY(CGPoint screen, tapPointOfView(view));
    return tapAtPoint(screen);
}

Status UITestDriver::tapView(const UIView& view, CGPoint local)
{
    JV_TRY(CGPoint screen, tapPointOfView(view, local));
    return tapAtPoint(screen);
}

Result<CGPoint> UITestDriver::tapPointOfView(const UIView& view)
{
    // Needed although the overload lays out too: the centre is read from the bounds before that
    // call starts, and pending layout could still change them.
    layOutWindows();
    return tapPointOfView(view, view.bounds().center());
}

// `local` is in the view's own coordinates and the result is in screen coordinates. Nothing is
// touched; the call only tells whether a tap there would get to the view.
Result<CGPoint> UITestDriver::tapPointOfView(const UIView& view, CGPoint local)
{
    layOutWindows();
    UIWindow* window = view.window();
    if (!window || window->isHidden())
        return makeError(kDriverDomain, 2, "the view is not in a visible window: " + view.description());
    // isHidden is checked on each ancestor as well, since a view inside a hidden container does
    // not show even if its own flag is clear.
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (v->isHidden())
            return makeError(kDriverDomain, 3, "the view is hidden: " + view.description());
    CGPoint inWin = view.convertPoint_toView(local, window);
    CGPoint screen { inWin.x + window->frame().origin.x, inWin.y + window->frame().origin.y };
    // The front window is asked for anew at the point, because another window may lie over the one
    // holding the view; its hit test then decides.
    auto front = UIWindow::windowAtPoint(screen);
    auto hit = front ? front->hitTest(inWindow(*front, screen), nullptr) : nullptr;
    // Three hits count: the view itself, something inside it (a button's label), or something that
    // contains it (the cell around a text). A sibling lying on top is none of these and fails the
    // tap.
    if (!hit || !(hit.get() == &view || hit->isDescendantOfView(&view) || view.isDescendantOfView(hit.get())))
        return makeError(kDriverDomain, kTouchesTakenElsewhere, "something else takes touches at the view's centre: " + (hit ? hit->description() : std::string("nothing")));
    // A text inside a cell is tapped through the cell, but a touch caught
    // above a container that takes none (an alert still sliding in) never
    // reaches the view: that tap did nothing, and must not read as done.
    if (hit.get() != &view && view.isDescendantOfView(hit.get()))
        for (const UIView* v = view.superviewPointer(); v && v != hit.get(); v = v->superviewPointer())
            if (!v->isUserInteractionEnabled())
                return makeError(kDriverDomain, kTouchesTakenElsewhere, "the view's container takes no touches now: " + v->description());
    return screen;
}

Status UITestDriver::tapViewWithAccessibilityIdentifier(std::string_view identifier)
{
    auto view = findViewWithAccessibilityIdentifier(identifier);
    if (!view)
        return makeError(kDriverDomain, 5, "no visible view with identifier \"" + std::string(identifier) + "\"");
    return tapView(*view);
}

Status UITestDriver::tapViewWithText(std::string_view text)
{
    auto view = findViewWithText(text);
    if (!view)
        return makeError(kDriverDomain, 6, "no visible view shows \"" + std::string(text) + "\"");
    return tapView(*view);
}

std::shared_ptr<UIView> UITestDriver::findViewWithAccessibilityIdentifier(std::string_view identifier)
{
    return find([identifier](const UIView& v) { return v.accessibilityIdentifier() == identifier; });
}

std::shared_ptr<UIView> UITestDriver::findViewWithAccessibilityLabel(std::string_view label)
{
    return find([label](const UIView& v) { return jv_isReadAsAccessibilityLabel(v, std::string(label)); });
}

std::shared_ptr<UIView> UITestDriver::findViewWithText(std::string_view text)
{
    // The whole text must be equal, not just a part of it. Empty text is refused, as it would
    // otherwise match a view that shows nothing.
    return find([text](const UIView& v) { return !text.empty() && v.visibleText() == text; });
}

std::vector<std::shared_ptr<UIView>> UITestDriver::findViewsMatching(const std::function<bool(const UIView&)>& match)
{
    return findAll(match);
}

std::vector<std::shared_ptr<UIView>> UITestDriver::findViewsWithText(std::string_view text)
{
    return findAll([text](const UIView& v) { return !text.empty() && v.visibleText() == text; });
}

std::vector<std::shared_ptr<UIView>> UITestDriver::findViewsWithAccessibilityLabel(std::string_view label)
{
    return findAll([label](const UIView& v) { return jv_isReadAsAccessibilityLabel(v, std::string(label)); });
}

// From (0, 0) to (100, 0) in 4 steps over 0.4 s, the finger moves to x = 25, 50, 75 and 100, with
// 0.1 s before each move.
Status UITestDriver::drag(CGPoint from, CGPoint to, int steps, double seconds)
{
    JV_TRY(auto touch, touchDown(from));
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Waiting comes before the move so that its timestamp includes the step's share of time;
        // speed is worked out from those times.
        wait(seconds / steps);
        double t = double(i) / steps;
        touchMove(touch, { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    touchUp(touch);
    settleAfterInput();
    return {};
}

// Two fingers side by side on a horizontal line around `c`, their distance going from d0 to d1.
// With d0 = 100, d1 = 300 and 2 steps they are 200 and then 300 apart, that is 100 and 150 to each
// side. Only the centre is used to pick the window.
Status UITestDriver::pinch(CGPoint c, double d0, double d1, int steps, double seconds)
{
    auto window = UIWindow::windowAtPoint(c);
    if (!window)
        return makeError(kDriverDomain, 1, "no visible window takes a touch at that point");
    auto a = std::make_shared<UITouch>(), b = std::make_shared<UITouch>();
    CGPoint local = inWindow(*window, c);
    a->update(UITouchPhase::Began, { local.x - d0 / 2, local.y }, CACurrentMediaTime());
    b->update(UITouchPhase::Began, { local.x + d0 / 2, local.y }, CACurrentMediaTime());
    // Both touches go in one call, here and below, so the window gets them as one two-finger event
    // rather than as two separate fingers.
    window->sendTouches({ a, b }, UITouchPhase::Began);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        wait(seconds / steps);
        double d = d0 + (d1 - d0) * double(i) / steps;
        a->update(UITouchPhase::Moved, { local.x - d / 2, local.y }, CACurrentMediaTime());
        b->update(UITouchPhase::Moved, { local.x + d / 2, local.y }, CACurrentMediaTime());
        window->sendTouches({ a, b }, UITouchPhase::Moved);
    }
    a->update(UITouchPhase::Ended, a->locationInWindow(), CACurrentMediaTime());
    b->update(UITouchPhase::Ended, b->locationInWindow(), CACurrentMediaTime());
    window->sendTouches({ a, b }, UITouchPhase::Ended);
    settleAfterInput();
    return {};
}

namespace {

// Gives a plain pointer that owns nothing, so it is fetched again after each key instead of being
// kept.
Result<UIResponder*> firstResponder()
{
    auto key = UIWindow::keyWindow();
    if (!key)
        return makeError(kDriverDomain, 7, "there is no key window");
    if (!key->firstResponder())
        return makeError(kDriverDomain, 8, "nothing is being edited (no first responder)");
    return key->firstResponder();
}

} // namespace

Status UITestDriver::typeText(std::string_view text)
{
    // Asked before the loop, so even empty text fails when nothing is being edited.
    JV_TRY(UIResponder* responder, firstResponder());
    // One character (one UTF-8 sequence) at a time, as keys arrive.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 14, so 3; 0xF0
        // >> 3 is 30, so 4. Any other byte counts as 1, so the loop always moves on, and substr
        // cuts a sequence short at the end of the text.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch(text.substr(i, len));
        i += len;
        if (ch == "\n")
            responder->handleReturnKey();
        else
            responder->insertText(ch);
        // The responder may change (a return moving the focus on).
        auto next = firstResponder();
        // A key may end the editing. Typing then stops, the remaining characters are not sent, and
        // the call still succeeds.
        if (!next)
            break;
        responder = *next;
    }
    settleAfterInput();
    return {};
}

Status UITestDriver::pressReturn()
{
    JV_TRY(UIResponder* responder, firstResponder());
    responder->handleReturnKey();
    settleAfterInput();
    return {};
}

Status UITestDriver::deleteBackward()
{
    JV_TRY(UIResponder* responder, firstResponder());
    responder->deleteBackward();
    settleAfterInput();
    return {};
}

// The app in-process.

Result<std::shared_ptr<UIApplication>> UITestDriver::launchApplication(std::string_view delegateClassName, const Value& launchOptions)
{
    auto current = UIApplication::sharedApplication();
    if (current->hasLaunched())
        return makeError(kDriverDomain, 9, "an app is already running; terminate it first");
    // Created before the shared application is replaced, so an unknown name leaves the current one
    // in place. The cast also gives null for a registered class that is no application delegate.
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(ClassRegistry::shared().create(delegateClassName));
    if (!delegate)
        return makeError(kDriverDomain, 10, "no application delegate class named " + std::string(delegateClassName));
    // A fresh application for each run, so no state leaks between tests.
    UIApplication::setSharedApplication(nullptr);
    auto app = UIApplication::sharedApplication();
    // The delegate has to be in place before launch.
    app->setDelegate(delegate);
    if (!app->launch(launchOptions))
        return makeError(kDriverDomain, 11, "the app refused to launch");
    waitForIdle();
    return app;
}

void UITestDriver::terminateApplication()
{
    auto app = UIApplication::sharedApplication();
    app->terminate();
    // Work that terminate queued gets its chance to run while this application is still the shared
    // one; only then is it dropped.
    settleAfterInput();
    UIApplication::setSharedApplication(nullptr);
}

// Unlike wait, this reports an error when time cannot be moved, and it runs the work that has
// become due before returning.
Status UITestDriver::advanceClock(double seconds)
{
    auto* manual = dynamic_cast<ManualClock*>(&Clock::current());
    if (!manual)
        return makeError(kDriverDomain, 12, "the real clock runs: install a ManualClock to move time");
    manual->advance(seconds);
    settleAfterInput();
    return {};
}

bool UITestDriver::waitForIdle(double timeoutSeconds) { return UIWindowRunner::waitUntilSettled(0, timeoutSeconds); }

std::string UITestDriver::viewDump(bool visibleOnly)
{
    std::string out;
    ViewTreeDump::Options options;
    options.visibleOnly = visibleOnly;
    // Windows are written in list order, back to front, the reverse of the order in which lookups
    // visit them. Each is laid out first so the dump shows final frames.
    for (auto& w : UIWindow::windows()) {
        w->layoutIfNeeded();
        out += ViewTreeDump::dump(*w, options);
    }
    return out;
}

Status UITestDriver::saveScreenshot(const std::filesystem::path& path, double scale)
{
    return UIWindowRunner::saveScreenshot(path, scale);
}

// Makes the same check typeText starts with but sends no key, so a caller can ask first without
// changing anything.
Status UITestDriver::checkTakesText()
{
    JV_TRY(UIResponder * responder, firstResponder());
    (void)responder;
    return {};
}
