/*
 * Lets the user pick a device from pages of candidates, one page per room tab. The chooser gathers
 * facts about the current home, adds the devices already selected and those the cloud allows, and
 * builds all pages from them in one go. It then feeds a paging container whose reusable pages read
 * their rows back from the chooser through a weak delegate. The tabs and the container are kept on
 * the same index in both directions. A tap on an enabled row travels from the page to the chooser,
 * which opens the key list of that device.
 */
#include "features/group/linkage/bind/JVDeviceBindSelectListViewController.h"

#include <algorithm>

#include "features/group/linkage/bind/JVDeviceBindChooseActionEmptyCell.h"
#include "features/group/linkage/bind/JVDeviceBindUtil.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceBindSelectListViewController);
JV_REGISTER_CLASS(JVDeviceBindSegmentContentViewController);

namespace {

constexpr const char* kChooserRow = "JVDeviceBindChooseDeviceCell";

// A candidate row: a 48-point icon 18 from the left, the name 15 right of it.
class JVDeviceBindChooseDeviceCell : public UITableViewCell {
public:
    JVDeviceBindChooseDeviceCell()
        : UITableViewCell(UITableViewCellStyle::Default, kChooserRow)
    {
    }
    void layoutSubviews() override
    {
        // The base class lays out first; called later, it would overwrite the frames set here.
        UITableViewCell::layoutSubviews();
        const CGRect b = contentView()->bounds();
        // Half the icon's height is taken from the middle: in a row 72 high the icon starts at 36
        // - 24 = 12.
        imageView()->setFrame(CGRect::make(18, b.size.height / 2 - 24, 48, 48));
        const double left = 18 + 48 + 15;
        // The name starts at 81 and ends 8 before the right edge, so a content view 340 wide
        // leaves it 251. The max keeps the width from going negative in a very narrow cell.
        textLabel()->setFrame(CGRect::make(left, 0, std::max(0.0, b.size.width - left - 8), b.size.height));
    }
};

} // namespace

// ---- one room's page ---------------------------------------------------------

double JVDeviceBindSegmentContentViewController::emptyViewHeight()
{
    return JVDeviceBindChooseActionEmptyCell::emptyViewHeight();
}

// Built on first use, so the page can be given its rows before its view has loaded. It needs
// sharedFromThis, so it must not be called from the constructor or on a page that no shared_ptr
// owns.
std::shared_ptr<UITableView> JVDeviceBindSegmentContentViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<UITableView>(CGRect {}, UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(UIColor::clearColor());
        m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        // Automatic insets are off, so the space at the bottom of notch screens is added by hand
        // in the next step.
        m_tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
        m_tableView->setContentInset({ 0, 0, JV_IsNotchScreen() ? 34.0 : 0.0, 0 });
        m_tableView->registerCellFactory(kChooserRow, [] { return std::make_shared<JVDeviceBindChooseDeviceCell>(); });
        m_tableView->registerCellFactory(JVDeviceBindChooseActionEmptyCell::kIdentifier,
            [] { return std::make_shared<JVDeviceBindChooseActionEmptyCell>(); });
        m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedFromThis<JVDeviceBindSegmentContentViewController>()));
        m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedFromThis<JVDeviceBindSegmentContentViewController>()));
    }
    return m_tableView;
}

void JVDeviceBindSegmentContentViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHex(0xF7F7F7));
    auto table = tableView();
    table->setFrame(view()->bounds());
    // Follows the page's view when the container resizes it after loading.
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(table);
}

void JVDeviceBindSegmentContentViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    tableView()->setAccessibilityIdentifier("setaction_devicelist");
}

// Binds a page, new or reused, to a room. The delegate must be set first: without it, or while it
// offers no pages, the index is stored but the old rows stay and nothing is reloaded.
void JVDeviceBindSegmentContentViewController::updateItemIndex(std::size_t index)
{
    m_roomIndex = index;
    auto delegate = m_delegate.lock();
    const auto* pages = delegate ? delegate->externalDataSource() : nullptr;
    if (!pages)
        return;
    m_datas = pages->rows(index);
    tableView()->reloadData();
}

long JVDeviceBindSegmentContentViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    // An empty room still has one row, which holds the empty cell; the cell and height callbacks
    // test the same condition and must stay in step with this one.
    return m_datas.empty() ? 1 : long(m_datas.size());
}

std::shared_ptr<UITableViewCell> JVDeviceBindSegmentContentViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    if (m_datas.empty()) {
        return table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceBindChooseActionEmptyCell::kIdentifier, path);
    }
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kChooserRow, path);
    // A path beyond the rows gets a plain cell instead of reading past the end of the list.
    if (std::size_t(path.row()) >= m_datas.size())
        return cell;
    const auto& row = m_datas[std::size_t(path.row())];
    cell->setAccessibilityIdentifier("setaction_devicelist_item");
    cell->textLabel()->setText(row.name);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
    cell->textLabel()->setTextColor(UIColor::colorWithHex(0x22242C));
    jv_setImageWithURL(cell->imageView(), row.iconUrl, UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_device_empty"));
    // Alpha and selection style are written for both cases, because a reused cell may come from a
    // row of the other kind.
    cell->contentView()->setAlpha(row.disable ? 0.5 : 1.0);
    cell->setSelectionStyle(row.disable ? UITableViewCellSelectionStyle::None : UITableViewCellSelectionStyle::Default);
    // Each cell gets an arrow of its own, as a view can have just one superview at a time.
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_grey_arrow"));
    arrow->setFrame(CGRect::make(0, 0, 8, 14));
    cell->setAccessoryView(arrow);
    return cell;
}

std::optional<double> JVDeviceBindSegmentContentViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return m_datas.empty() ? emptyViewHeight() : deviceCellHeight();
}

void JVDeviceBindSegmentContentViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    // Also catches a tap on the empty cell: its row 0 is not below a size of 0. Disabled rows lose
    // their highlight and go no further.
    if (std::size_t(path.row()) >= m_datas.size() || m_datas[std::size_t(path.row())].disable)
        return;
    // Passes positions rather than the device, so the chooser finds the row again in its own
    // pages.
    if (auto delegate = m_delegate.lock())
        delegate->selectedDeviceAtRoomIndex_tableIndexPath(m_roomIndex, path);
}

// ---- the chooser ---------------------------------------------------------------

void JVDeviceBindSelectListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    auto self = sharedFromThis<JVDeviceBindSelectListViewController>();
    // The room tabs are the title.
    // The bar places it; it is built at the bar's top so its taps land in the bar.
    m_segment = std::make_shared<JVSegmentedControl>(CGRect::make(0, 0, JV_ScreenWidth() - 100, 44));
    // Matches m_page, which loadEnded sets to 0.
    m_segment->setDefaultSelectedIndex(0);
    m_segment->contentEdgeInsetLeft = 18;
    m_segment->contentEdgeInsetRight = 18;
    m_segment->titleFont = UIFont::systemFontOfSize(16);
    m_segment->titleColor = UIColor::colorWithHex(0x444444);
    m_segment->titleSelectedFont = UIFont::systemFontOfSize(16);
    m_segment->titleSelectedColor = UIColor::colorWithHex(0x22242C);
    m_segment->titleLabelZoomEnabled = true;
    m_segment->titleLabelStrokeWidthEnabled = true;
    m_segment->indicatorColor = JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF);
    m_segment->indicatorWidth = 26.0;
    m_segment->setIndicatorVerticalOffset(-5);
    m_segment->setBackgroundColor(UIColor::whiteColor());
    m_segment->setAccessibilityIdentifier("device_bind_tabs");
    m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(self));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithCustomView(m_segment));

    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    // Without a current home no request is sent, so the tabs get no titles and m_pagingView stays
    // null; showPage and tableView() allow for that.
    if (!home)
        return;
    auto input = JVDeviceBindChooserPages::factsOf(*home);
    // The selection is copied here, so it must be set before the view loads; later changes do not
    // reach the pages.
    for (const auto& row : m_selectedDevices)
        input.selected.push_back({ row.devId, row.isMainDev });
    // Held in a member so that the service outlives this method while the answer is pending.
    m_service = std::make_shared<JVDeviceBindService>();
    std::weak_ptr<JVDeviceBindSelectListViewController> weak = self;
    m_service->getCanOperationDeviceList(
        [weak, input](const Value& result) mutable {
            auto self = weak.lock();
            // If the chooser was closed before the answer came, there is nothing left to fill.
            if (!self)
                return;
            for (const Value& entry : result.arrayValue())
                input.allowed.insert(entry["devId"].stringValue());
            // The pages must be in place before loadEnded, which reads the titles and makes the
            // container ask for its items.
            self->m_pages = JVDeviceBindChooserPages::build(input);
            self->m_loaded = true;
            self->loadEnded();
        },
        // A refused list leaves the chooser without pages.
        nullptr);
}

// Shows the pages held in m_pages. The container is built once and linked to the tabs through its
// scroll view; a further call would just refresh titles and items and return to the first room.
void JVDeviceBindSelectListViewController::loadEnded()
{
    auto self = sharedFromThis<JVDeviceBindSelectListViewController>();
    if (!m_pagingView) {
        const double top = JV_NaviBarHeight();
        m_pagingView = std::make_shared<JVTabPagingContainer>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top), self);
        m_pagingView->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
        m_pagingView->scrollView()->setBounces(true);
        m_pagingView->setAccessibilityIdentifier("device_bind_pages");
        m_pagingView->registerClass_forItemWithReuseIdentifier(JVDeviceBindSegmentContentViewController::kClassName,
            JVDeviceBindSegmentContentViewController::kClassName);
        m_pagingView->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
        m_pagingView->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
        view()->addSubview(m_pagingView);
        m_segment->setContentScrollView(m_pagingView->scrollView());
    }
    m_segment->setTitles(m_pages.titles);
    m_segment->reloadData();
    m_page = 0;
    m_pagingView->reloadData();
}

std::optional<std::size_t> JVDeviceBindSelectListViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    // Counted from the titles, so there are as many pages as tabs.
    return m_pages.titles.size();
}

std::shared_ptr<NSObject> JVDeviceBindSelectListViewController::itemForPagingContainer_atIndex(JVTabPagingContainer& container,
    std::size_t index)
{
    // The reuse identifier is the class name registered in loadEnded; the two must match for an
    // item to come back.
    auto page = std::dynamic_pointer_cast<JVDeviceBindSegmentContentViewController>(
        container.dequeueReusableItemWithReuseIdentifier(JVDeviceBindSegmentContentViewController::kClassName));
    if (!page)
        return nullptr;
    page->setDelegate(std::static_pointer_cast<JVDeviceBindSegmentContentViewControllerDelegate>(
        sharedFromThis<JVDeviceBindSelectListViewController>()));
    // Comes after setDelegate because the page fetches its rows through that delegate at once.
    // This also replaces the rows a reused page had for another room.
    page->updateItemIndex(index);
    return page;
}

// The path from container to tabs: when another page becomes current, the matching tab is
// selected. A change without an item is ignored and leaves both the tab and m_page as they were.
void JVDeviceBindSelectListViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    if (!item)
        return;
    m_page = index;
    m_segment->selectAtIndex(long(index));
}

void JVDeviceBindSelectListViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // A negative index means no page; the test comes before the cast, which would turn it into a
    // huge number.
    if (index >= 0)
        showPage(std::size_t(index));
}

void JVDeviceBindSelectListViewController::showPage(std::size_t index)
{
    // Does nothing for an index without a title or before the container exists. With three rooms,
    // indexes 0 to 2 pass and 3 is ignored.
    if (index >= m_pages.titles.size() || !m_pagingView)
        return;
    m_page = index;
    m_pagingView->jumpToItemWithIndex_animated(index, false);
}

// The table of the room now in view, or null before the pages have loaded or when the container
// has no current item.
std::shared_ptr<UITableView> JVDeviceBindSelectListViewController::tableView() const
{
    auto page = m_pagingView ? std::dynamic_pointer_cast<JVDeviceBindSegmentContentViewController>(m_pagingView->currentItem()) : nullptr;
    return page ? page->tableView() : nullptr;
}

void JVDeviceBindSelectListViewController::selectedDeviceAtRoomIndex_tableIndexPath(std::size_t roomIndex, const NSIndexPath& path)
{
    // Looks the row up again by room and row and repeats the page's own checks, so a position that
    // no longer fits, or a disabled device, opens nothing.
    const auto& rows = m_pages.rows(roomIndex);
    if (std::size_t(path.row()) < rows.size() && !rows[std::size_t(path.row())].disable)
        JVDeviceBindUtil::gotoDeviceBindKeyListViewController(rows[std::size_t(path.row())].devId);
}
