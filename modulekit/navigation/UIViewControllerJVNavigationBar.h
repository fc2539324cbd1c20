#pragma once
// The navigation bar a screen declares on its view controller, and what
// the bar then shows for it.
//
// Every setting exists twice: jv_topBar… counts for this screen only;
// jv_naviBar… counts for this screen and for every screen pushed above it
// until one declares its own (and on the screen itself beats jv_topBar…).
// Nothing is declared until it is set; the getters below then answer the
// table's default, but the bar shows the resolved value, jv_naviPresent…,
// which falls through the screens below and ends at the navigation
// controller's appearance (jv_naviApperance) or, for items, at the default
// back/cancel item and the screen's title.
//
//   setJv_topBarRightItem(*self, JVNavigationBarItem::itemWithTitle("Edit"));
//   setJv_naviBarBackgroundColor(*root, JV_HexColor(0x22242C));   // whole stack
//   bool hidden = jv_naviPresentHidden(*top);                       // renderer's view
//
// A setter stores the value, opts the screen into the kit's bar (when no
// rendering switch was stored) and runs its refresh operation on the
// screen's navigation controller. Wrong input is ignored: a null back
// item, a list holding a null item.
//
// On the top screen of a stack the item getters hand out pointers that
// keep a JVNavigationBarItemProxy alive, so a change made through them
// refreshes the bar once they are released.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class CALayer;
class UIViewController;

using JVNavigationBarItems = std::vector<JVNavigationBarItemPtr>;

// Back item shown at all (default true).
bool jv_topBarEnableBackItem(const UIViewController& c);
void setJv_topBarEnableBackItem(UIViewController& c, bool v);
bool jv_naviBarEnableBackItem(const UIViewController& c);
void setJv_naviBarEnableBackItem(UIViewController& c, bool v);

// The stored back item, else (top bar only) the screen's default cancel
// item when it is presented as the only screen of its stack, else its
// default back item. Null items are ignored; the eraser item hides it.
JVNavigationBarItemPtr jv_topBarBackItem(UIViewController& c);
void setJv_topBarBackItem(UIViewController& c, const JVNavigationBarItemPtr& item);
JVNavigationBarItemPtr jv_naviBarBackItem(UIViewController& c);
void setJv_naviBarBackItem(UIViewController& c, const JVNavigationBarItemPtr& item);

// Lists: empty means not declared; a list holding a null item is ignored.
JVNavigationBarItems jv_topBarLeftItems(UIViewController& c);
void setJv_topBarLeftItems(UIViewController& c, const JVNavigationBarItems& items);
JVNavigationBarItems jv_naviBarLeftItems(UIViewController& c);
void setJv_naviBarLeftItems(UIViewController& c, const JVNavigationBarItems& items);
JVNavigationBarItems jv_topBarCenterItems(UIViewController& c);
void setJv_topBarCenterItems(UIViewController& c, const JVNavigationBarItems& items);
JVNavigationBarItems jv_naviBarCenterItems(UIViewController& c);
void setJv_naviBarCenterItems(UIViewController& c, const JVNavigationBarItems& items);
JVNavigationBarItems jv_topBarRightItems(UIViewController& c);
void setJv_topBarRightItems(UIViewController& c, const JVNavigationBarItems& items);
JVNavigationBarItems jv_naviBarRightItems(UIViewController& c);
void setJv_naviBarRightItems(UIViewController& c, const JVNavigationBarItems& items);

// Single-item forms: the first element; null removes the declaration.
JVNavigationBarItemPtr jv_topBarLeftItem(UIViewController& c);
void setJv_topBarLeftItem(UIViewController& c, const JVNavigationBarItemPtr& item);
JVNavigationBarItemPtr jv_naviBarLeftItem(UIViewController& c);
void setJv_naviBarLeftItem(UIViewController& c, const JVNavigationBarItemPtr& item);
JVNavigationBarItemPtr jv_topBarCenterItem(UIViewController& c);
void setJv_topBarCenterItem(UIViewController& c, const JVNavigationBarItemPtr& item);
JVNavigationBarItemPtr jv_naviBarCenterItem(UIViewController& c);
void setJv_naviBarCenterItem(UIViewController& c, const JVNavigationBarItemPtr& item);
JVNavigationBarItemPtr jv_topBarRightItem(UIViewController& c);
void setJv_topBarRightItem(UIViewController& c, const JVNavigationBarItemPtr& item);
JVNavigationBarItemPtr jv_naviBarRightItem(UIViewController& c);
void setJv_naviBarRightItem(UIViewController& c, const JVNavigationBarItemPtr& item);

// Setting the top-bar value it already reads does nothing at all.
bool jv_topBarHidden(const UIViewController& c);
void setJv_topBarHidden(UIViewController& c, bool v);
bool jv_naviBarHidden(const UIViewController& c);
void setJv_naviBarHidden(UIViewController& c, bool v);

// Real values are kept in single precision, and read back so.
CGFloat jv_topBarAlpha(const UIViewController& c);
void setJv_topBarAlpha(UIViewController& c, CGFloat v);
CGFloat jv_naviBarAlpha(const UIViewController& c);
void setJv_naviBarAlpha(UIViewController& c, CGFloat v);

bool jv_topBarUseAlphaInsteadHidden(const UIViewController& c);
void setJv_topBarUseAlphaInsteadHidden(UIViewController& c, bool v);
bool jv_naviBarUseAlphaInsteadHidden(const UIViewController& c);
void setJv_naviBarUseAlphaInsteadHidden(UIViewController& c, bool v);

CGFloat jv_topBarBlurAlpha(const UIViewController& c);
void setJv_topBarBlurAlpha(UIViewController& c, CGFloat v);
CGFloat jv_naviBarBlurAlpha(const UIViewController& c);
void setJv_naviBarBlurAlpha(UIViewController& c, CGFloat v);

// The top-bar setter clamps to 0...1; the navi-bar one stores as given.
CGFloat jv_topBarBackgroundAlpha(const UIViewController& c);
void setJv_topBarBackgroundAlpha(UIViewController& c, CGFloat v);
CGFloat jv_naviBarBackgroundAlpha(const UIViewController& c);
void setJv_naviBarBackgroundAlpha(UIViewController& c, CGFloat v);

CGAffineTransform jv_topBarTransform(const UIViewController& c);
void setJv_topBarTransform(UIViewController& c, CGAffineTransform v);
CGAffineTransform jv_naviBarTransform(const UIViewController& c);
void setJv_naviBarTransform(UIViewController& c, CGAffineTransform v);

// Object settings: null removes the declaration.
UIColorPtr jv_topBarBackgroundColor(const UIViewController& c);
void setJv_topBarBackgroundColor(UIViewController& c, UIColorPtr v);
UIColorPtr jv_naviBarBackgroundColor(const UIViewController& c);
void setJv_naviBarBackgroundColor(UIViewController& c, UIColorPtr v);
UIImagePtr jv_topBarBackgroundImage(const UIViewController& c);
void setJv_topBarBackgroundImage(UIViewController& c, UIImagePtr v);
UIImagePtr jv_naviBarBackgroundImage(const UIViewController& c);
void setJv_naviBarBackgroundImage(UIViewController& c, UIImagePtr v);
std::shared_ptr<CALayer> jv_topBarBackgroundLayer(const UIViewController& c);
void setJv_topBarBackgroundLayer(UIViewController& c, std::shared_ptr<CALayer> v);
std::shared_ptr<CALayer> jv_naviBarBackgroundLayer(const UIViewController& c);
void setJv_naviBarBackgroundLayer(UIViewController& c, std::shared_ptr<CALayer> v);
UIColorPtr jv_topBarSeparatorColor(const UIViewController& c);
void setJv_topBarSeparatorColor(UIViewController& c, UIColorPtr v);
UIColorPtr jv_naviBarSeparatorColor(const UIViewController& c);
void setJv_naviBarSeparatorColor(UIViewController& c, UIColorPtr v);

CGFloat jv_topBarSeparatorAlpha(const UIViewController& c);
void setJv_topBarSeparatorAlpha(UIViewController& c, CGFloat v);
CGFloat jv_naviBarSeparatorAlpha(const UIViewController& c);
void setJv_naviBarSeparatorAlpha(UIViewController& c, CGFloat v);
// The spelling screens also use.
inline CGFloat jv_topBarSeperatorAlpha(const UIViewController& c) { return jv_topBarSeparatorAlpha(c); }
inline void setJv_topBarSeperatorAlpha(UIViewController& c, CGFloat v) { setJv_topBarSeparatorAlpha(c, v); }

// 0 none, 1 edge swipe, 2 full-screen swipe.
unsigned jv_topBarPopGestureType(const UIViewController& c);
void setJv_topBarPopGestureType(UIViewController& c, unsigned v);
unsigned jv_naviBarPopGestureType(const UIViewController& c);
void setJv_naviBarPopGestureType(UIViewController& c, unsigned v);

// Reads true when undeclared, yet resolves to the appearance's value.
bool jv_topBarHitThrough(const UIViewController& c);
void setJv_topBarHitThrough(UIViewController& c, bool v);
bool jv_naviBarHitThrough(const UIViewController& c);
void setJv_naviBarHitThrough(UIViewController& c, bool v);

// Whether the kit draws this screen's bar: the stored switch; else off for
// the platform's own classes (by class-name prefix); else the Info.plist's
// "JV_EnableJVNaviRender". Any bar setter stores true when none is stored.
bool jv_enableJVNaviRender(const UIViewController& c);
void setJv_enableJVNaviRender(UIViewController& c, bool v);

// Sets the title through `platformSetTitle` unless it is already the title
// (a screen without one always takes it), then refreshes the centre item.
// Every UIViewController::setTitle comes here through the kit's hooks.
void jv_navi_swiz_setTitle(UIViewController& c, std::string title, const std::function<void(std::string)>& platformSetTitle);

// What the bar shows for the screen: its declarations, else those of the
// screens below it, else the navigation controller's appearance. Outside
// any navigation stack: the detached defaults (white background, light
// grey separator at 0.4, hit-through off, ...). Items come back plain.
bool jv_naviPresentEnableBackItem(UIViewController& c);
JVNavigationBarItemPtr jv_naviPresentBackItem(UIViewController& c);
JVNavigationBarItems jv_naviPresentLeftItems(UIViewController& c);
JVNavigationBarItemPtr jv_naviPresentLeftItem(UIViewController& c);
// A titled screen without centre items gets a title item.
JVNavigationBarItems jv_naviPresentCenterItems(UIViewController& c);
JVNavigationBarItemPtr jv_naviPresentCenterItem(UIViewController& c);
JVNavigationBarItems jv_naviPresentRightItems(UIViewController& c);
JVNavigationBarItemPtr jv_naviPresentRightItem(UIViewController& c);
bool jv_naviPresentHidden(UIViewController& c);
CGFloat jv_naviPresentAlpha(UIViewController& c);
bool jv_naviPresentUseAlphaInsteadHidden(UIViewController& c);
CGFloat jv_naviPresentBlurAlpha(UIViewController& c);
CGFloat jv_naviPresentBackgroundAlpha(UIViewController& c);
CGFloat jv_naviPresentSeparatorAlpha(UIViewController& c);
CGAffineTransform jv_naviPresentTransform(UIViewController& c);
UIColorPtr jv_naviPresentBackgroundColor(UIViewController& c);
UIImagePtr jv_naviPresentBackgroundImage(UIViewController& c);
// A layer declared with jv_naviBar… comes back as a new copy on every
// call (one layer cannot sit in two bars).
std::shared_ptr<CALayer> jv_naviPresentBackgroundLayer(UIViewController& c);
UIColorPtr jv_naviPresentSeparatorColor(UIViewController& c);
unsigned jv_naviPresentPopGestureType(UIViewController& c);
bool jv_naviPresentHitThrough(UIViewController& c);

// The resolvers behind jv_naviPresent…: setting S on controller `c` as
// asked by controller `asking` (c itself or a screen above it).
struct UIViewControllerJVNavigationBar {
    // The screen's own default back and cancel items, made once and kept
    // (so changes to them persist).
    static JVNavigationBarItemPtr _jv_topBarDefaultBackItem(UIViewController& c);
    static JVNavigationBarItemPtr _jv_topBarDefaultCancelItem(UIViewController& c);

    static bool _jv_naviEnableBackItem(UIViewController& c, UIViewController& asking);
    static JVNavigationBarItemPtr _jv_naviBackItem(UIViewController& c, UIViewController& asking);
    static JVNavigationBarItems _jv_naviLeftItems(UIViewController& c, UIViewController& asking);
    static JVNavigationBarItems _jv_naviCenterItems(UIViewController& c, UIViewController& asking);
    static JVNavigationBarItems _jv_naviRightItems(UIViewController& c, UIViewController& asking);
    static bool _jv_naviHidden(UIViewController& c, UIViewController& asking);
    static CGFloat _jv_naviAlpha(UIViewController& c, UIViewController& asking);
    static bool _jv_naviUseAlphaInsteadHidden(UIViewController& c, UIViewController& asking);
    static CGFloat _jv_naviBlurAlpha(UIViewController& c, UIViewController& asking);
    static CGFloat _jv_naviBackgroundAlpha(UIViewController& c, UIViewController& asking);
    static CGFloat _jv_naviSeparatorAlpha(UIViewController& c, UIViewController& asking);
    static CGAffineTransform _jv_naviTransform(UIViewController& c, UIViewController& asking);
    static UIColorPtr _jv_naviBackgroundColor(UIViewController& c, UIViewController& asking);
    static UIImagePtr _jv_naviBackgroundImage(UIViewController& c, UIViewController& asking);
    static std::shared_ptr<CALayer> _jv_naviBackgroundLayer(UIViewController& c, UIViewController& asking);
    static UIColorPtr _jv_naviSeparatorColor(UIViewController& c, UIViewController& asking);
    static unsigned _jv_naviPopGestureType(UIViewController& c, UIViewController& asking);
    static bool _jv_naviHitThrough(UIViewController& c, UIViewController& asking);
};
