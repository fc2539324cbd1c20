#pragma once
// UIView: a rectangle in the view tree that draws itself, lays out its
// subviews (by frames or by constraints), and receives touches.
//
// Views are owned by std::shared_ptr: a superview owns its subviews, a
// view's superview link is weak. Geometry lives in the view's layer
// (frame, bounds, center, transform); appearance too (background, alpha,
// hidden, clipping, corner radius through layer()).
//
//   auto card = std::make_shared<UIView>(CGRectMake(0, 0, 100, 40));
//   card->setBackgroundColor(UIColor::whiteColor());
//   root->addSubview(card);
//   card->mas_makeConstraints([&](ConstraintMaker& make) {
//       make.left().right().equalTo(root).inset(24);
//       make.top().equalTo(title->mas_bottom()).offset(24);
//       make.height().equalTo(48);
//   });
//   root->layoutIfNeeded();
//
// Layout runs as a pass from the tree's root: the constraint engine places
// constraint-driven views (translatesAutoresizingMask-
// IntoConstraints false), then layoutSubviews runs top-down on every view
// marked with setNeedsLayout (and every view whose size changed). The pass
// descends only into subtrees holding a marked view, and the engine syncs
// only after a change in the tree; a pass over an untouched tree does
// nothing. A pass also runs on the main queue after setNeedsLayout.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/constraints/LayoutItem.h"
#include "platform/uikit/constraints/NSLayoutAttribute.h"
#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIResponder.h"

class CGContext;
class ConstraintMaker;
class LayoutEngine;
class NSLayoutConstraint;
class UIGestureRecognizer;
class UILayoutGuide;
class UIWindow;

enum class UIViewContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
    TopLeft, TopRight, BottomLeft, BottomRight,
};

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1,
    UIViewAutoresizingFlexibleWidth = 2,
    UIViewAutoresizingFlexibleRightMargin = 4,
    UIViewAutoresizingFlexibleTopMargin = 8,
    UIViewAutoresizingFlexibleHeight = 16,
    UIViewAutoresizingFlexibleBottomMargin = 32,
};

// Animation options as the platform numbers them.
enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionLayoutSubviews = 1 << 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionRepeat = 1 << 3,
    UIViewAnimationOptionAutoreverse = 1 << 4,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
};

class UIView : public UIResponder, public LayoutItem, public CALayerDelegate {
    JV_CLASS(UIView, UIResponder)
public:
    UIView();
    explicit UIView(const CGRect& frame);
    ~UIView() override;

    // Creates a view of type T (any view class) with a frame.
    template<class T = UIView, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // Geometry.
    CGRect frame() const;
    void setFrame(const CGRect& frame);
    CGRect bounds() const;
    void setBounds(const CGRect& bounds);
    CGPoint center() const;
    void setCenter(CGPoint center);
    CGAffineTransform transform() const;
    void setTransform(const CGAffineTransform& transform);

    // Appearance.
    bool isHidden() const;
    virtual void setHidden(bool hidden);
    CGFloat alpha() const;
    virtual void setAlpha(CGFloat alpha);
    UIColorPtr backgroundColor() const;
    virtual void setBackgroundColor(UIColorPtr color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool v) { m_opaque = v; }
    UIViewContentMode contentMode() const { return m_contentMode; }
    void setContentMode(UIViewContentMode mode);
    // The own tint colour, else the superview's, else the system blue.
    UIColorPtr tintColor() const;
    void setTintColor(UIColorPtr color);
    virtual void tintColorDidChange() { setNeedsDisplay(); }
    std::shared_ptr<CALayer> layer() const { return m_layer; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool v) { m_userInteraction = v; }
    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool v) { m_multipleTouch = v; }
    // With an identifier hook set (UI-test identifiers), the identifier is
    // first passed through it and what it answers is kept on the view: so
    // reading an identifier fixes it. Without one, the identifier as set.
    const std::string& accessibilityIdentifier() const;
    void setAccessibilityIdentifier(std::string id) { m_accessibilityIdentifier = std::move(id); }
    const std::string& accessibilityValue() const { return m_accessibilityValue; }
    void setAccessibilityValue(std::string value) { m_accessibilityValue = std::move(value); }
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { m_accessibilityLabel = std::move(label); }

    // Hierarchy.
    // Null while the superview is still being constructed (subviews made in
    // a constructor) or has no owner.
    std::shared_ptr<UIView> superview() const;
    // The same without taking ownership, valid while the tree stands.
    UIView* superviewPointer() const { return m_superviewRaw; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return m_subviews; }
    UIWindow* window() const;
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
    void insertSubview_belowSubview(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void insertSubview_aboveSubview(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const UIView* view);
    void sendSubviewToBack(const UIView* view);
    void exchangeSubviewAtIndex(std::size_t a, std::size_t b);
    bool isDescendantOfView(const UIView* view) const;
    std::shared_ptr<UIView> viewWithTag(int tag);
    // The first view in this subtree (depth first, this view first) with the identifier.
    std::shared_ptr<UIView> viewWithAccessibilityIdentifier(std::string_view identifier);
    // The top of this view's tree.
    UIView* rootView();

    virtual void willMoveToSuperview(UIView* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* subview) { (void)subview; }
    virtual void willRemoveSubview(UIView* subview) { (void)subview; }

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Runs a layout pass over this view's tree now when anything needs it.
    void layoutIfNeeded();
    // Views the layout passes of this process have looked at, for tests
    // and benchmarks that check a pass stays within the changed subtrees.
    static std::uint64_t layoutVisitCount();
    // The screen's bounds or safe area changed: every tree syncs its
    // constraints at its next pass (windows' safe areas follow the screen).
    static void screenGeometryChanged();
    virtual void layoutSubviews() {}
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    virtual CGSize intrinsicContentSize() const { return { UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric }; }
    void invalidateIntrinsicContentSize();
    // Content, size and hidden changes of this view also bring back the
    // layout of `ancestor`. Noted by itself whenever an ancestor's
    // layoutSubviews sets this frame; a container tells it for views it
    // may skip until they have content (a cell's picture).
    void setPlacedByLayoutOf(UIView* ancestor) { m_placer = ancestor; }
    // The smallest (or largest) size the constraints allow, as the platform's
    // systemLayoutSizeFittingSize with the compressed or expanded target.
    CGSize systemLayoutSizeFittingSize(CGSize target);

    bool translatesAutoresizingMaskIntoConstraints() const { return m_translatesMask; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool v);
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool v) { m_autoresizesSubviews = v; }
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(UILayoutPriority priority, UILayoutConstraintAxis axis);

    // Constraints installed on this view (their items' nearest common ancestor).
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return m_constraints; }
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    // Constraints of this tree that the last pass had to leave out.
    std::vector<std::shared_ptr<NSLayoutConstraint>> unsatisfiableConstraints();

    const std::vector<std::shared_ptr<UILayoutGuide>>& layoutGuides() const { return m_layoutGuides; }
    void addLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide);
    void removeLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide);
    std::shared_ptr<UILayoutGuide> safeAreaLayoutGuide();
    // The part of this view that the window's safe area insets cover.
    virtual UIEdgeInsets safeAreaInsets() const;
    virtual void safeAreaInsetsDidChange() {}

    // The maker API over constraints (see ConstraintMaker.h).
    std::vector<std::shared_ptr<NSLayoutConstraint>> mas_makeConstraints(const std::function<void(ConstraintMaker&)>& block);
    std::vector<std::shared_ptr<NSLayoutConstraint>> mas_updateConstraints(const std::function<void(ConstraintMaker&)>& block);
    std::vector<std::shared_ptr<NSLayoutConstraint>> mas_remakeConstraints(const std::function<void(ConstraintMaker&)>& block);

    // Drawing.
    virtual void drawRect(const CGRect& rect) { (void)rect; }
    void setNeedsDisplay();
    void drawLayerInContext(CALayer& layer, CGContext& context) override;

    // Hit testing and coordinates.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event);
    virtual bool pointInside(CGPoint point, const UIEvent* event) const;
    CGPoint convertPoint_toView(CGPoint point, const UIView* view) const;
    CGPoint convertPoint_fromView(CGPoint point, const UIView* view) const;
    CGRect convertRect_toView(const CGRect& rect, const UIView* view) const;
    CGRect convertRect_fromView(const CGRect& rect, const UIView* view) const;
    // A process-wide extension of pointInside for every view (enlarged
    // touch areas): asked only when the plain test says outside.
    using PointInsideExtension = std::function<bool(const UIView& view, CGPoint point)>;
    static void setPointInsideExtension(PointInsideExtension extension);
    // Process-wide hooks of the UI-test identifiers (main thread only; none
    // by default): the identifier of a view as it is read (given what is
    // set; a read of any view's identifier inside the hook gets it as set),
    // and a subview just added to a view.
    using AccessibilityIdentifierHook = std::function<std::string(UIView& view, const std::string& identifier)>;
    static void setAccessibilityIdentifierHook(AccessibilityIdentifierHook hook);
    using DidAddSubviewHook = std::function<void(UIView& superview, const std::shared_ptr<UIView>& subview)>;
    static void setDidAddSubviewHook(DidAddSubviewHook hook);

    // Gestures.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // Whether a touch on this view keeps `recognizer` of an ancestor out
    // (controls keep their ancestors' taps out, so buttons still work).
    virtual bool excludesAncestorGesture(const UIGestureRecognizer& recognizer) const
    {
        (void)recognizer;
        return false;
    }

    // Responder chain: a view controller managing this view sets itself
    // here so the chain passes through it.
    UIResponder* nextResponder() const override;
    void setViewControllerResponder(std::weak_ptr<UIResponder> controller) { m_controller = std::move(controller); }
    std::shared_ptr<UIResponder> viewControllerResponder() const { return m_controller.lock(); }

    // Text the view shows, for dumps and tests (labels, buttons, fields).
    virtual std::string visibleText() const { return {}; }
    std::string description() const override;

    // Animation.
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    static void animateWithDuration_animations(double duration, const Animations& animations);
    static void animateWithDuration_animations_completion(double duration, const Animations& animations, Completion completion);
    static void animateWithDuration_delay_options_animations_completion(double duration, double delay, unsigned options,
        const Animations& animations, Completion completion);
    static void animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        double duration, double delay, double dampingRatio, double velocity, unsigned options, const Animations& animations,
        Completion completion);
    static void animateKeyframesWithDuration(double duration, double delay, unsigned options, const Animations& animations,
        Completion completion);
    // Inside a key-frame block: a part of the whole duration (fractions 0...1).
    static void addKeyframeWithRelativeStartTime(double start, double duration, const Animations& animations);
    static void performWithoutAnimation(const Animations& changes);
    // Off: every animation block makes its changes at once and completes
    // on the next turn of the run loop, as with no duration.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // LayoutItem.
    UIView* layoutOwnerView() const override { return const_cast<UIView*>(this); }
    std::shared_ptr<LayoutItem> layoutItemPtr() override { return sharedFromThis<UIView>(); }
    std::string layoutItemName() const override;

protected:
    UIWindow* responderWindow() const override { return window(); }
    // Views that are windows answer themselves.
    virtual UIWindow* asWindow() const { return nullptr; }
    // Drives one layout pass from this root; true when anything moved.
    bool layoutPass();

private:
    friend class LayoutEngine;
    friend class NSLayoutConstraint;
    friend class ConstraintMaker;
    class ViewLayer;

    void setSuperviewInternal(UIView* superview);
    void notifyMoveToWindow(UIWindow* oldWindow, UIWindow* newWindow);
    void boundsSizeChanged(CGSize oldSize);
    void frameChangedForLayout();
    // Remembers the ancestor whose layoutSubviews is placing this view.
    void notePlacer();
    // Brings back the layout of the ancestor that placed this view, when
    // it is not the superview (a cell places its content view's labels).
    void markPlacer();
    void layoutInputChanged();
    void scheduleLayout(UIView* root);
    void detachConstraintsOutside(UIView* subtreeRoot);
    void installConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void uninstallConstraint(const NSLayoutConstraint* constraint);
    bool layoutDirtyViews();
    void collectConstraints(std::vector<std::shared_ptr<NSLayoutConstraint>>& out);
    std::vector<std::shared_ptr<NSLayoutConstraint>> installMaker(ConstraintMaker& maker, bool update);

    std::shared_ptr<CALayer> m_layer;
    UIView* m_superviewRaw { nullptr };
    // Whose layoutSubviews set this frame last; only trusted while it is
    // still an ancestor, so it may outlive the view it names.
    UIView* m_placer { nullptr };
    static inline UIView* s_placing = nullptr;
    std::vector<std::shared_ptr<UIView>> m_subviews;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_constraints;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_makerConstraints;
    std::vector<std::shared_ptr<UILayoutGuide>> m_layoutGuides;
    std::shared_ptr<UILayoutGuide> m_safeAreaGuide;
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_gestureRecognizers;
    std::unique_ptr<LayoutEngine> m_engine;
    std::weak_ptr<UIResponder> m_controller;
    UIColorPtr m_tintColor;
    mutable std::string m_accessibilityIdentifier;
    std::string m_accessibilityLabel;
    std::string m_accessibilityValue;
    UIViewContentMode m_contentMode { UIViewContentMode::ScaleToFill };
    unsigned m_autoresizingMask { UIViewAutoresizingNone };
    UILayoutPriority m_hugging[2] { UILayoutPriorityDefaultLow, UILayoutPriorityDefaultLow };
    UILayoutPriority m_compression[2] { UILayoutPriorityDefaultHigh, UILayoutPriorityDefaultHigh };
    int m_tag { 0 };
    bool m_userInteraction { true };
    bool m_multipleTouch { false };
    bool m_opaque { true };
    bool m_translatesMask { true };
    bool m_autoresizesSubviews { true };
    bool m_needsLayout { true };
    // This view or one below it needs layoutSubviews.
    bool m_subtreeNeedsLayout { true };
    bool m_applyingLayout { false };
    // On a root: bumped by every change in the tree that can move the
    // engine's solution, and the count (with the screen's) last synced at.
    std::uint64_t m_layoutRevision { 1 };
    std::uint64_t m_syncedRevision { 0 };
};
