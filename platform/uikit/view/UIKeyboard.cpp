/*
 * Simulates the on-screen keyboard as one global state plus the notifications about its changes. A
 * first responder that takes text raises it at once; losing one only queues a check on the main
 * queue, which lowers the keyboard if no window has a text responder by then. Each change and each
 * reset advances a generation number, and delayed blocks compare it with the one they captured to
 * see whether they still apply.
 */
#include "platform/uikit/view/UIKeyboard.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIResponder.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

struct KeyboardState {
    double height { 216 };
    bool visible { false };
    // Bumped at each change so a late did-show of an earlier rise is dropped.
    unsigned long generation { 0 };
};

KeyboardState& state()
{
    static KeyboardState& s = *new KeyboardState();
    return s;
}

bool takesText(const UIResponder* responder)
{
    return responder && (responder->isKindOfClass("UITextField") || responder->isKindOfClass("UITextView"));
}

CGRect shownFrame()
{
    // The frame sits on the screen's bottom edge: on a screen 667 points high starting at 0, a
    // height of 216 gives y = 451.
    CGRect screen = UIScreen::mainScreen()->bounds();
    double h = state().height;
    return CGRect::make(0, screen.maxY() - h, screen.width(), h);
}

CGRect hiddenFrame()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    return CGRect::make(0, screen.maxY(), screen.width(), state().height);
}

void postChange(bool show)
{
    auto& s = state();
    // Set before anything is posted, so observers that ask isVisible() or frame() get the new
    // state.
    s.visible = show;
    unsigned long generation = ++s.generation;
    CGRect begin = show ? hiddenFrame() : shownFrame();
    CGRect end = show ? shownFrame() : hiddenFrame();
    Value info = Value::dict({
        { UIKeyboardFrameBeginUserInfoKey, UIKeyboard::valueFromFrame(begin) },
        { UIKeyboardFrameEndUserInfoKey, UIKeyboard::valueFromFrame(end) },
        { UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration },
        { UIKeyboardAnimationCurveUserInfoKey, UIKeyboard::kAnimationCurve },
    });
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIKeyboardWillChangeFrameNotification, nullptr, info);
    center.post(show ? UIKeyboardWillShowNotification : UIKeyboardWillHideNotification, nullptr, info);
    // If a rise is generation 1 and a fall follows within 0.25 s as generation 2, the rise's block
    // finds 2 and posts no did-show.
    DispatchQueue::main()->after(UIKeyboard::kAnimationDuration, [generation, show, info] {
        if (state().generation != generation)
            return;
        auto& c = NSNotificationCenter::defaultCenter();
        c.post(show ? UIKeyboardDidShowNotification : UIKeyboardDidHideNotification, nullptr, info);
        c.post(UIKeyboardDidChangeFrameNotification, nullptr, info);
    });
}

} // namespace

double UIKeyboard::height() { return state().height; }

// Only stores the value, negative ones as 0; no notification goes out even while the keyboard is
// up.
void UIKeyboard::setHeight(double height) { state().height = height < 0 ? 0 : height; }

bool UIKeyboard::isVisible() { return state().visible; }

CGRect UIKeyboard::frame() { return state().visible ? shownFrame() : CGRect(); }

void UIKeyboard::firstResponderChanged(UIWindow& window, UIResponder* oldResponder, UIResponder* newResponder)
{
    (void)window;
    if (state().height <= 0)
        return;
    (void)oldResponder;
    if (takesText(newResponder)) {
        if (!state().visible)
            postChange(true);
        return;
    }
    if (!state().visible)
        return;
    // Moving from one field to the next resigns the first before the second
    // takes over: decide once the move is done, so the keyboard stays up.
    unsigned long generation = state().generation;
    DispatchQueue::main()->async([generation] {
        auto& s = state();
        // Two resignations in one turn queue two checks; once the first has lowered the keyboard,
        // the second stops here and no second hide is posted.
        if (!s.visible || s.generation != generation)
            return;
        // Looks at all windows, since focus may have moved to a field in another one.
        for (auto& w : UIWindow::windows())
            if (takesText(w->firstResponder()))
                return;
        postChange(false);
    });
}

void UIKeyboard::reset()
{
    auto& s = state();
    s.visible = false;
    // Cancels did-show or did-hide blocks and hide checks still waiting, so none fires after the
    // reset.
    ++s.generation;
}

Value UIKeyboard::valueFromFrame(const CGRect& frame)
{
    return Value::dict({ { "x", frame.origin.x }, { "y", frame.origin.y }, { "width", frame.size.width },
        { "height", frame.size.height } });
}

CGRect UIKeyboard::frameFromUserInfo(const Value& userInfo, const char* key)
{
    // Reads back the four keys valueFromFrame writes; the two must change together.
    const Value& f = userInfo[key];
    return CGRect::make(f["x"].doubleValue(), f["y"].doubleValue(), f["width"].doubleValue(), f["height"].doubleValue());
}
