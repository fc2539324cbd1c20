#pragma once
// JVNavigationBarAppearance: what a bar looks like when no screen of the
// stack declared otherwise. One shared appearance serves the whole app; a
// navigation controller may be given its own (setJv_naviApperance), which
// then answers for every screen of that stack.
//
//   auto own = std::make_shared<JVNavigationBarAppearance>();
//   own->setNaviBarBackgroundColor(UIColor::blackColor());
//   setJv_naviApperance(*navigationController, own);
//
// Setters only store: a change shows on the bar's next refresh.
//
// Thread-safety: shareAppearance() may be called from any thread; reading
// and changing the values is main-thread only.

#include <memory>

#include "modulekit/navigation/JVNavigationBarItemAppearance.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class CALayer;
class UINavigationController;

class JVNavigationBarAppearance : public NSObject {
    JV_CLASS(JVNavigationBarAppearance, NSObject)
public:
    JVNavigationBarAppearance();

    static std::shared_ptr<JVNavigationBarAppearance> shareAppearance();
    static std::shared_ptr<JVNavigationBarAppearance> appearance() { return shareAppearance(); }

    // Made on first read while empty; setting null makes the next read
    // build a fresh default.
    JVNavigationBarItemAppearancePtr naviBarBackItem() const;
    void setNaviBarBackItem(JVNavigationBarItemAppearancePtr a) { m_backItem = std::move(a); }
    JVNavigationBarItemAppearancePtr naviBarLeftItem() const;
    void setNaviBarLeftItem(JVNavigationBarItemAppearancePtr a) { m_leftItem = std::move(a); }
    JVNavigationBarItemAppearancePtr naviBarCenterItem() const;
    void setNaviBarCenterItem(JVNavigationBarItemAppearancePtr a) { m_centerItem = std::move(a); }
    JVNavigationBarItemAppearancePtr naviBarRightItem() const;
    void setNaviBarRightItem(JVNavigationBarItemAppearancePtr a) { m_rightItem = std::move(a); }

    // Negative values are ignored by the bar.
    CGFloat leftEdgeForFirstLeftItem() const { return m_leftEdgeForFirstLeftItem; }
    void setLeftEdgeForFirstLeftItem(CGFloat v) { m_leftEdgeForFirstLeftItem = v; }
    CGFloat rightEdgeForLastRightItem() const { return m_rightEdgeForLastRightItem; }
    void setRightEdgeForLastRightItem(CGFloat v) { m_rightEdgeForLastRightItem = v; }

    bool naviBarHidden() const { return m_hidden; }
    void setNaviBarHidden(bool v) { m_hidden = v; }
    CGFloat naviBarAlpha() const { return m_alpha; }
    void setNaviBarAlpha(CGFloat v) { m_alpha = v; }
    bool naviBarUseAlphaInsteadHidden() const { return m_useAlphaInsteadHidden; }
    void setNaviBarUseAlphaInsteadHidden(bool v) { m_useAlphaInsteadHidden = v; }
    CGFloat naviBarBlurAlpha() const { return m_blurAlpha; }
    void setNaviBarBlurAlpha(CGFloat v) { m_blurAlpha = v; }
    CGFloat naviBarBackgroundAlpha() const { return m_backgroundAlpha; }
    void setNaviBarBackgroundAlpha(CGFloat v) { m_backgroundAlpha = v; }
    CGFloat naviBarSeparatorAlpha() const { return m_separatorAlpha; }
    void setNaviBarSeparatorAlpha(CGFloat v) { m_separatorAlpha = v; }
    CGAffineTransform naviBarTransform() const { return m_transform; }
    void setNaviBarTransform(CGAffineTransform t) { m_transform = t; }
    UIColorPtr naviBarBackgroundColor() const { return m_backgroundColor; }
    void setNaviBarBackgroundColor(UIColorPtr c) { m_backgroundColor = std::move(c); }
    UIImagePtr naviBarBackgroundImage() const { return m_backgroundImage; }
    void setNaviBarBackgroundImage(UIImagePtr i) { m_backgroundImage = std::move(i); }
    std::shared_ptr<CALayer> naviBarBackgroundLayer() const { return m_backgroundLayer; }
    void setNaviBarBackgroundLayer(std::shared_ptr<CALayer> l) { m_backgroundLayer = std::move(l); }
    UIColorPtr naviBarSeparatorColor() const { return m_separatorColor; }
    void setNaviBarSeparatorColor(UIColorPtr c) { m_separatorColor = std::move(c); }
    // 0 none, 1 the edge swipe, 2 a swipe anywhere (kit navigation controller only).
    unsigned naviBarPopGestureType() const { return m_popGestureType; }
    void setNaviBarPopGestureType(unsigned v) { m_popGestureType = v; }
    bool naviBarHitThrough() const { return m_hitThrough; }
    void setNaviBarHitThrough(bool v) { m_hitThrough = v; }

    UIStatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(UIStatusBarStyle v) { m_statusBarStyle = v; }
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool v) { m_statusBarHidden = v; }
    UIStatusBarAnimation statusBarAnimation() const { return m_statusBarAnimation; }
    void setStatusBarAnimation(UIStatusBarAnimation v) { m_statusBarAnimation = v; }

private:
    mutable JVNavigationBarItemAppearancePtr m_backItem;
    mutable JVNavigationBarItemAppearancePtr m_leftItem;
    mutable JVNavigationBarItemAppearancePtr m_centerItem;
    mutable JVNavigationBarItemAppearancePtr m_rightItem;
    CGFloat m_leftEdgeForFirstLeftItem { 16 };
    CGFloat m_rightEdgeForLastRightItem { 16 };
    bool m_hidden { false };
    CGFloat m_alpha { 1 };
    bool m_useAlphaInsteadHidden { true };
    CGFloat m_blurAlpha { 0 };
    CGFloat m_backgroundAlpha { 1 };
    CGFloat m_separatorAlpha { 1 };
    CGAffineTransform m_transform;
    UIColorPtr m_backgroundColor;
    UIImagePtr m_backgroundImage;
    std::shared_ptr<CALayer> m_backgroundLayer;
    UIColorPtr m_separatorColor;
    unsigned m_popGestureType { 1 };
    bool m_hitThrough { false };
    UIStatusBarStyle m_statusBarStyle { UIStatusBarStyle::Default };
    bool m_statusBarHidden { false };
    UIStatusBarAnimation m_statusBarAnimation { UIStatusBarAnimation::None };
};

using JVNavigationBarAppearancePtr = std::shared_ptr<JVNavigationBarAppearance>;

// The navigation controller's appearance: its own one when it was given
// one, else the shared appearance. The shared one comes back read-only
// (const), so a stack cannot change every other stack's look by mistake:
// give the navigation controller its own appearance first.
std::shared_ptr<const JVNavigationBarAppearance> jv_naviApperance(const UINavigationController& navigationController);
// Its own appearance, or null when it uses the shared one.
JVNavigationBarAppearancePtr jv_naviOwnApperance(const UINavigationController& navigationController);
// Stores the appearance; the shared appearance or null leaves the
// navigation controller on the shared one.
void setJv_naviApperance(UINavigationController& navigationController, JVNavigationBarAppearancePtr appearance);
