/*
 * Runs the product search page: its own bar on top, a table of found products and a label for an
 * empty result. A search or the footer asks the model for a page, and the model's change block
 * calls rebuild(), which brings the table, label, footer and loading message in line with the
 * model. The table's data source methods read the model's list directly, so the page keeps no copy
 * of it. Picking a row hands the product to the router. The top bar is hidden while the page shows
 * and comes back when it leaves.
 */
#include "features/pairing/search/JVActivatorSearchResultVC.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/search/JVActivatorSearchBar.h"
#include "features/pairing/search/JVActivatorSearchTextField.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVActivatorSearchResultVC);
JV_INSTANCE_VARIABLES(JVActivatorSearchResultVC, m_searchBar, m_list, m_empty)

std::string JVActivatorSearchResultVC::noResultText(const std::string& searchText)
{
    return jv_localized("jv_activator_noSearch") + "\"" + searchText + "\"";
}

void JVActivatorSearchResultVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    m_model = std::make_shared<JVActivatorSearchModel>();
    std::weak_ptr<JVActivatorSearchResultVC> weak = weakFromThis<JVActivatorSearchResultVC>();
    // The page owns the model and the model owns this block, so the capture is weak to avoid a
    // cycle. The bar's and the footer's blocks below do the same.
    m_model->setOnChange([weak] {
        if (auto self = weak.lock())
            self->rebuild();
    });
    // The page's own bar sits where the top bar would be.
    m_searchBar = JVActivatorSearchBar::searchBar(CGRect::make(0, 0, JV_ScreenWidth(), 36 * JV_ScreenWidth() / 375));
    // The trimmed text passed in is ignored: searchClick() reads the field again and trims it the
    // same way.
    m_searchBar->setOnSearch([weak](const std::string&) {
        if (auto self = weak.lock())
            self->searchClick();
    });
    m_searchBar->setOnBack([weak] {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->popViewControllerAnimated(true);
    });
    m_list = std::make_shared<UITableView>(CGRect::make(0, 0, 0, 0), UITableViewStyle::Plain);
    m_list->setBackgroundColor(UIColor::whiteColor());
    m_list->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_list->registerClass<JVActivatorSearchCell>(JVActivatorSearchCell::identifier());
    m_list->setDataSource(weak);
    m_list->setDelegate(weak);
    // Hidden until rebuild() has products to show.
    m_list->setHidden(true);
    // The footer stays in its refreshing state until rebuild() ends it. When loadMore() sends a
    // request, that happens with the answer, whether it brings a page or an error.
    auto footer = JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Nothing to ask for: the footer is idle again at once.
        if (!self->m_model->loadMore())
            self->rebuild();
        else
            JVProgressHUD::showLightLoadingMessage("", self->view());
    });
    footer->setTitle(jv_localized("jv_refresh_footer_idle"), JVRefreshState::Idle);
    footer->setTitle(jv_localized("jv_refresh_footer_pulling"), JVRefreshState::Pulling);
    footer->setTitle(jv_localized("jv_refresh_footer_refreshing"), JVRefreshState::Refreshing);
    footer->setTitle(jv_localized("jv_refresh_footer_nomoredata"), JVRefreshState::NoMoreData);
    footer->setAccessibilityIdentifier("activator_search_more");
    setJv_refreshFooter(*m_list, footer);
    m_empty = std::make_shared<UILabel>();
    m_empty->setFont(UIFont::systemFontOfSize(14));
    m_empty->setTextColor(JV_HexColor(0x81828B));
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_empty->setNumberOfLines(0);
    m_empty->setAccessibilityIdentifier("activator_search_empty");
    m_empty->setHidden(true);
    // Any scroll of the list closes the keyboard.
    m_list->setKeyboardDismissMode(UIScrollViewKeyboardDismissMode::OnDrag);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_searchBar, m_list, m_empty })
        view()->addSubview(v);
}

void JVActivatorSearchResultVC::searchClick()
{
    auto field = m_searchBar->searchTextField();
    field->resignFirstResponder();
    m_empty->setHidden(true);
    std::string text = JVActivatorSearchModel::trimSpaceAndNewline(field->text());
    // Asks rebuild() to go to the top once this search is answered. Pages fetched by the footer do
    // not set it, so the reader keeps their place in the list. It is set before search() so that
    // it already stands when the answer comes.
    m_toTopOnAnswer = true;
    // Blank text sends nothing, so neither the loading message nor the usage event follows.
    if (!m_model->search(text))
        return;
    JVProgressHUD::showLightLoadingMessage("", view());
    jv_usageEvent(kSearchEvent, Value::dict({ { "searchContent", text } }));
}

void JVActivatorSearchResultVC::pick(const JVDeviceCategoryModel& product)
{
    if (auto error = JVActivatorRouter::gotoActivator(product, true))
        JXProgressUtils::showError(*error);
    // Runs for each pick, also when the router gave an error and the message was shown.
    m_model->service().pushProductInfo(product.pid);
}

void JVActivatorSearchResultVC::setTableViewHidden(bool hidden)
{
    // The list and the label are opposites here: exactly one of them is visible after the call.
    m_list->setHidden(hidden);
    m_empty->setHidden(!hidden);
    m_empty->setText(hidden ? noResultText(m_model->searchText()) : "");
}

long JVActivatorSearchResultVC::tableView_numberOfRowsInSection(UITableView& tableView, long section)
{
    (void)tableView, (void)section;
    return long(m_model->devices().size());
}

std::shared_ptr<UITableViewCell> JVActivatorSearchResultVC::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    const auto& devices = m_model->devices();
    // A row outside the present list gets a hidden filler cell instead of reading past the end of
    // the vector. The height and selection methods test the same range.
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= devices.size())
        return creatEmptyCell(tableView);
    const auto& product = devices[std::size_t(indexPath.row())];
    auto cell = JVActivatorSearchCell::cellWithTableView(tableView);
    // The identifiers carry the product's pid and are set on each use, since a reused cell still
    // bears those of its former product.
    cell->setAccessibilityIdentifier("activator_search_item_" + product.pid);
    cell->setAccessibilityLabel(product.name);
    cell->iconView()->setAccessibilityIdentifier("activator_search_icon_" + product.pid);
    cell->arrowView()->setAccessibilityIdentifier("activator_search_arrow_" + product.pid);
    cell->setModel(product);
    return cell;
}

std::shared_ptr<UITableViewCell> JVActivatorSearchResultVC::creatEmptyCell(UITableView& tableView)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("UITableViewCell");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "UITableViewCell");
    // This cell has its own reuse identifier, so a hidden one never comes back as a product row.
    cell->setHidden(true);
    return cell;
}

std::optional<double> JVActivatorSearchResultVC::tableView_heightForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    (void)tableView;
    if (indexPath.row() >= 0 && std::size_t(indexPath.row()) < m_model->devices().size())
        return JVActivatorSearchCell::rowHeight();
    // This is the smallest positive normal double, not a negative number: the row takes
    // practically no height yet stays above zero.
    return std::numeric_limits<double>::min();
}

void JVActivatorSearchResultVC::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= m_model->devices().size())
        return;
    // The pick opens a page: keep the product apart from the list it may change.
    JVDeviceCategoryModel product = m_model->devices()[std::size_t(indexPath.row())];
    pick(product);
}

void JVActivatorSearchResultVC::rebuild()
{
    // The footer's block can also call this while a page is on its way; the loading message then
    // stays up until that page is answered.
    if (!m_model->isLoading())
        JVProgressHUD::hideHUDFor(view());
    bool none = m_model->devices().empty();
    if (none) {
        m_list->setHidden(true);
        // With no products the label waits for an answer, so the page is blank before the first
        // search. setTableViewHidden(true) would show the label at once, which is why it is not
        // used here.
        m_empty->setHidden(!m_model->showsNoResult());
        m_empty->setText(noResultText(m_model->searchText()));
    } else {
        setTableViewHidden(false);
    }
    // The rows are reloaded before the scrolling below, so that the offset is applied to the new
    // list.
    m_list->reloadData();
    // Cleared at the first rebuild with nothing loading, so one search moves the list at most
    // once, and a failed one uses up the flag without moving it.
    if (m_toTopOnAnswer && !m_model->isLoading()) {
        m_toTopOnAnswer = false;
        // A failed search leaves the list where it was.
        if (!m_model->lastPageFailed())
            m_list->setContentOffset(CGPointMake(0, -m_list->adjustedContentInset().top));
    }
    // The footer loads the next page when the list is scrolled to its end,
    // and says when there is none.
    if (auto footer = jv_refreshFooter(*m_list)) {
        footer->setHidden(none);
        // Refreshing is ended first, and only then is the state for the end of the list set or
        // cleared.
        if (footer->state() == JVRefreshState::Refreshing)
            footer->endRefreshing();
        if (!none && !m_model->hasMore())
            footer->endRefreshingWithNoMoreData();
        else if (footer->state() == JVRefreshState::NoMoreData)
            footer->resetNoMoreData();
    }
    m_list->layoutIfNeeded();
}

void JVActivatorSearchResultVC::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // The page's bar takes the place of the top bar. viewWillDisappear() undoes this, so the next
    // page gets its top bar back.
    setJv_topBarHidden(*this, true);
}

void JVActivatorSearchResultVC::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // On screen, the field can take the keyboard.
    if (m_model->devices().empty())
        m_searchBar->searchTextField()->becomeFirstResponder();
}

void JVActivatorSearchResultVC::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    m_searchBar->searchTextField()->resignFirstResponder();
    setJv_topBarHidden(*this, false);
}

void JVActivatorSearchResultVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double s = bounds.size.width / 375;
    double top = JV_NaviBarHeight();
    // The bar's lower edge meets the bottom of the usual top bar. With a width of 375 and a bar
    // height of 88, it spans 52 to 88 and the list starts at 91.
    m_searchBar->setFrame(CGRect::make(0, top - 36 * s, bounds.size.width, 36 * s));
    double listTop = m_searchBar->frame().maxY() + 3 * s;
    m_list->setFrame(CGRect::make(0, listTop, bounds.size.width, std::max(0.0, bounds.size.height - listTop)));
    // The label covers the space below the bar less 50 units at the bottom, so its centred text
    // sits 25 units above the middle of that space.
    m_empty->setFrame(CGRect::make(20 * s, top, std::max(0.0, bounds.size.width - 40 * s), std::max(0.0, bounds.size.height - top - 50 * s)));
}
