/*
 * Turns pulls and scrolls on one page into calls of the owner's blocks, and lends its table to the
 * shared header and tab strip. A pull runs the begin block at once and the reload block 0.3 s
 * later; the owner ends it with stopAnimation. Two container views are handed out as paging item
 * containers: one becomes the table header, the other sits in the header of section 0. The table
 * takes its heights from their frames, so a change of size has to go through updateItemHeaderView
 * or updateItemHoverView.
 */
#include "features/home/skin/JVSHUIBinder.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"

#include <any>

#include "features/home/skeleton/JVTSUISkinManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"

JV_REGISTER_CLASS(JVHomeIndexContentViewController);

namespace {

// The skin's colour is used only if the entry exists, holds a std::string and parses. Failing any
// of these, the code falls through to #F8F8F8, so a bad skin value still gives a background.
UIColorPtr contentBackground()
{
    auto configs = JVTSUISkinManager::sharedInstance()->skinUIConfigs();
    if (auto it = configs.find(JVSHUIConfigContentBackgroundColorKey); it != configs.end())
        if (const auto* text = std::any_cast<std::string>(&it->second))
            if (auto colour = jv_colorWithHexString(*text))
                return colour;
    return jv_colorWithHexString("#F8F8F8");
}

} // namespace

JVHomeIndexContentViewController::JVHomeIndexContentViewController()
{
    setDisableFirstAutoRequst(true);
}

void JVHomeIndexContentViewController::beforeViewDidLoad()
{
    std::weak_ptr<JVHomeIndexContentViewController> weak = weakFromThis<JVHomeIndexContentViewController>();
    auto header = JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            if (self->m_beginRefreshing)
                self->m_beginRefreshing();
        // The block is looked up when the timer fires, so one set in the meantime is the one that
        // runs, and a page freed within the 0.3 s does nothing.
        DispatchQueue::main()->after(0.3, [weak] {
            if (auto self = weak.lock())
                if (self->m_reloadBlock)
                    self->m_reloadBlock();
        });
    });
    // Unanswered, the pull ends as failed, and the tab hears that it ended.
    std::weak_ptr<JVSmartRefreshHeader> weakHeader = header;
    header->setRefreshingTimeLimit(kPullAnswerWait, [weak, weakHeader] {
        if (auto page = weak.lock())
            page->stopAnimationWithError(true);
        else if (auto gone = weakHeader.lock())
            gone->endRefreshingWithError();
    });
    header->setBackgroundColor(UIColor::clearColor());
    // One screen high and placed wholly above the table's origin, so it shows only when the table
    // is pulled down past its top. It goes below the refresh header so as not to cover it.
    m_headerTempView = std::make_shared<UIView>(CGRectMake(0, -JV_ScreenHeight(), JV_ScreenWidth(), JV_ScreenHeight()));
    m_headerTempView->setBackgroundColor(UIColor::clearColor());
    auto table = tableView();
    setJv_refreshHeader(*table, header);
    table->insertSubview_belowSubview(m_headerTempView, header.get());
}

void JVHomeIndexContentViewController::viewDidLoad()
{
    JVTSTableViewController::viewDidLoad();
    tableView()->setContentInset(UIEdgeInsets { 0, 0, 10, 0 });
}

bool JVHomeIndexContentViewController::isRefreshing() const
{
    auto table = const_cast<JVHomeIndexContentViewController*>(this)->tableView();
    auto header = jv_refreshHeader(*table);
    return header && header->isRefreshing();
}

void JVHomeIndexContentViewController::beginRefreshing()
{
    if (auto header = jv_refreshHeader(*tableView()))
        header->beginRefreshing();
}

void JVHomeIndexContentViewController::stopAnimation()
{
    stopAnimationWithError(false);
}

void JVHomeIndexContentViewController::stopAnimationWithError(bool error)
{
    auto header = jv_refreshHeader(*tableView());
    if (!header)
        return;
    // Read before the header is ended, since the answer may differ afterwards. stopAnimation is
    // also called when no pull is under way, and the end block must not run then.
    bool wasRefreshing = header->isRefreshing();
    if (error)
        header->endRefreshingWithError();
    else
        header->endRefreshing();
    if (wasRefreshing && m_endRefreshing)
        m_endRefreshing();
}

std::shared_ptr<UIView> JVHomeIndexContentViewController::headerContentView()
{
    if (!m_headerContentView)
        m_headerContentView = std::make_shared<UIView>();
    return m_headerContentView;
}

std::shared_ptr<UIView> JVHomeIndexContentViewController::hoverContentView()
{
    if (!m_hoverContentView)
        m_hoverContentView = std::make_shared<UIView>();
    return m_hoverContentView;
}

bool JVHomeIndexContentViewController::updateItemHoverView(const std::shared_ptr<UIView>& strip)
{
    // A hidden or absent strip shrinks the section header to nothing; the reload makes the table
    // ask for the height again.
    hoverContentView()->setFrame(strip && !strip->isHidden() ? strip->bounds() : CGRect::zero());
    tableView()->reloadData();
    return true;
}

bool JVHomeIndexContentViewController::updateItemHeaderView(const std::shared_ptr<UIView>& header)
{
    auto table = tableView();
    double height = header ? header->bounds().size.height : 0;
    headerContentView()->setFrame(header ? header->bounds() : CGRect::zero());
    table->setTableHeaderView(headerContentView());
    table->reloadData();
    CGPoint offset = table->contentOffset();
    // Keeps the rows in place on screen: at offset 120, a header growing from 200 to 230 moves the
    // offset to 150. m_headerHeight must still hold the old height here, so it is updated last. At
    // the top the offset stays, and the new header is simply visible.
    if (offset.y > 0 && height != m_headerHeight)
        table->setContentOffset(CGPoint { offset.x, offset.y + height - m_headerHeight });
    m_shouldExcuteBlock = height >= 1;
    if (m_headerTempView)
        m_headerTempView->setBackgroundColor(m_shouldExcuteBlock ? UIColor::clearColor() : UIColor::whiteColor());
    if (m_scrollBlock)
        m_scrollBlock(*this, table->contentOffset().y);
    m_headerHeight = height;
    return true;
}

std::shared_ptr<UIView> JVHomeIndexContentViewController::tableView_viewForHeaderInSection(UITableView& table, long section)
{
    if (section != 0)
        return nullptr;
    auto header = table.dequeueReusableHeaderFooterViewWithIdentifier("Header");
    if (!header)
        header = std::make_shared<UITableViewHeaderFooterView>();
    header->setBackgroundColor(contentBackground());
    auto hover = hoverContentView();
    header->addSubview(hover);
    hover->setFrame(CGRectMake(0, 0, hover->frame().size.width, hover->frame().size.height));
    return header;
}

std::optional<double> JVHomeIndexContentViewController::tableView_heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? hoverContentView()->frame().size.height : 0.0;
}

void JVHomeIndexContentViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (!isViewLoaded() || !view()->superview() || !m_scrollBlock)
        return;
    // Positive offsets are reported only while there is a header (at least 1 point high) to scroll
    // away. Zero and pulled-down offsets are always reported, so the owner can put the bars back
    // to their top state.
    double y = scrollView.contentOffset().y;
    if (m_shouldExcuteBlock || y <= 0)
        m_scrollBlock(*this, y);
}
