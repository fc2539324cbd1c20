/*
 * Shows the row's partner services in a sideways collection and decides what a tap on one opens.
 * Data enters when the cell is about to appear, goes through loadData into m_items, and is read
 * from there by the data source, the layout and selectItem. The layout pass derives the page dots
 * from the item count, so new data must request a layout. Scrolling and the dots keep each other
 * in step through the collection's content offset.
 */
#include "features/devicedetail/ui/JVDeviceDetailGridCell.h"

#include <algorithm>
#include <cmath>

#include "features/devicedetail/model/JVDeviceInfoService.h"
#include "features/devicedetail/ui/JVDeviceDetailGridEmptyView.h"
#include "features/devicedetail/ui/JVDeviceDetailGridItemCell.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceDetailGridCell);

namespace {

constexpr const char* kItemId = "JVDeviceDetailGridItemCell";
constexpr double kDotsHeight = 20;

} // namespace

// Joins with '?' or, when the address already has a query, with '&': "page" gives
// "page?clientId=k1&lang=en" and "page?x=1" gives "page?x=1&clientId=k1&lang=en". Both values are
// URL-encoded so that their characters can't break the query. An empty address stays empty.
std::string JVDeviceDetailGridCell::partnerLink(const std::string& url, const std::string& clientId, const std::string& lang)
{
    if (url.empty())
        return url;
    const char joiner = url.find('?') == std::string::npos ? '?' : '&';
    return url + joiner + "clientId=" + jv_urlEncode(clientId) + "&lang=" + jv_urlEncode(lang);
}

void JVDeviceDetailGridCell::openPartner(const std::string& url)
{
    auto config = JVCustomConfig::sharedInstance();
    // A missing app key is sent as an empty clientId, and a missing system language as "en".
    std::string clientId = config && config->jvAppKey() ? *config->jvAppKey() : "";
    // A partner's page comes from the cloud: it opens as a link from
    // outside, never with the app's own rights.
    if (auto routes = JVModule::routeService())
        routes->openRoute(partnerLink(url, clientId, jv_systemLanguageCode().value_or("en")), Value::dict(), JVRouteOrigin::External);
}

void JVDeviceDetailGridCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::whiteColor());
    setClipsToBounds(true);
    m_service = std::make_shared<JVDeviceInfoService>();
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    m_layout->setMinimumLineSpacing(0);
    m_layout->setMinimumInteritemSpacing(0);
    m_collection = std::make_shared<UICollectionView>(CGRect {}, m_layout);
    m_collection->setBackgroundColor(UIColor::whiteColor());
    m_collection->setPagingEnabled(true);
    m_collection->setShowsHorizontalScrollIndicator(false);
    m_collection->setShowsVerticalScrollIndicator(false);
    m_collection->setScrollsToTop(false);
    m_collection->registerClass<JVDeviceDetailGridItemCell>(kItemId);
    // This needs a shared_ptr that already owns the cell, so the wiring can't move into a
    // constructor.
    auto self = sharedFromThis<JVDeviceDetailGridCell>();
    m_collection->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    m_collection->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    m_empty = std::make_shared<JVDeviceDetailGridEmptyView>();
    m_empty->setHidden(true);
    contentView()->addSubview(m_collection);
    contentView()->addSubview(m_empty);
}

void JVDeviceDetailGridCell::cellWillAppear()
{
    auto row = item();
    if (row && !row->accessibilityIdentifier().empty())
        contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
    // A cell without a row loads a null value, which shows the empty view.
    loadData(row ? row->customData()["items"] : Value());
}

// Anything but a non-empty array switches to the empty view. New items put the dots back on the
// first page and ask for a layout, because layoutSubviews works out the page count and the
// collection's height.
void JVDeviceDetailGridCell::loadData(const Value& items)
{
    const bool any = items.isArray() && items.count() > 0;
    m_collection->setHidden(!any);
    m_empty->setHidden(any);
    if (!any)
        return;
    m_items = items;
    m_collection->reloadData();
    if (m_pageControl)
        m_pageControl->setCurrentPage(0);
    setNeedsLayout();
}

void JVDeviceDetailGridCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_empty->setFrame(b);
    const long count = long(m_items.count());
    // Four items fill one page and need no dots. With five, the dots take the bottom 20 points and
    // the collection gets the rest, never less than zero.
    const bool paged = count > 4;
    m_collection->setFrame({ 0, 0, b.size.width, std::max(0.0, b.size.height - (paged ? kDotsHeight : 0)) });
    if (!paged) {
        if (m_pageControl)
            m_pageControl->setHidden(true);
        return;
    }
    // The dots are made at the first layout that needs them and then reused. Until then
    // m_pageControl is null, which is why its other users test it.
    if (!m_pageControl) {
        m_pageControl = std::make_shared<UIPageControl>();
        m_pageControl->setAccessibilityIdentifier("details_partner_pages");
        m_pageControl->setPageIndicatorTintColor(JV_HexColor(0xDDDDDD));
        auto theme = JVTheme::theme();
        m_pageControl->setCurrentPageIndicatorTintColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
        // The cell owns the page control, so a strong reference in its handler would keep both
        // alive forever.
        std::weak_ptr<JVDeviceDetailGridCell> weak = weakFromThis<JVDeviceDetailGridCell>();
        m_pageControl->addTarget([weak](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Choosing page 2 of a 375-point-wide collection scrolls to 750.
            const double page = self->m_collection->bounds().size.width;
            self->m_collection->setContentOffset_animated({ page * double(self->m_pageControl->currentPage()), 0 }, true);
        }, UIControlEventTouchUpInside);
        contentView()->addSubview(m_pageControl);
    }
    m_pageControl->setHidden(false);
    m_pageControl->setNumberOfPages(pagesFor(count));
    m_pageControl->setFrame({ 0, b.size.height - kDotsHeight, JV_ScreenWidth(), kDotsHeight });
}

long JVDeviceDetailGridCell::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_items.count());
}

std::shared_ptr<UICollectionViewCell> JVDeviceDetailGridCell::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVDeviceDetailGridItemCell>(view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kItemId, indexPath));
    if (!cell)
        return nullptr;
    const Value& entry = m_items[std::size_t(indexPath.item())];
    cell->loadData(entry);
    cell->setAccessibilityIdentifier("details_thrid_list_" + std::to_string(indexPath.section()) + "_" + std::to_string(indexPath.item()));
    return cell;
}

std::optional<CGSize> JVDeviceDetailGridCell::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
    const NSIndexPath&)
{
    // A quarter of the screen's width puts four items on a page as long as the cell is as wide as
    // the screen.
    return CGSize { JV_ScreenWidth() / 4, kItemHeight };
}

void JVDeviceDetailGridCell::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    selectItem(indexPath.item());
}

void JVDeviceDetailGridCell::selectItem(long index)
{
    // An index outside the items is ignored.
    if (index < 0 || std::size_t(index) >= m_items.count())
        return;
    const Value entry = m_items[std::size_t(index)];
    const std::string key = entry["attributeKey"].stringValue();
    const std::string url = entry["url"].stringValue();
    if (key == "ECHO_SUPPORT") {
        // The answer may come after the cell shows something else, so the callbacks hold the
        // address and not the cell; openPartner is static for the same reason.
        m_service->getAlexStatusWithSuccess(
            [url](const Value& answer) {
                if (!answer["appAccountLink"].boolValue()) {
                    openPartner(url);
                    return;
                }
                if (auto routes = JVModule::routeService())
                    routes->openRoute(kAlexaBindingRoute, Value::dict());
                if (auto apm = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
                        JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol")))
                    apm->event(kAlexaEvent, Value::dict());
            },
            [url](const NSError&) { openPartner(url); });
        return;
    }
    // An item without a name is a filler and opens nothing, except the Google one, which is known
    // by its key and opens even when unnamed.
    if (key != "GOOGLE_HOME_SUPPORT" && entry["name"].stringValue().empty())
        return;
    openPartner(url);
}

void JVDeviceDetailGridCell::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // Rounds to the nearest page, so an offset of 749.6 at a width of 375 still gives page 2. A
    // width of zero is skipped to avoid dividing by it.
    const double page = scrollView.bounds().size.width;
    if (m_pageControl && page > 0)
        m_pageControl->setCurrentPage(int(std::lround(scrollView.contentOffset().x / page)));
}
