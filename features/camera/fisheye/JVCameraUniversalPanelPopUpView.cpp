/*
 * Shows a menu panel that slides between its place at the top and a spot just above the view.
 * Subviews are built by the first call that needs them, then reloadViewData copies the pending
 * rows into the displayed ones and sizes the panel to fit. Showing and hiding move the panel and
 * switch the whole overlay's hidden flag. Choosing a row hides the menu before the delegate hears
 * of it.
 */
#include "features/camera/fisheye/JVCameraUniversalPanelPopUpView.h"

#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JVCameraUniversalPanelPopUpView::JVCameraUniversalPanelPopUpView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    setHidden(true);
    setAccessibilityIdentifier("jarvo_ipc_more_menu");
}

double JVCameraUniversalPanelPopUpView::headerHeight() const { return JV_NaviBarHeight(); }

const std::shared_ptr<UITableView>& JVCameraUniversalPanelPopUpView::tableView()
{
    build();
    return m_tableView;
}

// Made on first use: the list's delegates and the tap hold this view weakly.
void JVCameraUniversalPanelPopUpView::build()
{
    // The work can't be done in the constructor, because sharedFromThis needs a shared_ptr that
    // already owns the view. The methods that use the panel call this first, and repeated calls do
    // nothing.
    if (m_built)
        return;
    m_built = true;
    addTap();
    addContentView();
}

void JVCameraUniversalPanelPopUpView::addTap()
{
    auto self = sharedFromThis<JVCameraUniversalPanelPopUpView>();
    m_tap = std::make_shared<UITapGestureRecognizer>();
    // Touches still reach the subviews while the tap is being recognized, so the list and the
    // button keep getting theirs.
    m_tap->setCancelsTouchesInView(false);
    m_tap->setDelegate(self);
    m_tap->addTarget(self, [](JVCameraUniversalPanelPopUpView& v, UIGestureRecognizer&) { v.closeBtnAction(); });
    addGestureRecognizer(m_tap);
}

void JVCameraUniversalPanelPopUpView::addContentView()
{
    auto self = sharedFromThis<JVCameraUniversalPanelPopUpView>();
    double w = bounds().size.width, h = headerHeight();
    m_contentView = std::make_shared<UIView>(CGRect { 0, 0, w, h });
    m_contentView->setBackgroundColor(UIColor::whiteColor());
    m_tableView = std::make_shared<UITableView>(CGRect { 0, h, w, 0 }, UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::whiteColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The table is given the height of all its rows, so there is nothing to scroll.
    m_tableView->setScrollEnabled(false);
    m_tableView->setDataSource(self);
    m_tableView->setDelegate(self);
    m_contentView->addSubview(m_tableView);
    addSubview(m_contentView);
    m_header = std::make_shared<UIView>(CGRect { 0, 0, w, h });
    m_header->setBackgroundColor(UIColor::whiteColor());
    // The button sits at the header's lower right, 16 in from the side: with a width of 375 and a
    // header of 88 it starts at 315, 44.
    m_closeButton = std::make_shared<UIButton>(CGRect { w - 16 - 44, h - 44, 44, 44 });
    m_closeButton->setImage(jv_ipc_panel_imageNamed("jv_ipc_preview_close_forwhitetheme"), UIControlStateNormal);
    m_closeButton->setAccessibilityIdentifier("jarvo_ipc_more_close");
    m_closeButton->addTarget(
        self, [](JVCameraUniversalPanelPopUpView& v, UIControl&) { v.closeBtnAction(); }, UIControlEventTouchUpInside);
    m_header->addSubview(m_closeButton);
    // The header is a sibling added after the panel, so it is drawn above it and stays still while
    // the panel slides beneath.
    addSubview(m_header);
}

void JVCameraUniversalPanelPopUpView::reloadViewData()
{
    build();
    // A source that is not an array leaves the rows already shown untouched.
    if (!m_dataSource.isArray())
        return;
    // Callbacks read this copy and not m_dataSource, so a later setDataSource has no effect on the
    // list until the next reload. It must be set before reloadData, which asks for the row count
    // again.
    m_dataArr = m_dataSource;
    double n = double(m_dataArr.count()), h = headerHeight(), w = bounds().size.width;
    CGRect panel = m_contentView->frame();
    // Three rows under a header of 88 make a panel of 88 + 3 * 48 = 232. The origin is kept, so a
    // reload alone doesn't slide the panel.
    m_contentView->setFrame({ panel.origin.x, panel.origin.y, w, h + kRowHeight * n });
    m_tableView->setFrame({ 0, h, w, kRowHeight * n });
    m_tableView->reloadData();
}

void JVCameraUniversalPanelPopUpView::showWithAnimated(bool animated)
{
    build();
    setHidden(false);
    std::weak_ptr<UIView> panel = m_contentView;
    auto place = [panel] {
        if (auto p = panel.lock())
            p->setFrame({ 0, 0, p->frame().size.width, p->frame().size.height });
    };
    if (animated)
        UIView::animateWithDuration_animations(kSlide, place);
    else
        place();
}

void JVCameraUniversalPanelPopUpView::hideWithAnimated(bool animated)
{
    build();
    std::weak_ptr<UIView> panel = m_contentView;
    auto away = [panel] {
        // A panel 232 high goes to y = -232, which puts its bottom edge on the view's top edge.
        if (auto p = panel.lock())
            p->setFrame({ 0, -p->frame().size.height, p->frame().size.width, p->frame().size.height });
    };
    if (!animated) {
        away();
        setHidden(true);
        return;
    }
    std::weak_ptr<UIView> weak = sharedFromThis<UIView>();
    // The overlay is hidden in the completion and not before, since hiding it first would make the
    // slide invisible.
    UIView::animateWithDuration_animations_completion(kSlide, away, [weak](bool) {
        if (auto self = weak.lock())
            self->setHidden(true);
    });
}

long JVCameraUniversalPanelPopUpView::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_dataArr.count());
}

std::shared_ptr<UITableViewCell> JVCameraUniversalPanelPopUpView::tableView_cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath)
{
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "");
    // The row is not checked here: it relies on tableView_numberOfRowsInSection reporting the
    // count of the same array.
    const Value& row = m_dataArr[std::size_t(indexPath.row())];
    cell->textLabel()->setText(row["title"].stringValue());
    cell->imageView()->setImage(jv_ipc_panel_imageNamed(row["imageName"].stringValue()));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void JVCameraUniversalPanelPopUpView::tableView_didSelectRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    hideWithAnimated(false);
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= m_dataArr.count())
        return;
    // A copy, not a reference: the delegate may reload this menu during the call, which replaces
    // m_dataArr.
    Value row = m_dataArr[std::size_t(indexPath.row())];
    if (auto d = m_delegate.lock())
        d->popUpView_didSelectRowAtIndexPath_withRowModel(*this, indexPath, row);
}

std::optional<bool> JVCameraUniversalPanelPopUpView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    if (!m_tableView)
        return true;
    CGPoint at = recognizer.locationInView(this);
    // The table lies inside the sliding panel, so its rectangle is converted to this view's
    // coordinates before the test. A tap on the list is refused here and left to row selection.
    CGRect list = m_tableView->convertRect_toView(m_tableView->bounds(), this);
    return !list.contains(at);
}
