/*
 * Builds the view tree and keeps it in step with a parallel tree of layers, which hold the
 * geometry and most of the appearance. Changes to a layer come back through ViewLayer, which tells
 * the view to lay out or draw again. Insertion and removal update the subview list, the layer
 * order and the raw superview link together, with the move callbacks placed around those updates.
 * Window lookup, inherited tint, hit testing and coordinate conversion all walk the superview
 * links, so the order in which links are cut matters to them.
 */
#include "platform/uikit/view/UIView.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/LayoutEngine.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/constraints/UILayoutGuide.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UIView);

namespace {

// The tint in force when a view last drew its content.
const char kDrawnTintKey = 0;

} // namespace

// The view's own layer: tells the view about geometry changes and draws
// the view's content.
class UIView::ViewLayer : public CALayer {
public:
    explicit ViewLayer(UIView* view) : m_view(view) { setAnimatesWithViews(true); }
    // The layer is shared and can outlive its view; with the pointer cleared, later changes and
    // drawing do nothing.
    void detach() { m_view = nullptr; }

    void layerDidChange(std::string_view keyPath) override
    {
        if (!m_view)
            return;
        if (keyPath == "bounds") {
            // The last size is kept because a bounds change may move only the origin, as scrolling
            // does, which is no resize. It is updated before the view is told, so a size change
            // made inside that call compares against the new value.
            CGSize old = m_lastSize;
            m_lastSize = bounds().size;
            if (old != m_lastSize)
                m_view->boundsSizeChanged(old);
            m_view->frameChangedForLayout();
        } else if (keyPath == "position" || keyPath == "transform") {
            m_view->frameChangedForLayout();
        } else if (keyPath == "anchorPoint") {
            // Constraints see the frame the anchor places.
            m_view->layoutInputChanged();
        }
    }

protected:
    void drawContent(CGContext& context, const State& presented) override
    {
        (void)presented;
        if (!m_view)
            return;
        // Records the tint this drawing uses, so that insertSubviewAtIndex can tell later whether
        // the content is stale.
        m_view->setAttached(&kDrawnTintKey, m_view->tintColor());
        m_view->drawLayerInContext(*this, context);
    }

private:
    UIView* m_view;
    CGSize m_lastSize;
};

namespace {

UIView::AccessibilityIdentifierHook& identifierHook()
{
    static auto* hook = new UIView::AccessibilityIdentifierHook();
    return *hook;
}

UIView::DidAddSubviewHook& didAddSubviewHook()
{
    static auto* hook = new UIView::DidAddSubviewHook();
    return *hook;
}

// Set while the identifier hook runs, so that identifiers read inside the hook do not call it
// again.
thread_local bool t_inIdentifierHook = false;

} // namespace

namespace {

UIView::PointInsideExtension& pointInsideExtension()
{
    static UIView::PointInsideExtension extension;
    return extension;
}

} // namespace

UIView::UIView() : m_layer(std::make_shared<ViewLayer>(this)) { nameLayoutVariables("view"); }

UIView::UIView(const CGRect& frame) : UIView() { setFrame(frame); }

UIView::~UIView()
{
    // The layer, the subviews and the constraints may all have other owners and live on, so each
    // raw pointer back to this view is cleared here.
    static_cast<ViewLayer*>(m_layer.get())->detach();
    for (auto& child : m_subviews)
        child->m_superviewRaw = nullptr;
    for (auto& c : m_constraints) {
        c->m_installedOn = nullptr;
        c->m_active = false;
    }
}

// Geometry.

CGRect UIView::frame() const { return m_layer->frame(); }

void UIView::setFrame(const CGRect& frame)
{
    notePlacer();
    auto f = frame.standardized();
    // A layer's position is where its anchor point lies in the superview. With the anchor at (0.5,
    // 0.5), the frame (10, 20; 100, 40) gives the position (60, 40). The bounds origin is kept, so
    // setting a frame does not undo scrolling.
    m_layer->setPosition({ f.origin.x + m_layer->anchorPoint().x * f.size.width, f.origin.y + m_layer->anchorPoint().y * f.size.height });
    m_layer->setBounds(CGRect { m_layer->bounds().origin, f.size });
}

CGRect UIView::bounds() const { return m_layer->bounds(); }
void UIView::setBounds(const CGRect& b)
{
    notePlacer();
    m_layer->setBounds(b.standardized());
}
CGPoint UIView::center() const { return m_layer->position(); }
void UIView::setCenter(CGPoint c)
{
    notePlacer();
    m_layer->setPosition(c);
}
CGAffineTransform UIView::transform() const { return m_layer->affineTransform(); }
void UIView::setTransform(const CGAffineTransform& t) { m_layer->setAffineTransform(t); }

// Appearance.

bool UIView::isHidden() const { return m_layer->isHidden(); }

void UIView::setHidden(bool hidden)
{
    if (hidden == isHidden())
        return;
    m_layer->setHidden(hidden);
    // Stacks and other containers rearrange around hidden views.
    if (m_superviewRaw)
        m_superviewRaw->setNeedsLayout();
    markPlacer();
    // Hiding a view ends typing in it or anywhere below it. The cast skips first responders that
    // are not views, and a refusal to resign does not stop the hiding.
    if (hidden)
        if (auto* w = window())
            if (auto* fr = dynamic_cast<UIView*>(w->firstResponder()); fr && fr->isDescendantOfView(this))
                fr->resignFirstResponder();
}

CGFloat UIView::alpha() const { return m_layer->opacity(); }
void UIView::setAlpha(CGFloat a) { m_layer->setOpacity(float(a)); }
UIColorPtr UIView::backgroundColor() const { return m_layer->backgroundColor(); }
void UIView::setBackgroundColor(UIColorPtr c) { m_layer->setBackgroundColor(std::move(c)); }
bool UIView::clipsToBounds() const { return m_layer->masksToBounds(); }
void UIView::setClipsToBounds(bool c) { m_layer->setMasksToBounds(c); }

void UIView::setContentMode(UIViewContentMode mode)
{
    m_contentMode = mode;
    setNeedsDisplay();
}

UIColorPtr UIView::tintColor() const
{
    for (const UIView* v = this; v; v = v->m_superviewRaw)
        if (v->m_tintColor)
            return v->m_tintColor;
    return UIColor::systemBlueColor();
}

void UIView::setTintColor(UIColorPtr color)
{
    m_tintColor = std::move(color);
    // Subviews with a tint of their own are skipped together with everything below them, since
    // what they inherit has not changed.
    std::function<void(UIView*)> tell = [&](UIView* v) {
        v->tintColorDidChange();
        for (auto& c : v->m_subviews)
            if (!c->m_tintColor)
                tell(c.get());
    };
    tell(this);
}

// Hierarchy.

UIWindow* UIView::window() const
{
    for (const UIView* v = this; v; v = v->m_superviewRaw)
        if (auto* w = v->asWindow())
            return w;
    return nullptr;
}

UIView* UIView::rootView()
{
    UIView* v = this;
    while (v->m_superviewRaw)
        v = v->m_superviewRaw;
    return v;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view)
{
    insertSubviewAtIndex(view, m_subviews.size());
    // The hook runs only when the view really ended up here, as the insertion ignores null, the
    // view itself and its ancestors. Calling insertSubviewAtIndex directly does not run the hook.
    if (view && view->m_superviewRaw == this && didAddSubviewHook())
        didAddSubviewHook()(*this, view);
}

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index)
{
    // The last test is true when the view is an ancestor of this one; inserting it would close the
    // tree into a cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    // The argument may refer to an element of a subview list, which the erasing below removes or
    // shifts, so an own reference is held for the rest of the method.
    auto keep = view;
    UIWindow* oldWindow = view->window();
    UIWindow* newWindow = window();
    if (view->m_superviewRaw == this) {
        // Reordering among siblings keeps the view in place otherwise.
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        std::size_t old = std::size_t(it - m_subviews.begin());
        m_subviews.erase(it);
        // The index counts positions before the removal. Moving A in [A, B, C] to index 2 leaves
        // [B, C], so the index becomes 1 and the result is [B, A, C], with A still just before C.
        if (index > old)
            --index;
    } else {
        view->willMoveToSuperview(this);
        if (oldWindow != newWindow)
            view->willMoveToWindow(newWindow);
        if (view->m_superviewRaw)
            view->removeFromSuperview();
    }
    index = std::min(index, m_subviews.size());
    // The layer is placed relative to the next subview's layer and not by number, because the
    // layer may also hold sublayers that belong to no subview, and then the two indexes differ.
    const CALayer* above = index < m_subviews.size() ? m_subviews[index]->m_layer.get() : nullptr;
    m_subviews.insert(m_subviews.begin() + std::ptrdiff_t(index), keep);
    if (above)
        m_layer->insertSublayerBelow(keep->m_layer, above);
    else
        m_layer->addSublayer(keep->m_layer);
    // Only a view that is new here still has another superview link at this point; a reordered
    // sibling skips the callbacks and the tint check.
    if (keep->m_superviewRaw != this) {
        keep->setSuperviewInternal(this);
        // Its own tree is part of this one now.
        keep->m_engine.reset();
        keep->didMoveToSuperview();
        didAddSubview(keep.get());
        if (oldWindow != newWindow)
            keep->notifyMoveToWindow(oldWindow, newWindow);
        // The tint it inherits may be another now; content drawn with the
        // old one is kept until told. A view back under the same tint (a
        // cell out of the reuse pool) keeps what it drew.
        if (!keep->m_tintColor) {
            const UIColorPtr inherited = tintColor();
            std::function<void(UIView*)> redisplay = [&](UIView* v) {
                auto drawn = v->attached<UIColorPtr>(&kDrawnTintKey);
                // A view with no recorded tint has not drawn yet and is marked too. Colours are
                // compared by value, so an equal colour in another object causes no redraw.
                if (!drawn || !*drawn || !(*drawn)->isEqual(*inherited))
                    v->setNeedsDisplay();
                for (auto& c : v->m_subviews)
                    if (!c->m_tintColor)
                        redisplay(c.get());
            };
            redisplay(keep.get());
        }
    }
    keep->setNeedsLayout();
    setNeedsLayout();
}

void UIView::insertSubview_belowSubview(const std::shared_ptr<UIView>& view, const UIView* sibling)
{
    // In [A, B, C], below B means index 1. When the sibling is not a subview here, the view goes
    // to the back.
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& v) { return v.get() == sibling; });
    insertSubviewAtIndex(view, it == m_subviews.end() ? 0 : std::size_t(it - m_subviews.begin()));
}

void UIView::insertSubview_aboveSubview(const std::shared_ptr<UIView>& view, const UIView* sibling)
{
    // In [A, B, C], above B means index 2. When the sibling is not a subview here, the view goes
    // to the front.
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& v) { return v.get() == sibling; });
    insertSubviewAtIndex(view, it == m_subviews.end() ? m_subviews.size() : std::size_t(it - m_subviews.begin()) + 1);
}

void UIView::removeFromSuperview()
{
    UIView* parent = m_superviewRaw;
    if (!parent)
        return;
    // The superview's list may hold the last reference to this view; without this one, the erase
    // below could destroy it in the middle of the method.
    auto keep = sharedFromThis<UIView>();
    UIWindow* oldWindow = window();
    // This has to come before the link is cut: resignFirstResponder finds the window through the
    // superviews, and a detached view would report success while the window still pointed at it.
    if (oldWindow)
        if (auto* fr = dynamic_cast<UIView*>(oldWindow->firstResponder()); fr && fr->isDescendantOfView(this))
            fr->resignFirstResponder();
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    if (oldWindow)
        willMoveToWindow(nullptr);
    detachConstraintsOutside(this);
    auto& list = parent->m_subviews;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    m_layer->removeFromSuperlayer();
    // From here window() no longer finds the old window, so the callbacks that follow see a
    // detached view; that is why the old window was saved above.
    setSuperviewInternal(nullptr);
    didMoveToSuperview();
    if (oldWindow)
        notifyMoveToWindow(oldWindow, nullptr);
    parent->setNeedsLayout();
    setNeedsLayout();
}

void UIView::setSuperviewInternal(UIView* superview) { m_superviewRaw = superview; }

std::shared_ptr<UIView> UIView::superview() const
{
    if (!m_superviewRaw)
        return nullptr;
    // The parent's weak reference is locked, because a parent under construction or without a
    // shared owner has none to give, and the result is then null.
    return std::static_pointer_cast<UIView>(m_superviewRaw->weak_from_this().lock());
}

void UIView::notifyMoveToWindow(UIWindow* oldWindow, UIWindow* newWindow)
{
    (void)oldWindow;
    didMoveToWindow();
    // Works on a copy of the list, since the callbacks may add or remove subviews. The caller has
    // already sent willMoveToWindow to the top view; each child gets it here, just before its own
    // didMoveToWindow.
    for (auto& child : std::vector(m_subviews)) {
        child->willMoveToWindow(newWindow);
        child->notifyMoveToWindow(oldWindow, newWindow);
    }
}

void UIView::bringSubviewToFront(const UIView* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.push_back(keep);
    // Relies on addSublayer moving a layer that is already a child to the front.
    m_layer->addSublayer(keep->m_layer);
}

void UIView::sendSubviewToBack(const UIView* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.insert(m_subviews.begin(), keep);
    // Index 0 puts the layer beneath sublayers that belong to no subview as well.
    m_layer->insertSublayerAtIndex(keep->m_layer, 0);
}

void UIView::exchangeSubviewAtIndex(std::size_t a, std::size_t b)
{
    if (a >= m_subviews.size() || b >= m_subviews.size() || a == b)
        return;
    // Each layer is then added again in list order, so the last subview ends up in front and
    // layers without a subview end up beneath them all.
    std::swap(m_subviews[a], m_subviews[b]);
    // Rebuild the layer order of the subviews while keeping free layers.
    for (auto& v : m_subviews)
        m_layer->addSublayer(v->m_layer);
}

bool UIView::isDescendantOfView(const UIView* view) const
{
    // The walk starts at the view itself, so a view counts as its own descendant.
    for (const UIView* v = this; v; v = v->m_superviewRaw)
        if (v == view)
            return true;
    return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag)
{
    // Tags start at 0, so searching for 0 finds this view itself unless it was given another tag.
    if (m_tag == tag)
        return sharedFromThis<UIView>();
    for (auto& c : m_subviews)
        if (auto found = c->viewWithTag(tag))
            return found;
    return nullptr;
}

std::shared_ptr<UIView> UIView::viewWithAccessibilityIdentifier(std::string_view identifier)
{
    // Views without an identifier hold an empty one, so an empty search is kept from matching
    // them. The member is read directly, which leaves the identifier hook out of the search.
    if (!identifier.empty() && m_accessibilityIdentifier == identifier)
        return sharedFromThis<UIView>();
    for (auto& c : m_subviews)
        if (auto found = c->viewWithAccessibilityIdentifier(identifier))
            return found;
    return nullptr;
}

// Drawing.

void UIView::setNeedsDisplay() { m_layer->setNeedsDisplay(); }

void UIView::drawLayerInContext(CALayer& layer, CGContext& context)
{
    (void)layer;
    // Makes the context current, so that drawRect can draw without being handed one. It is given
    // the whole bounds.
    UIGraphicsPushContext(&context);
    drawRect(bounds());
    UIGraphicsPopContext();
}

// Hit testing.

void UIView::setPointInsideExtension(PointInsideExtension extension) { pointInsideExtension() = std::move(extension); }

void UIView::setAccessibilityIdentifierHook(AccessibilityIdentifierHook hook) { identifierHook() = std::move(hook); }

void UIView::setDidAddSubviewHook(DidAddSubviewHook hook) { didAddSubviewHook() = std::move(hook); }

const std::string& UIView::accessibilityIdentifier() const
{
    if (identifierHook() && !t_inIdentifierHook) {
        t_inIdentifierHook = true;
        // The hook gets a reference to the stored string, so its answer is collected first and
        // stored after it returns. A later read passes that stored answer in again, so the hook
        // must accept its own results.
        std::string answered = identifierHook()(const_cast<UIView&>(*this), m_accessibilityIdentifier);
        t_inIdentifierHook = false;
        m_accessibilityIdentifier = std::move(answered);
    }
    return m_accessibilityIdentifier;
}

bool UIView::pointInside(CGPoint point, const UIEvent* event) const
{
    (void)event;
    if (bounds().contains(point))
        return true;
    const auto& extension = pointInsideExtension();
    return extension && extension(*this, point);
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, const UIEvent* event)
{
    if (isHidden() || !m_userInteraction || alpha() < 0.01)
        return nullptr;
    // A point outside this view ends the search here, so subviews that stick out of it get no
    // touches there unless pointInside is widened.
    if (!pointInside(point, event))
        return nullptr;
    // Goes from the last subview to the first, so the one drawn in front gets the first chance; if
    // none takes the point, the view itself is hit.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        auto child = *it;
        if (auto hit = child->hitTest(child->convertPoint_fromView(point, this), event))
            return hit;
    }
    return sharedFromThis<UIView>();
}

namespace {

// From a view's bounds coordinates to its superview's, and back.
CGPoint toSuper(const CALayer& l, CGPoint p)
{
    const auto& b = l.bounds();
    // The point is taken relative to the anchor, transformed, then moved to the layer's position.
    // For bounds (0, 50; 100, 200), a centred anchor, the position (50, 100) and no transform,
    // (10, 60) becomes (-40, -90) and then (10, 10).
    CGPoint local { p.x - b.origin.x - l.anchorPoint().x * b.size.width, p.y - b.origin.y - l.anchorPoint().y * b.size.height };
    return l.affineTransform().apply(local) + l.position();
}

CGPoint fromSuper(const CALayer& l, CGPoint p)
{
    const auto& b = l.bounds();
    // Undoes toSuper step by step in the opposite order.
    CGPoint local = l.affineTransform().inverted().apply(p - l.position());
    return { local.x + b.origin.x + l.anchorPoint().x * b.size.width, local.y + b.origin.y + l.anchorPoint().y * b.size.height };
}

CGPoint toRoot(const UIView* v, CGPoint p)
{
    // Stops at the root without applying the root's own position or transform, so the result is in
    // the root's bounds coordinates.
    for (; v && v->superviewPointer(); v = v->superviewPointer())
        p = toSuper(*v->layer(), p);
    return p;
}

CGPoint fromRoot(const UIView* v, CGPoint p)
{
    // The conversion has to run from the root downwards, while the links lead only upwards, so the
    // path is collected first and walked in reverse.
    std::vector<const UIView*> chain;
    for (; v && v->superviewPointer(); v = v->superviewPointer())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = fromSuper(*(*it)->layer(), p);
    return p;
}

} // namespace

CGPoint UIView::convertPoint_toView(CGPoint point, const UIView* view) const
{
    // Goes through the root's coordinates, which assumes both views are in the same tree; a null
    // view means the root itself.
    CGPoint inRoot = toRoot(this, point);
    return view ? fromRoot(view, inRoot) : inRoot;
}

CGPoint UIView::convertPoint_fromView(CGPoint point, const UIView* view) const
{
    if (view && view->m_superviewRaw == this) {
        // The common case in hit testing: one step.
        return toSuper(*view->m_layer, point);
    }
    // The null check matters for a root, whose missing superview would otherwise match a null
    // argument.
    if (m_superviewRaw == view && view)
        return fromSuper(*m_layer, point);
    CGPoint inRoot = view ? toRoot(view, point) : point;
    return fromRoot(this, inRoot);
}

CGRect UIView::convertRect_toView(const CGRect& rect, const UIView* view) const
{
    auto r = rect.standardized();
    // All four corners are converted because a rotation can tilt the rectangle; the result is the
    // upright box around them. A 100 by 40 rectangle turned by 90 degrees comes back as 40 by 100.
    CGPoint a = convertPoint_toView(r.origin, view), b = convertPoint_toView({ r.maxX(), r.minY() }, view),
            c = convertPoint_toView({ r.minX(), r.maxY() }, view), d = convertPoint_toView({ r.maxX(), r.maxY() }, view);
    double x0 = std::min({ a.x, b.x, c.x, d.x }), x1 = std::max({ a.x, b.x, c.x, d.x });
    double y0 = std::min({ a.y, b.y, c.y, d.y }), y1 = std::max({ a.y, b.y, c.y, d.y });
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

CGRect UIView::convertRect_fromView(const CGRect& rect, const UIView* view) const
{
    auto r = rect.standardized();
    // Takes the box around the four converted corners, as convertRect_toView does.
    CGPoint a = convertPoint_fromView(r.origin, view), b = convertPoint_fromView({ r.maxX(), r.minY() }, view),
            c = convertPoint_fromView({ r.minX(), r.maxY() }, view), d = convertPoint_fromView({ r.maxX(), r.maxY() }, view);
    double x0 = std::min({ a.x, b.x, c.x, d.x }), x1 = std::max({ a.x, b.x, c.x, d.x });
    double y0 = std::min({ a.y, b.y, c.y, d.y }), y1 = std::max({ a.y, b.y, c.y, d.y });
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

// Gestures and responders.

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time, so it leaves its old view first. Adding it again
    // to the same view does not list it twice.
    if (auto* old = recognizer->view(); old && old != this)
        old->removeGestureRecognizer(recognizer.get());
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) == m_gestureRecognizers.end())
        m_gestureRecognizers.push_back(recognizer);
    recognizer->attachToView(this);
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer)
{
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), [&](auto& g) { return g.get() == recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    (*it)->attachToView(nullptr);
    // Erased after it has been detached, as this may drop the last reference to the recognizer.
    m_gestureRecognizers.erase(it);
}

UIResponder* UIView::nextResponder() const
{
    // A managing controller comes before the superview in the chain; once it is gone, the weak
    // reference is empty and the chain goes straight on to the superview.
    if (auto c = m_controller.lock())
        return c.get();
    return m_superviewRaw;
}

std::string UIView::layoutItemName() const
{
    std::string name = className();
    if (!m_accessibilityIdentifier.empty())
        name += "#" + m_accessibilityIdentifier;
    // The address tells apart views of the same class that share an identifier or have none.
    char buf[32];
    std::snprintf(buf, sizeof buf, "@%p", static_cast<const void*>(this));
    return name + buf;
}

std::string UIView::description() const
{
    CGRect f = frame();
    char buf[160];
    std::snprintf(buf, sizeof buf, "<%s frame=(%g %g; %g %g)%s>", className(), f.origin.x, f.origin.y, f.size.width,
        f.size.height, isHidden() ? " hidden" : "");
    return buf;
}
