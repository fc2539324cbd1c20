/*
 * Shows an anchored menu and takes it down again. Opening computes a placement from the anchor and
 * row count, draws an outline to match, and scales the view up about the arrow's tip. Backdrop
 * touches and row choices both end in dismissOptionViewAnimated, whose closing flag lets the
 * teardown run once. The table and backdrop are made lazily because they need weak pointers to a
 * menu that is already owned by a shared pointer.
 */
#include "features/home/skin/JVPopOptionView.h"

#include <algorithm>
#include <numbers>

#include "features/home/skin/JVPopOptionTableViewCell.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVPopOptionView);

namespace {

constexpr double kPopOptionAnimation = 0.2;
// Not zero, which would make the transform impossible to invert.
constexpr CGFloat kPopOptionShrunk = 0.01;

} // namespace

// Works from its arguments alone. For an anchor at (300, 100), three rows, the default 147 by 49
// look and a 375 by 812 screen, the height is 3 * 49 + 14 = 161. The left edge 226.5 is pulled
// back to 375 - 10 - 147 = 218, so the arrow sits at 300 - 218 = 82. The bottom at 261 fits, so
// the menu opens downwards.
JVPopOptionView::Placement JVPopOptionView::placementFor(CGPoint anchor, std::size_t itemCount,
    const JVPopOptionAppearance& appearance, CGSize screen)
{
    CGFloat width = appearance.width;
    CGFloat content = appearance.cellHeight * CGFloat(itemCount) + 2 * kArrowHeight;
    // The larger of the spaces above and below the anchor caps the height. If the menu then
    // overruns the bottom, the larger space must be the one above, so flipping it keeps its top on
    // the screen. Rows beyond the cap are reached by scrolling.
    CGFloat room = std::max(anchor.y, screen.height - anchor.y);
    CGFloat height = std::min(room, content);
    Placement placement;
    placement.frame = CGRectMake(anchor.x - width / 2, anchor.y, width, height);
    if (placement.frame.origin.x < kScreenMargin)
        placement.frame.origin.x = kScreenMargin;
    if (placement.frame.origin.x > screen.width - kScreenMargin - width)
        placement.frame.origin.x = screen.width - kScreenMargin - width;
    // Near a side the tip stops following the anchor and stays 15 points in from the menu's edge.
    // Its base then starts at 15 - 7.7 = 7.3, clear of the 5-point corner.
    if (anchor.x <= kEdgeTest)
        placement.arrowPointX = kArrowEndGap;
    else if (anchor.x >= screen.width - kEdgeTest)
        placement.arrowPointX = width - kArrowEndGap;
    else
        placement.arrowPointX = anchor.x - placement.frame.origin.x;
    placement.below = placement.frame.origin.y + placement.frame.size.height > screen.height;
    if (placement.below)
        placement.frame.origin.y = anchor.y - height;
    return placement;
}

// Traces the outline clockwise from the left side, as seen unflipped. The body spans y from 7 to h
// - 7, so a strip of arrow height is kept free at both ends and the table's frame suits either
// direction.
std::shared_ptr<UIBezierPath> JVPopOptionView::outlinePath(CGFloat w, CGFloat h, CGFloat a, bool flipped)
{
    constexpr double pi = std::numbers::pi;
    constexpr CGFloat r = kCornerRadius;
    // Mirroring about the horizontal centre line turns y into h - y, the
    // angles into their negatives and clockwise arcs counter-clockwise.
    auto at = [&](CGFloat x, CGFloat y) { return CGPoint { x, flipped ? h - y : y }; };
    auto path = UIBezierPath::bezierPath();
    auto arc = [&](CGFloat cx, CGFloat cy, double start, double end) {
        path->addArcWithCenter(at(cx, cy), r, flipped ? -start : start, flipped ? -end : end, !flipped);
    };
    // The 12 here and below is kArrowHeight + kCornerRadius, the y of the upper corner centres; it
    // must change with either constant.
    path->moveToPoint(at(0, 12));
    arc(r, 12, pi, 3 * pi / 2);
    path->addLineToPoint(at(a - kArrowHalfWidth, kArrowHeight));
    path->addLineToPoint(at(a, 0));
    path->addLineToPoint(at(a + kArrowHalfWidth, kArrowHeight));
    path->addLineToPoint(at(w - r, kArrowHeight));
    arc(w - r, 12, 3 * pi / 2, 2 * pi);
    path->addLineToPoint(at(w, h - 12));
    arc(w - r, h - 12, 0, pi / 2);
    path->addLineToPoint(at(r, h - kArrowHeight));
    arc(r, h - 12, pi / 2, pi);
    path->addLineToPoint(at(0, 12));
    path->closePath();
    return path;
}

std::shared_ptr<JVPopOptionView> JVPopOptionView::showWithItems(std::vector<JVPopOptionItemModel> items,
    CGPoint triangleLocation, std::shared_ptr<JVPopOptionAppearance> appearance, Action action)
{
    // show() takes shared and weak pointers to the menu, so it can run only once make_shared has
    // finished, not from the constructor.
    auto menu = std::make_shared<JVPopOptionView>(std::move(items), triangleLocation, std::move(appearance), std::move(action));
    menu->show();
    return menu;
}

JVPopOptionView::JVPopOptionView(std::vector<JVPopOptionItemModel> items, CGPoint triangleLocation,
    std::shared_ptr<JVPopOptionAppearance> appearance, Action action)
    : JVShapeView(CGRect::zero())
    , m_action(std::move(action))
    , m_dataArr(std::move(items))
    , m_appearance(appearance ? std::move(appearance) : std::make_shared<JVPopOptionAppearance>())
    , m_triangleLocation(triangleLocation)
{
    setBackgroundColor(UIColor::whiteColor());
    // On a 375-point screen the limit is 355, which lets placementFor keep both side margins.
    CGFloat widest = JV_ScreenWidth() - 2 * kScreenMargin;
    if (m_appearance->width > widest)
        m_appearance->width = widest;
}

std::shared_ptr<UITableView> JVPopOptionView::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<UITableView>(CGRect::zero(), UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(UIColor::clearColor());
        m_tableView->setSeparatorColor(JV_HexColor(0xF4F4F4));
        m_tableView->setBounces(false);
        m_tableView->layer()->setCornerRadius(kCornerRadius);
        // Without clipping, row content would show past the table's rounded corners.
        m_tableView->setClipsToBounds(true);
        m_tableView->setDataSource(weakFromThis<JVPopOptionView>());
        m_tableView->setDelegate(weakFromThis<JVPopOptionView>());
    }
    return m_tableView;
}

std::shared_ptr<JVBackView> JVPopOptionView::backView()
{
    if (!m_backView) {
        m_backView = std::make_shared<JVBackView>(CGRectMake(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
        m_backView->setBackgroundColor(UIColor::colorWithWhite(0, 0));
        // The menu owns the backdrop, so a strong capture in its handler would keep both alive for
        // good.
        std::weak_ptr<JVPopOptionView> weak = weakFromThis<JVPopOptionView>();
        m_backView->setTouchHandler([weak] {
            if (auto self = weak.lock())
                self->dismissOptionViewAnimated(true, nullptr);
        });
    }
    return m_backView;
}

void JVPopOptionView::show()
{
    // With no key window nothing is added, and showWithItems still returns the menu.
    auto window = UIWindow::keyWindow();
    if (!window)
        return;
    auto back = backView();
    back->setAlpha(0);
    // The backdrop goes in before the menu, so the menu lies above it and its rows get their
    // touches first.
    window->addSubview(back);
    addSubview(tableView());
    window->addSubview(sharedFromThis<JVPopOptionView>());

    Placement placement = placementFor(m_triangleLocation, m_dataArr.size(), *m_appearance,
        CGSize { JV_ScreenWidth(), JV_ScreenHeight() });
    m_arrowPointX = placement.arrowPointX;
    m_below = placement.below;
    CGRect frame = placement.frame;
    m_tableView->setRowHeight(m_appearance->cellHeight);
    // Insets the table by the arrow strip at both ends: a 161-point menu leaves 147, exactly three
    // default rows.
    m_tableView->setFrame(CGRectMake(0, kArrowHeight, frame.size.width, std::max<CGFloat>(0, frame.size.height - 2 * kArrowHeight)));
    auto outline = outlinePath(frame.size.width, frame.size.height, m_arrowPointX, m_below);

    setFrame(frame);
    // Scaling happens about the anchor point, so it is put at the arrow's tip: 82 / 147 is about
    // 0.56 across, at the top or bottom edge. A zero width falls back to the middle instead of
    // dividing by zero.
    layer()->setAnchorPoint(CGPoint { frame.size.width > 0 ? m_arrowPointX / frame.size.width : 0.5, m_below ? 1.0 : 0.0 });
    // Moving the anchor point shifts the view, so the frame is set a second time to bring it back.
    setFrame(frame);
    layoutIfNeeded();
    shapeLayer()->setPath(outline);
    shapeLayer()->setShadowColor(UIColor::blackColor());
    shapeLayer()->setShadowOpacity(0.2f);
    shapeLayer()->setShadowOffset(CGSize { 0, 0 });
    shapeLayer()->setShadowRadius(kCornerRadius);
    m_tableView->reloadData();

    // Comes after all frame work, since a view's frame is not dependable under a transform other
    // than identity.
    setTransform(CGAffineTransform::makeScale(kPopOptionShrunk, kPopOptionShrunk));
    std::weak_ptr<JVPopOptionView> weak = weakFromThis<JVPopOptionView>();
    UIView::animateWithDuration_animations(kPopOptionAnimation, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->setAlpha(1);
        self->m_backView->setAlpha(0.3);
        self->setTransform(CGAffineTransform::identity());
    });
}

// The flag is never cleared, so a menu object closes once; a later call returns without running
// its completion.
void JVPopOptionView::dismissOptionViewAnimated(bool animated, std::function<void()> completion)
{
    // A row chosen while the backdrop's close still runs closes nothing more.
    if (m_closing)
        return;
    m_closing = true;
    // The window owns the menu until the removal below.
    auto self = sharedFromThis<JVPopOptionView>();
    // Holding the menu strongly keeps it alive through its own removal and both callbacks. The
    // completion runs before the dismiss callback.
    auto finish = [self, completion = std::move(completion)](bool) {
        if (self->m_backView)
            self->m_backView->removeFromSuperview();
        if (self->m_tableView)
            self->m_tableView->removeFromSuperview();
        self->removeFromSuperview();
        if (completion)
            completion();
        // Calls a copy, so the callback may replace itself while it runs.
        if (auto callback = self->m_dismissCallback)
            callback();
    };
    if (!animated) {
        // Without animation the views are gone and the callbacks have run before this method
        // returns.
        finish(true);
        return;
    }
    UIView::animateWithDuration_animations_completion(kPopOptionAnimation, [self] {
        self->setTransform(CGAffineTransform::makeScale(kPopOptionShrunk, kPopOptionShrunk));
        self->setAlpha(0);
        if (self->m_backView)
            self->m_backView->setAlpha(0);
    }, finish);
}

std::shared_ptr<UITableViewCell> JVPopOptionView::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    auto cell = JVPopOptionTableViewCell::cellWithTableView(table);
    const auto& item = m_dataArr.at(std::size_t(indexPath.row()));
    cell->setImageName(item.imageName);
    // Must follow setImageName, which would overwrite the item's own picture.
    if (item.image)
        cell->imaView()->setImage(item.image);
    cell->setTitle(item.title);
    cell->setAccessibilityIdentifier(item.accessibilityID);
    return cell;
}

void JVPopOptionView::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (!m_action)
        return;
    // The action may close the menu itself. This pointer keeps the menu alive until the end, and
    // the dismissal below then does nothing because the closing flag is set.
    auto self = sharedFromThis<JVPopOptionView>();
    auto action = m_action;
    action(std::size_t(indexPath.row()));
    dismissOptionViewAnimated(false, nullptr);
}
