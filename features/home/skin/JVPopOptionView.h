#pragma once
// A small pop-up menu over the whole window, anchored at a point: a white
// rounded outline whose arrow points at the anchor, a soft shadow and one
// row per item. Choosing a row runs the action with the row's index and
// closes the menu at once; a touch anywhere else closes it animated. The
// menu grows out of its arrow's tip and shrinks back into it, and opens
// above the anchor (arrow at the bottom) when it would run off the screen.
// The dismiss callback runs on every close.
//
//   auto menu = JVPopOptionView::showWithItems(items, anchorInWindow, appearance, [](std::size_t row) { ... });
//   menu->setDismissCallback([weak] { ... });
//
// Thread-safety: main thread. While shown, the key window owns the menu
// and its backdrop; the backdrop holds the menu weakly.

#include <functional>
#include <memory>
#include <vector>

#include "features/home/skin/JVBackView.h"
#include "features/home/skin/JVPopOptionAppearance.h"
#include "features/home/skin/JVPopOptionItemModel.h"
#include "features/home/skin/JVShapeView.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/lists/UITableView.h"

class JVPopOptionView : public JVShapeView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVPopOptionView, JVShapeView)
public:
    using Action = std::function<void(std::size_t row)>;

    static constexpr CGFloat kArrowHeight = 7;
    static constexpr CGFloat kArrowHalfWidth = 7 * 1.1;
    static constexpr CGFloat kCornerRadius = 5;
    static constexpr CGFloat kScreenMargin = 10;
    static constexpr CGFloat kArrowEndGap = 15;
    static constexpr CGFloat kEdgeTest = 19.9;

    // Where the menu goes for an anchor (window points) on a screen.
    struct Placement {
        CGRect frame;
        // The arrow tip's x in the menu.
        CGFloat arrowPointX { 0 };
        // Opens above the anchor, its arrow on the bottom edge.
        bool below { false };
    };
    static Placement placementFor(CGPoint anchor, std::size_t itemCount, const JVPopOptionAppearance& appearance, CGSize screen);
    // The outline for width w, height h and arrow x; flipped puts the arrow
    // on the bottom edge.
    static std::shared_ptr<UIBezierPath> outlinePath(CGFloat w, CGFloat h, CGFloat arrowX, bool flipped);

    // `appearance` may be null (the defaults); one wider than the screen
    // less 20 is narrowed, the caller's object included.
    static std::shared_ptr<JVPopOptionView> showWithItems(std::vector<JVPopOptionItemModel> items, CGPoint triangleLocation,
        std::shared_ptr<JVPopOptionAppearance> appearance, Action action);
    explicit JVPopOptionView(std::vector<JVPopOptionItemModel> items = {}, CGPoint triangleLocation = {},
        std::shared_ptr<JVPopOptionAppearance> appearance = nullptr, Action action = nullptr);

    void show();
    void dismissOptionViewAnimated(bool animated, std::function<void()> completion);
    void setDismissCallback(std::function<void()> callback) { m_dismissCallback = std::move(callback); }

    const std::vector<JVPopOptionItemModel>& dataArr() const { return m_dataArr; }
    CGFloat arrowPointX() const { return m_arrowPointX; }
    bool opensAbove() const { return m_below; }
    std::shared_ptr<JVPopOptionAppearance> appearance() const { return m_appearance; }
    std::shared_ptr<UITableView> tableView();
    std::shared_ptr<JVBackView> backView();

    // UITableViewDataSource, UITableViewDelegate
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_dataArr.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    Action m_action;
    std::function<void()> m_dismissCallback;
    std::vector<JVPopOptionItemModel> m_dataArr;
    CGFloat m_arrowPointX { 0 };
    bool m_below { false };
    bool m_closing { false };
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<JVBackView> m_backView;
    std::shared_ptr<JVPopOptionAppearance> m_appearance;
    CGPoint m_triangleLocation;
};
