#pragma once
// The bar refresh operations every navigation controller offers: a screen's
// bar setter calls the one its setting affects on its navigation controller,
// which re-reads the top screen's resolved settings and applies them to the
// bar. Free functions, because they hold for plain platform navigation
// controllers as much as for JVNavigationController (which applies them to
// its own JVNavigationBar: colour, blur, cross-fading image, separator).
//
// Every operation does nothing while jv_refreshEnable() is off: the kit
// switches refreshing off before a push or pop and on again when the
// transition starts to show a kit screen. While a transition animates, the
// item refreshes wait and run once at its end.
//
// Thread-safety: main thread only.

class UIGestureRecognizer;
class UINavigationController;

void jv_refreshBackAndLeftItems(UINavigationController& navigationController);
void jv_refreshCenterItem(UINavigationController& navigationController);
void jv_refreshRightItem(UINavigationController& navigationController);
void jv_refreshBarAlpha(UINavigationController& navigationController);
void jv_refreshHidden(UINavigationController& navigationController);
void jv_refreshTransform(UINavigationController& navigationController);
void jv_refreshBackground(UINavigationController& navigationController);
void jv_refreshSeparator(UINavigationController& navigationController);
void jv_refreshPopGesture(UINavigationController& navigationController);
void jv_refreshBlurAlpha(UINavigationController& navigationController);
void jv_refreshHitThrough(UINavigationController& navigationController);

// The parts of the background, separately (JVNavigationController only;
// nothing on a plain navigation controller).
void jv_refreshBackgroundAlpha(UINavigationController& navigationController);
void jv_refreshBackgroundColor(UINavigationController& navigationController);
void jv_refreshBackgroundImage(UINavigationController& navigationController);

// The immediate item installs on the top screen's navigation item, past
// the deferral of the operations above.
void _jv_refreshBackAndLeftItems(UINavigationController& navigationController);
void _jv_refreshCenterItem(UINavigationController& navigationController);
void _jv_refreshRightItem(UINavigationController& navigationController);

// Whether refreshes run. A plain navigation controller reads true while it
// holds one screen and false while its top screen does not use the kit;
// otherwise the stored value (true until set).
bool jv_refreshEnable(UINavigationController& navigationController);
void setJv_refreshEnable(UINavigationController& navigationController, bool enable);
// On while a transition animates; item refreshes asked meanwhile wait.
bool jv_inPushAnimation(UINavigationController& navigationController);
void setJv_inPushAnimation(UINavigationController& navigationController, bool inAnimation);
// Runs the item refreshes that waited for the animation, once each.
void jv_runPushFinishRefresh(UINavigationController& navigationController);
// True when it holds a screen and its top screen uses the kit.
bool jv_enableJVNaviRender(UINavigationController& navigationController);

// The guard on the bar's alpha: false for a change that would undo the
// top screen's chosen alpha (while that screen shows a hidden bar as
// transparent).
bool jv_naviBarShouldSetAlpha(UINavigationController& navigationController, double alpha);
// The kit's say on the interactive pop: the top screen's
// jv_naviPopGestureShouldBegin for the edge gesture when its pop gesture
// type is 1 or 2; true otherwise.
bool jv_gestureRecognizerShouldBegin(UINavigationController& navigationController, UIGestureRecognizer& gesture);

// Installs the kit's process-wide navigation hooks (push, pop, delegate,
// presentation style); idempotent. Runs at load time too.
void jv_installNavigationRenderHooks();
