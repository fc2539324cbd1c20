#include "platform/uikit/lists/UITableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UITableView);

namespace {

constexpr double kPlainTitleHeight = 28;
constexpr double kGroupedTitleHeight = 38;
constexpr double kGroupedSpacing = 18;
constexpr double kIndexWidth = 20;
constexpr double kActionMinWidth = 74;

void logInvalid(const std::string& what) { std::fprintf(stderr, "UITableView: %s; reloading all rows\n", what.c_str()); }

} // namespace

// Horizontal drags on a row with swipe actions.
class UITableView::SwipePan : public UIPanGestureRecognizer {
protected:
    bool shouldBegin(CGPoint t) const override
    {
        if (!UIPanGestureRecognizer::shouldBegin(t) || std::abs(t.x) <= std::abs(t.y))
            return false;
        auto* table = dynamic_cast<UITableView*>(view());
        if (!table || table->m_editing || table->m_movingRow)
            return false;
        CGPoint start = locationInView(table) - t;
        auto ip = table->indexPathForRowAtPoint(start);
        if (!ip)
            return false;
        if (table->m_swipe && table->m_swipe->indexPath == *ip)
            return true;
        auto config = table->swipeConfiguration(*ip, t.x < 0);
        return config && !config->actions().empty();
    }
};

// The section index titles along the trailing edge; touching or dragging
// over them jumps to their sections.
class UITableView::IndexView : public UIView {
public:
    IndexView()
    {
        setBackgroundColor(UIColor::clearColor());
        setOpaque(false);
        setAccessibilityIdentifier("table_section_index");
    }
    void setTitles(const std::vector<std::string>& titles)
    {
        for (auto& l : m_labels)
            l->removeFromSuperview();
        m_labels.clear();
        for (auto& t : titles) {
            auto label = std::make_shared<UILabel>();
            label->setText(t);
            label->setFont(UIFont::boldSystemFontOfSize(11));
            label->setTextColor(UIColor::systemBlueColor());
            label->setTextAlignment(NSTextAlignment::Center);
            addSubview(label);
            m_labels.push_back(label);
        }
        setNeedsLayout();
    }
    std::size_t count() const { return m_labels.size(); }
    void layoutSubviews() override
    {
        double h = 14, total = h * double(m_labels.size());
        double y = std::max(0.0, (bounds().height() - total) / 2);
        for (auto& l : m_labels) {
            l->setFrame(CGRectMake(0, y, bounds().width(), h));
            y += h;
        }
    }
    bool excludesAncestorGesture(const UIGestureRecognizer&) const override { return true; }
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*) override { jump(touches); }
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*) override { jump(touches); }
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*) override {}

private:
    void jump(const std::vector<std::shared_ptr<UITouch>>& touches)
    {
        if (touches.empty() || m_labels.empty())
            return;
        CGPoint p = touches.front()->locationInView(this);
        long best = 0;
        double bestDistance = 1e18;
        for (std::size_t i = 0; i < m_labels.size(); ++i) {
            double d = std::abs(m_labels[i]->frame().midY() - p.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = long(i);
            }
        }
        if (auto* table = dynamic_cast<UITableView*>(superviewPointer()))
            table->selectSectionIndexTitle(best);
    }
    std::vector<std::shared_ptr<UILabel>> m_labels;
};

UITableView::UITableView() { setup(); }

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), m_style(style) { setup(); }

UITableView::~UITableView() = default;

void UITableView::setup()
{
    setBackgroundColor(m_style == UITableViewStyle::Plain ? UIColor::whiteColor() : UIColor::colorWithHex(0xF2F2F7));
    setAlwaysBounceVertical(true);
    m_swipePan = std::make_shared<SwipePan>();
    m_swipePan->addTarget([](UIGestureRecognizer& g) {
        if (auto* t = dynamic_cast<UITableView*>(g.view()))
            t->handleSwipePan(static_cast<UIPanGestureRecognizer&>(g));
    });
    addGestureRecognizer(m_swipePan);
}

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate)
{
    auto strong = delegate.lock();
    m_tableDelegate = std::move(delegate);
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(strong));
    reloadData();
}

// Sizes and appearance.

void UITableView::setRowHeight(double height)
{
    m_rowHeight = height;
    reloadData();
}

void UITableView::setEstimatedRowHeight(double height)
{
    m_estimatedRowHeight = height;
    reloadData();
}

void UITableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    reloadData();
}

void UITableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    reloadData();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    if (!m_needsReload)
        computeGeometry();
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    if (!m_needsReload)
        computeGeometry();
    setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
}

void UITableView::setSeparatorColor(UIColorPtr color)
{
    m_separatorColor = std::move(color);
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
}

void UITableView::setSeparatorInset(const UIEdgeInsets& inset)
{
    m_separatorInset = inset;
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubviewAtIndex(m_backgroundView, 0);
    setNeedsLayout();
}

// Reuse.

void UITableView::registerCellFactory(std::string identifier, CellFactory factory)
{
    m_cellPool.registerFactory(std::move(identifier), std::move(factory));
}

bool UITableView::registerClass_forCellReuseIdentifier(std::string_view className, std::string identifier)
{
    auto factory = ReusableViewPool<UITableViewCell>::factoryForClass(className);
    if (factory)
        registerCellFactory(std::move(identifier), std::move(*factory));
    return factory.has_value();
}

void UITableView::registerHeaderFooterFactory(std::string identifier, HeaderFooterFactory factory)
{
    m_headerFooterPool.registerFactory(std::move(identifier), std::move(factory));
}

bool UITableView::registerClass_forHeaderFooterViewReuseIdentifier(std::string_view className, std::string identifier)
{
    auto factory = ReusableViewPool<UITableViewHeaderFooterView>::factoryForClass(className);
    if (factory)
        registerHeaderFooterFactory(std::move(identifier), std::move(*factory));
    return factory.has_value();
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    return m_cellPool.dequeue(identifier, identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier_forIndexPath(const std::string& identifier,
    const NSIndexPath& indexPath)
{
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        std::fprintf(stderr, "UITableView: no cell class registered for '%s' (row %s)\n", identifier.c_str(),
            indexPath.description().c_str());
    return cell;
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier)
{
    return m_headerFooterPool.dequeue(identifier, identifier);
}

std::size_t UITableView::reusePoolSize() const
{
    return m_cellPool.pooledCount();
}

// Data.

void UITableView::reloadData()
{
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::ensureData()
{
    if (m_needsReload)
        loadData();
}

void UITableView::loadData()
{
    m_needsReload = false;
    closeSwipeActions();
    for (auto& [ip, cell] : std::map(m_visible))
        enqueueCell(ip, cell);
    m_visible.clear();
    for (auto& [s, v] : m_headers)
        recycleHeaderFooter(v);
    for (auto& [s, v] : m_footers)
        recycleHeaderFooter(v);
    m_headers.clear();
    m_footers.clear();
    m_selected.clear();
    m_highlightedRow.reset();
    m_sections.clear();
    auto ds = dataSource();
    long count = ds ? std::max(0L, ds->numberOfSectionsInTableView(*this)) : 0;
    for (long s = 0; s < count; ++s)
        m_sections.push_back(loadSection(s));
    computeGeometry();
    layoutIndex();
}

UITableView::Section UITableView::loadSection(long s)
{
    Section sec;
    auto ds = dataSource();
    sec.rows = ds ? std::max(0L, ds->tableView_numberOfRowsInSection(*this, s)) : 0;
    sec.headerHeight = headerHeightFor(s);
    sec.footerHeight = footerHeightFor(s);
    sec.heights.resize(std::size_t(sec.rows));
    sec.exact.resize(std::size_t(sec.rows));
    auto d = tableDelegate();
    for (long r = 0; r < sec.rows; ++r) {
        NSIndexPath ip { s, r };
        std::optional<double> estimate;
        if (d)
            estimate = d->tableView_estimatedHeightForRowAtIndexPath(*this, ip);
        if (!estimate && m_estimatedRowHeight > 0)
            estimate = m_estimatedRowHeight;
        if (estimate && *estimate > 0) {
            sec.heights[std::size_t(r)] = *estimate;
            sec.exact[std::size_t(r)] = false;
        } else {
            // Heights without estimates are all known before anything shows,
            // so measured rows are measured now.
            sec.heights[std::size_t(r)] = rowHeightFor(ip, true);
            sec.exact[std::size_t(r)] = true;
        }
    }
    return sec;
}

double UITableView::rowHeightFor(const NSIndexPath& ip, bool measureNow)
{
    std::optional<double> h;
    if (auto d = tableDelegate())
        h = d->tableView_heightForRowAtIndexPath(*this, ip);
    if (!h)
        h = m_rowHeight;
    if (*h >= 0)
        return *h;
    if (!measureNow)
        return m_estimatedRowHeight > 0 ? m_estimatedRowHeight : 44;
    auto ds = dataSource();
    auto cell = ds ? ds->tableView_cellForRowAtIndexPath(*this, ip) : nullptr;
    if (!cell)
        return 44;
    double measured = measureCell(*cell);
    if (!cell->reuseIdentifier().empty() && !cell->superviewPointer())
        m_cellPool.enqueue(cell->reuseIdentifier(), cell);
    return measured;
}

double UITableView::measureCell(UITableViewCell& cell)
{
    double width = bounds().width();
    cell.setFrame(CGRectMake(0, 0, width, cell.frame().height()));
    cell.layoutSubviews();
    auto content = cell.contentView();
    double contentWidth = content->bounds().width();
    double fitted = 0;
    // The content is measured on its own in a scratch tree: held to its
    // frame it could only ever fit the height it has now.
    if (!cell.superviewPointer()) {
        if (!m_measuringHost)
            m_measuringHost = std::make_shared<UIView>(CGRectMake(0, 0, width, 10000));
        auto keep = cell.sharedFromThis<UITableViewCell>();
        m_measuringHost->addSubview(keep);
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        fitted = content->systemLayoutSizeFittingSize({ contentWidth, 0 }).height;
        content->setTranslatesAutoresizingMaskIntoConstraints(true);
        keep->removeFromSuperview();
    }
    if (fitted > 0)
        return std::ceil(fitted);
    return cell.sizeThatFits({ width, 0 }).height;
}

double UITableView::headerHeightFor(long section)
{
    if (auto d = tableDelegate())
        if (auto h = d->tableView_heightForHeaderInSection(*this, section); h && *h >= 0)
            return *h;
    if (m_sectionHeaderHeight >= 0)
        return m_sectionHeaderHeight;
    auto ds = dataSource();
    bool titled = ds && ds->tableView_titleForHeaderInSection(*this, section).has_value();
    if (m_style == UITableViewStyle::Plain)
        return titled ? kPlainTitleHeight : 0;
    return titled ? kGroupedTitleHeight : kGroupedSpacing;
}

double UITableView::footerHeightFor(long section)
{
    if (auto d = tableDelegate())
        if (auto h = d->tableView_heightForFooterInSection(*this, section); h && *h >= 0)
            return *h;
    if (m_sectionFooterHeight >= 0)
        return m_sectionFooterHeight;
    auto ds = dataSource();
    bool titled = ds && ds->tableView_titleForFooterInSection(*this, section).has_value();
    if (m_style == UITableViewStyle::Plain)
        return titled ? kPlainTitleHeight : 0;
    return titled ? kGroupedTitleHeight : kGroupedSpacing;
}

void UITableView::computeGeometry()
{
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    for (auto& sec : m_sections) {
        sec.top = y;
        y += sec.headerHeight;
        sec.rowTops.resize(std::size_t(sec.rows));
        for (std::size_t r = 0; r < std::size_t(sec.rows); ++r) {
            sec.rowTops[r] = y;
            y += sec.heights[r];
        }
        y += sec.footerHeight;
        sec.bottom = y;
    }
    if (m_tableFooterView)
        y += m_tableFooterView->frame().height();
    m_contentHeight = y;
    setContentSize({ bounds().width(), y });
}

long UITableView::numberOfSections()
{
    ensureData();
    return long(m_sections.size());
}

long UITableView::numberOfRowsInSection(long section)
{
    ensureData();
    return section >= 0 && section < long(m_sections.size()) ? m_sections[std::size_t(section)].rows : 0;
}

bool UITableView::validRow(const NSIndexPath& ip) const
{
    return ip.section() >= 0 && ip.section() < long(m_sections.size()) && ip.row() >= 0
        && ip.row() < m_sections[std::size_t(ip.section())].rows;
}

// Layout.

void UITableView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    layoutVisible();
}

double UITableView::visibleTop() const { return contentOffset().y + adjustedContentInset().top; }

void UITableView::layoutVisible()
{
    if (m_tiling)
        return;
    m_tiling = true;
    ensureData();
    if (contentSize().width != bounds().width())
        setContentSize({ bounds().width(), m_contentHeight });
    double width = bounds().width();
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    if (m_tableHeaderView) {
        CGRect f = m_tableHeaderView->frame();
        m_tableHeaderView->setFrame(CGRectMake(0, 0, width, f.height()));
    }
    if (m_tableFooterView) {
        CGRect f = m_tableFooterView->frame();
        m_tableFooterView->setFrame(CGRectMake(0, m_contentHeight - f.height(), width, f.height()));
    }
    // Measuring a row as it comes into view moves the rows after it; each
    // round places rows up to the first that changed.
    for (int round = 0; round < 256; ++round) {
        bool changed = false;
        tile(changed);
        if (!changed)
            break;
        computeGeometry();
    }
    layoutHeadersFooters();
    if (m_indexView) {
        auto in = adjustedContentInset();
        CGRect b = bounds();
        m_indexView->setFrame(CGRectMake(b.maxX() - kIndexWidth, b.minY() + in.top, kIndexWidth,
            std::max(0.0, b.height() - in.top - in.bottom)));
        bringSubviewToFront(m_indexView.get());
    }
    m_tiling = false;
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(const CGRect& rect)
{
    ensureData();
    std::vector<NSIndexPath> out;
    double top = rect.minY(), bottom = rect.maxY();
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& sec = m_sections[s];
        if (sec.bottom <= top || sec.top >= bottom || sec.rows == 0)
            continue;
        // The first row that ends below the top edge.
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
        std::size_t r = it == sec.rowTops.begin() ? 0 : std::size_t(it - sec.rowTops.begin()) - 1;
        for (; r < std::size_t(sec.rows) && sec.rowTops[r] < bottom; ++r)
            if (sec.rowTops[r] + sec.heights[r] > top && sec.heights[r] > 0)
                out.push_back({ long(s), long(r) });
    }
    return out;
}

void UITableView::tile(bool& heightsChanged)
{
    CGRect visible = bounds();
    auto needed = indexPathsForRowsInRect(visible);
    if (m_movingRow && validRow(*m_movingRow) && !std::binary_search(needed.begin(), needed.end(), *m_movingRow))
        needed.insert(std::lower_bound(needed.begin(), needed.end(), *m_movingRow), *m_movingRow);
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
            auto ip = it->first;
            auto cell = it->second;
            it = m_visible.erase(it);
            enqueueCell(ip, cell);
        } else {
            ++it;
        }
    }
    auto ds = dataSource();
    auto d = tableDelegate();
    for (auto& ip : needed) {
        auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            placeCell(ip, *found->second);
            continue;
        }
        std::shared_ptr<UITableViewCell> cell = ds ? ds->tableView_cellForRowAtIndexPath(*this, ip) : nullptr;
        if (!cell) {
            std::fprintf(stderr, "UITableView: the data source gave no cell for row %s\n", ip.description().c_str());
            cell = std::make_shared<UITableViewCell>();
        }
        auto& sec = m_sections[std::size_t(ip.section())];
        if (!sec.exact[std::size_t(ip.row())]) {
            std::optional<double> h;
            if (d)
                h = d->tableView_heightForRowAtIndexPath(*this, ip);
            if (!h)
                h = m_rowHeight;
            double height = *h >= 0 ? *h : measureCell(*cell);
            sec.exact[std::size_t(ip.row())] = true;
            if (height != sec.heights[std::size_t(ip.row())]) {
                sec.heights[std::size_t(ip.row())] = height;
                heightsChanged = true;
            }
        }
        m_visible[ip] = cell;
        if (cell->superviewPointer() != this)
            insertSubviewAtIndex(cell, m_backgroundView ? 1 : 0);
        configureCell(ip, *cell);
        placeCell(ip, *cell);
        if (d)
            d->tableView_willDisplayCell_forRowAtIndexPath(*this, *cell, ip);
        // The rows after a measured one moved: place them again first.
        if (heightsChanged)
            return;
    }
}

void UITableView::placeCell(const NSIndexPath& ip, UITableViewCell& cell)
{
    if (m_movingRow && *m_movingRow == ip)
        return;
    const auto& sec = m_sections[std::size_t(ip.section())];
    CGRect f = CGRectMake(0, sec.rowTops[std::size_t(ip.row())], bounds().width(), sec.heights[std::size_t(ip.row())]);
    if (cell.frame() != f)
        cell.setFrame(f);
    cell.setHidden(false);
}

void UITableView::configureCell(const NSIndexPath& ip, UITableViewCell& cell)
{
    bool lastInGroup = m_style != UITableViewStyle::Plain && validRow(ip) && ip.row() == m_sections[std::size_t(ip.section())].rows - 1;
    cell.setSeparatorShown(m_separatorStyle == UITableViewCellSeparatorStyle::SingleLine && !lastInGroup, m_separatorColor);
    if (m_separatorInset)
        cell.setSeparatorInset(*m_separatorInset);
    bool selected = m_selected.contains(ip);
    if (cell.isSelected() != selected)
        cell.setSelected(selected);
    cell.setEditing(m_editing);
    applyEditingState(ip, cell);
}

void UITableView::enqueueCell(const NSIndexPath& ip, const std::shared_ptr<UITableViewCell>& cell)
{
    cell->removeFromSuperview();
    if (auto d = tableDelegate())
        d->tableView_didEndDisplayingCell_forRowAtIndexPath(*this, *cell, ip);
    if (!cell->reuseIdentifier().empty())
        m_cellPool.enqueue(cell->reuseIdentifier(), cell);
}

void UITableView::layoutHeadersFooters()
{
    CGRect visible = bounds();
    double top = visibleTop();
    std::set<long> wantHeaders, wantFooters;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& sec = m_sections[s];
        if (sec.bottom <= visible.minY() || sec.top >= visible.maxY())
            continue;
        if (sec.headerHeight > 0)
            wantHeaders.insert(long(s));
        if (sec.footerHeight > 0 && sec.bottom - sec.footerHeight < visible.maxY())
            wantFooters.insert(long(s));
    }
    auto sync = [&](std::map<long, std::shared_ptr<UIView>>& shown, const std::set<long>& want, bool header) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (!want.contains(it->first)) {
                recycleHeaderFooter(it->second);
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        for (long s : want) {
            auto it = shown.find(s);
            if (it == shown.end()) {
                auto view = makeHeaderFooter(s, header);
                if (!view)
                    continue;
                it = shown.emplace(s, view).first;
                addSubview(view);
                if (auto d = tableDelegate()) {
                    if (header)
                        d->tableView_willDisplayHeaderView_forSection(*this, *view, s);
                    else
                        d->tableView_willDisplayFooterView_forSection(*this, *view, s);
                }
            }
            const auto& sec = m_sections[std::size_t(s)];
            double y;
            if (header) {
                y = sec.top;
                // Plain tables keep a section's header at the top while its rows scroll under it.
                if (m_style == UITableViewStyle::Plain)
                    y = std::max(sec.top, std::min(top, sec.bottom - sec.footerHeight - sec.headerHeight));
            } else {
                y = sec.bottom - sec.footerHeight;
                if (m_style == UITableViewStyle::Plain)
                    y = std::min(y, std::max(sec.top + sec.headerHeight, visible.maxY() - adjustedContentInset().bottom - sec.footerHeight));
            }
            it->second->setFrame(CGRectMake(0, y, bounds().width(), header ? sec.headerHeight : sec.footerHeight));
            bringSubviewToFront(it->second.get());
        }
    };
    sync(m_headers, wantHeaders, true);
    sync(m_footers, wantFooters, false);
}

std::shared_ptr<UIView> UITableView::makeHeaderFooter(long section, bool header)
{
    auto d = tableDelegate();
    std::shared_ptr<UIView> view;
    if (d)
        view = header ? d->tableView_viewForHeaderInSection(*this, section) : d->tableView_viewForFooterInSection(*this, section);
    if (view)
        return view;
    auto ds = dataSource();
    std::optional<std::string> title;
    if (ds)
        title = header ? ds->tableView_titleForHeaderInSection(*this, section) : ds->tableView_titleForFooterInSection(*this, section);
    if (!title)
        return nullptr;
    auto pooled = dequeueReusableHeaderFooterViewWithIdentifier("");
    auto hf = pooled ? pooled : std::make_shared<UITableViewHeaderFooterView>("");
    bool grouped = m_style != UITableViewStyle::Plain;
    hf->setGroupedAppearance(grouped);
    std::string text = *title;
    if (grouped && header)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    hf->textLabel()->setText(text);
    return hf;
}

void UITableView::recycleHeaderFooter(const std::shared_ptr<UIView>& view)
{
    view->removeFromSuperview();
    if (auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view))
        m_headerFooterPool.enqueue(hf->reuseIdentifier(), hf);
}

void UITableView::layoutIndex()
{
    auto ds = dataSource();
    auto titles = ds ? ds->sectionIndexTitlesForTableView(*this) : std::nullopt;
    if (!titles || titles->empty()) {
        if (m_indexView) {
            m_indexView->removeFromSuperview();
            m_indexView.reset();
        }
        return;
    }
    if (!m_indexView) {
        m_indexView = std::make_shared<IndexView>();
        addSubview(m_indexView);
    }
    m_indexView->setTitles(*titles);
}

void UITableView::reloadSectionIndexTitles()
{
    layoutIndex();
    setNeedsLayout();
}

std::shared_ptr<UIView> UITableView::sectionIndexView() const { return m_indexView; }

void UITableView::selectSectionIndexTitle(long index)
{
    auto ds = dataSource();
    auto titles = ds ? ds->sectionIndexTitlesForTableView(*this) : std::nullopt;
    if (!titles || index < 0 || index >= long(titles->size()))
        return;
    long section = ds->tableView_sectionForSectionIndexTitle_atIndex(*this, (*titles)[std::size_t(index)], index).value_or(index);
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return;
    double y = m_sections[std::size_t(section)].top - adjustedContentInset().top;
    setContentOffset({ contentOffset().x, std::clamp(y, minimumContentOffset().y, maximumContentOffset().y) });
    layoutIfNeeded();
}

// Geometry queries.

CGRect UITableView::rectForSection(long section)
{
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return {};
    const auto& sec = m_sections[std::size_t(section)];
    return CGRectMake(0, sec.top, bounds().width(), sec.bottom - sec.top);
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& ip)
{
    ensureData();
    if (!validRow(ip))
        return {};
    const auto& sec = m_sections[std::size_t(ip.section())];
    return CGRectMake(0, sec.rowTops[std::size_t(ip.row())], bounds().width(), sec.heights[std::size_t(ip.row())]);
}

CGRect UITableView::rectForHeaderInSection(long section)
{
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return {};
    const auto& sec = m_sections[std::size_t(section)];
    return CGRectMake(0, sec.top, bounds().width(), sec.headerHeight);
}

CGRect UITableView::rectForFooterInSection(long section)
{
    ensureData();
    if (section < 0 || section >= long(m_sections.size()))
        return {};
    const auto& sec = m_sections[std::size_t(section)];
    return CGRectMake(0, sec.bottom - sec.footerHeight, bounds().width(), sec.footerHeight);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point)
{
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    auto found = indexPathsForRowsInRect(CGRectMake(0, point.y, 1, 0.0001));
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell)
{
    layoutIfNeeded();
    for (auto& [ip, c] : m_visible)
        if (c.get() == &cell)
            return ip;
    return std::nullopt;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath)
{
    layoutIfNeeded();
    auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells()
{
    layoutIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(ip);
    return out;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section)
{
    layoutIfNeeded();
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section)
{
    layoutIfNeeded();
    auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath_atScrollPosition_animated(const NSIndexPath& indexPath, UITableViewScrollPosition position,
    bool animated)
{
    ensureData();
    if (!validRow(indexPath))
        return;
    CGRect row = rectForRowAtIndexPath(indexPath);
    auto in = adjustedContentInset();
    double viewHeight = bounds().height() - in.top - in.bottom;
    double header = m_style == UITableViewStyle::Plain ? m_sections[std::size_t(indexPath.section())].headerHeight : 0;
    double y = contentOffset().y;
    switch (position) {
    case UITableViewScrollPosition::Top: y = row.minY() - header - in.top; break;
    case UITableViewScrollPosition::Middle: y = row.midY() - in.top - viewHeight / 2; break;
    case UITableViewScrollPosition::Bottom: y = row.maxY() - in.top - viewHeight; break;
    case UITableViewScrollPosition::None:
        if (row.minY() - header < y + in.top)
            y = row.minY() - header - in.top;
        else if (row.maxY() > y + in.top + viewHeight)
            y = row.maxY() - in.top - viewHeight;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset_animated({ contentOffset().x, y }, animated);
    if (!animated)
        layoutIfNeeded();
}

// Selection.

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const
{
    if (m_selected.empty())
        return std::nullopt;
    return *m_selected.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const { return { m_selected.begin(), m_selected.end() }; }

void UITableView::selectRowAtIndexPath_animated_scrollPosition(const std::optional<NSIndexPath>& indexPath, bool animated,
    UITableViewScrollPosition position)
{
    ensureData();
    bool multiple = m_editing ? m_allowsMultipleSelectionDuringEditing : m_allowsMultipleSelection;
    if (!indexPath || !multiple) {
        for (auto& ip : std::set(m_selected))
            if (!indexPath || ip != *indexPath)
                deselectRowAtIndexPath_animated(ip, animated);
    }
    if (!indexPath || !validRow(*indexPath))
        return;
    m_selected.insert(*indexPath);
    if (auto it = m_visible.find(*indexPath); it != m_visible.end())
        it->second->setSelected_animated(true, animated);
    if (position != UITableViewScrollPosition::None)
        scrollToRowAtIndexPath_atScrollPosition_animated(*indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath_animated(const NSIndexPath& indexPath, bool animated)
{
    m_selected.erase(indexPath);
    if (auto it = m_visible.find(indexPath); it != m_visible.end())
        it->second->setSelected_animated(false, animated);
}

void UITableView::selectFromTouch(const NSIndexPath& ip)
{
    auto keep = sharedFromThis<UITableView>();
    auto d = tableDelegate();
    bool multiple = m_editing ? m_allowsMultipleSelectionDuringEditing : m_allowsMultipleSelection;
    auto deselect = [&](const NSIndexPath& which) {
        auto target = d ? d->tableView_willDeselectRowAtIndexPath(*this, which) : std::optional(which);
        if (!target)
            return;
        deselectRowAtIndexPath_animated(*target, false);
        if (d)
            d->tableView_didDeselectRowAtIndexPath(*this, *target);
    };
    if (multiple && m_selected.contains(ip)) {
        deselect(ip);
        return;
    }
    auto target = d ? d->tableView_willSelectRowAtIndexPath(*this, ip) : std::optional(ip);
    if (!target || !validRow(*target))
        return;
    if (!multiple)
        for (auto& other : std::set(m_selected))
            if (other != *target)
                deselect(other);
    m_selected.insert(*target);
    if (auto it = m_visible.find(*target); it != m_visible.end())
        it->second->setSelected(true);
    if (d)
        d->tableView_didSelectRowAtIndexPath(*this, *target);
}

void UITableView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)event;
    if (touches.empty())
        return;
    if (m_swipe) {
        // A touch anywhere closes open swipe actions and does nothing else.
        closeSwipeActions();
        m_touchClosedSwipe = true;
        return;
    }
    bool allowed = m_editing ? m_allowsSelectionDuringEditing : m_allowsSelection;
    auto ip = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!allowed || !ip)
        return;
    auto d = tableDelegate();
    if (d)
        if (auto answer = d->tableView_shouldHighlightRowAtIndexPath(*this, *ip); answer && !*answer)
            return;
    m_highlightedRow = ip;
    if (auto it = m_visible.find(*ip); it != m_visible.end())
        it->second->setHighlighted(true);
    if (d)
        d->tableView_didHighlightRowAtIndexPath(*this, *ip);
}

void UITableView::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)touches, (void)event;
}

void UITableView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)event;
    if (m_touchClosedSwipe) {
        m_touchClosedSwipe = false;
        return;
    }
    if (!m_highlightedRow || touches.empty())
        return;
    auto ip = *m_highlightedRow;
    m_highlightedRow.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setHighlighted(false);
    if (auto d = tableDelegate())
        d->tableView_didUnhighlightRowAtIndexPath(*this, ip);
    auto now = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (now && *now == ip)
        selectFromTouch(ip);
}

void UITableView::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    (void)touches, (void)event;
    m_touchClosedSwipe = false;
    if (!m_highlightedRow)
        return;
    auto ip = *m_highlightedRow;
    m_highlightedRow.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setHighlighted(false);
    if (auto d = tableDelegate())
        d->tableView_didUnhighlightRowAtIndexPath(*this, ip);
}

// Editing.

bool UITableView::isRowEditable(const NSIndexPath& ip)
{
    auto ds = dataSource();
    if (!ds || !validRow(ip))
        return false;
    if (auto answer = ds->tableView_canEditRowAtIndexPath(*this, ip))
        return *answer;
    return ds->respondsToCommitEditingStyle();
}

bool UITableView::isRowMovable(const NSIndexPath& ip)
{
    auto ds = dataSource();
    if (!ds || !ds->respondsToMoveRow() || !validRow(ip))
        return false;
    return ds->tableView_canMoveRowAtIndexPath(*this, ip).value_or(true);
}

UITableViewCellEditingStyle UITableView::editingStyleFor(const NSIndexPath& ip)
{
    if (!isRowEditable(ip))
        return UITableViewCellEditingStyle::None;
    if (auto d = tableDelegate())
        if (auto style = d->tableView_editingStyleForRowAtIndexPath(*this, ip))
            return *style;
    return UITableViewCellEditingStyle::Delete;
}

void UITableView::applyEditingState(const NSIndexPath& ip, UITableViewCell& cell)
{
    if (!m_editing) {
        cell.setEditingStyleShown(UITableViewCellEditingStyle::None);
        cell.setReorderShown(false);
        return;
    }
    cell.setEditingStyleShown(editingStyleFor(ip));
    cell.setReorderShown(isRowMovable(ip));
}

void UITableView::setEditing_animated(bool editing, bool animated)
{
    (void)animated;
    if (editing == m_editing)
        return;
    closeSwipeActions();
    m_editing = editing;
    for (auto& ip : std::set(m_selected))
        deselectRowAtIndexPath_animated(ip, false);
    for (auto& [ip, cell] : m_visible) {
        cell->setEditing(editing);
        applyEditingState(ip, *cell);
    }
    setNeedsLayout();
}

void UITableView::cellEditingControlTapped(UITableViewCell& cell)
{
    auto ip = indexPathForCell(cell);
    if (!ip)
        return;
    if (cell.editingStyleShown() == UITableViewCellEditingStyle::Insert) {
        if (auto ds = dataSource())
            ds->tableView_commitEditingStyle_forRowAtIndexPath(*this, UITableViewCellEditingStyle::Insert, *ip);
    } else if (cell.editingStyleShown() == UITableViewCellEditingStyle::Delete) {
        openSwipeActions(*ip, true);
    }
}

void UITableView::cellAccessoryButtonTapped(UITableViewCell& cell)
{
    if (auto ip = indexPathForCell(cell))
        if (auto d = tableDelegate())
            d->tableView_accessoryButtonTappedForRowWithIndexPath(*this, *ip);
}

void UITableView::cellReorderPan(UITableViewCell& cell, UIPanGestureRecognizer& pan)
{
    auto keep = sharedFromThis<UITableView>();
    switch (pan.state()) {
    case UIGestureRecognizerState::Began: {
        auto ip = indexPathForCell(cell);
        if (!ip || !m_editing)
            return;
        m_movingRow = ip;
        m_moveTarget = ip;
        m_moveStartY = cell.center().y;
        bringSubviewToFront(&cell);
        break;
    }
    case UIGestureRecognizerState::Changed: {
        if (!m_movingRow)
            return;
        CGPoint c = cell.center();
        c.y = m_moveStartY + pan.translationInView(this).y;
        cell.setCenter(c);
        auto proposed = indexPathForRowAtPoint({ 1, c.y });
        if (!proposed)
            return;
        auto d = tableDelegate();
        auto target = d ? d->tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(*this, *m_movingRow, *proposed)
                        : std::nullopt;
        m_moveTarget = target.value_or(*proposed);
        break;
    }
    default: {
        if (!m_movingRow)
            return;
        auto from = *m_movingRow, to = m_moveTarget.value_or(from);
        m_movingRow.reset();
        m_moveTarget.reset();
        if (pan.state() == UIGestureRecognizerState::Ended && from != to && validRow(to)) {
            if (auto ds = dataSource())
                ds->tableView_moveRowAtIndexPath_toIndexPath(*this, from, to);
            moveRowAtIndexPath_toIndexPath(from, to);
        }
        setNeedsLayout();
        layoutIfNeeded();
        break;
    }
    }
}

// Swipe actions.

std::shared_ptr<UISwipeActionsConfiguration> UITableView::swipeConfiguration(const NSIndexPath& ip, bool trailing)
{
    ensureData();
    if (!validRow(ip))
        return nullptr;
    auto d = tableDelegate();
    std::shared_ptr<UISwipeActionsConfiguration> config;
    if (d)
        config = trailing ? d->tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(*this, ip)
                          : d->tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(*this, ip);
    if (config || !trailing)
        return config;
    // The standard: a delete button for rows that can be deleted.
    auto ds = dataSource();
    if (!ds || !ds->respondsToCommitEditingStyle() || editingStyleFor(ip) != UITableViewCellEditingStyle::Delete)
        return nullptr;
    std::string title = "Delete";
    if (d)
        if (auto t = d->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip))
            title = *t;
    auto weak = weakFromThis<UITableView>();
    auto action = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Destructive, title,
        [weak, ip](UIContextualAction&, UIView&, UIContextualAction::CompletionHandler done) {
            if (auto self = weak.lock())
                if (auto ds = self->dataSource())
                    ds->tableView_commitEditingStyle_forRowAtIndexPath(*self, UITableViewCellEditingStyle::Delete, ip);
            if (done)
                done(true);
        });
    return UISwipeActionsConfiguration::configurationWithActions({ action });
}

bool UITableView::openSwipeActions(const NSIndexPath& indexPath, bool trailing)
{
    closeSwipeActions();
    layoutIfNeeded();
    auto config = swipeConfiguration(indexPath, trailing);
    auto cellIt = m_visible.find(indexPath);
    if (!config || config->actions().empty() || cellIt == m_visible.end())
        return false;
    auto cell = cellIt->second;
    auto container = std::make_shared<UIView>();
    container->setClipsToBounds(true);
    container->setAccessibilityIdentifier("table_swipe_actions");
    double total = 0;
    for (auto& action : config->actions()) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(action->title(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setBackgroundColor(action->backgroundColor());
        double w = std::max(kActionMinWidth, std::ceil(button->sizeThatFits({ 0, 0 }).width + 30));
        button->setFrame(CGRectMake(0, 0, w, cell->bounds().height()));
        button->addTarget(
            [weak = weakFromThis<UITableView>(), wa = std::weak_ptr(action)](UIControl&) {
                auto self = weak.lock();
                auto a = wa.lock();
                if (self && a)
                    self->performSwipeAction(a);
            },
            UIControlEventTouchUpInside);
        total += w;
        container->addSubview(button);
    }
    cell->addSubview(container);
    if (auto d = tableDelegate())
        d->tableView_willBeginEditingRowAtIndexPath(*this, indexPath);
    m_swipe = Swipe { indexPath, trailing, config, container, total, 0, 0, false };
    setSwipeOffset(trailing ? -total : total);
    m_swipe->open = true;
    return true;
}

void UITableView::setSwipeOffset(double offset)
{
    if (!m_swipe)
        return;
    m_swipe->offset = offset;
    auto it = m_visible.find(m_swipe->indexPath);
    if (it == m_visible.end())
        return;
    auto& cell = *it->second;
    cell.setSwipeOffset(offset);
    double w = cell.bounds().width(), h = cell.bounds().height(), shown = std::abs(offset);
    auto& view = *m_swipe->actionsView;
    view.setFrame(m_swipe->trailing ? CGRectMake(w - shown, 0, shown, h) : CGRectMake(0, 0, shown, h));
    // The buttons share what is shown in proportion; the first one sits at
    // the swiped edge.
    double scale = m_swipe->width > 0 ? shown / m_swipe->width : 0;
    double x = m_swipe->trailing ? shown : 0;
    for (auto& b : view.subviews()) {
        double bw = b->frame().width() > 0 ? b->frame().width() : kActionMinWidth;
        double natural = std::max(kActionMinWidth, std::ceil(static_cast<UIButton&>(*b).sizeThatFits({ 0, 0 }).width + 30));
        bw = natural * scale;
        if (m_swipe->trailing) {
            x -= bw;
            b->setFrame(CGRectMake(x, 0, bw, h));
        } else {
            b->setFrame(CGRectMake(x, 0, bw, h));
            x += bw;
        }
    }
    // The first action takes up what a long swipe adds.
    if (!view.subviews().empty() && shown > m_swipe->width) {
        auto& first = view.subviews().front();
        CGRect f = first->frame();
        double extra = shown - m_swipe->width * scale;
        if (m_swipe->trailing)
            first->setFrame(CGRectMake(f.minX() - extra, 0, f.width() + extra, h));
        else
            first->setFrame(CGRectMake(f.minX(), 0, f.width() + extra, h));
    }
}

void UITableView::closeSwipeActions()
{
    if (!m_swipe)
        return;
    auto swipe = std::move(*m_swipe);
    m_swipe.reset();
    if (auto it = m_visible.find(swipe.indexPath); it != m_visible.end())
        it->second->setSwipeOffset(0);
    swipe.actionsView->removeFromSuperview();
    if (auto d = tableDelegate())
        d->tableView_didEndEditingRowAtIndexPath(*this, swipe.indexPath);
}

void UITableView::performSwipeAction(const std::shared_ptr<UIContextualAction>& action)
{
    if (!m_swipe)
        return;
    auto keep = sharedFromThis<UITableView>();
    UIView* source = m_swipe->actionsView.get();
    auto done = [weak = weakFromThis<UITableView>()](bool) {
        if (auto self = weak.lock())
            self->closeSwipeActions();
    };
    if (action->handler())
        action->handler()(*action, *source, done);
    else
        done(false);
}

void UITableView::handleSwipePan(UIPanGestureRecognizer& pan)
{
    auto keep = sharedFromThis<UITableView>();
    double dx = pan.translationInView(this).x;
    switch (pan.state()) {
    case UIGestureRecognizerState::Began: {
        CGPoint start = pan.locationInView(this) - pan.translationInView(this);
        auto ip = indexPathForRowAtPoint(start);
        if (!ip)
            return;
        if (m_swipe && m_swipe->indexPath == *ip && m_swipe->open) {
            m_swipe->startOffset = m_swipe->offset;
            return;
        }
        if (!openSwipeActions(*ip, dx < 0))
            return;
        m_swipe->open = false;
        m_swipe->startOffset = 0;
        setSwipeOffset(0);
        break;
    }
    case UIGestureRecognizerState::Changed: {
        if (!m_swipe)
            return;
        double limit = bounds().width();
        double o = m_swipe->startOffset + dx;
        o = m_swipe->trailing ? std::clamp(o, -limit, 0.0) : std::clamp(o, 0.0, limit);
        setSwipeOffset(o);
        break;
    }
    default: {
        if (!m_swipe)
            return;
        double shown = std::abs(m_swipe->offset);
        if (pan.state() == UIGestureRecognizerState::Ended && m_swipe->configuration->performsFirstActionWithFullSwipe()
            && shown > bounds().width() * 0.6) {
            m_swipe->open = true;
            performSwipeAction(m_swipe->configuration->actions().front());
        } else if (pan.state() == UIGestureRecognizerState::Ended && shown > m_swipe->width / 2) {
            setSwipeOffset(m_swipe->trailing ? -m_swipe->width : m_swipe->width);
            m_swipe->open = true;
        } else {
            closeSwipeActions();
        }
        break;
    }
    }
}

bool UITableView::panShouldBegin(CGPoint translation) const
{
    // Sideways drags on rows belong to the swipe actions.
    return std::abs(translation.y) >= std::abs(translation.x);
}

void UITableView::contentOffsetDidChange()
{
    if (m_swipe && isDragging())
        closeSwipeActions();
}

// Row and section changes.

void UITableView::record(const std::function<void(Update&)>& change)
{
    change(m_update);
    if (m_batchDepth == 0) {
        auto update = std::move(m_update);
        m_update = {};
        applyUpdate(std::move(update));
    }
}

void UITableView::beginUpdates() { ++m_batchDepth; }

void UITableView::endUpdates()
{
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth == 0) {
        auto update = std::move(m_update);
        m_update = {};
        applyUpdate(std::move(update));
    }
}

void UITableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion)
{
    beginUpdates();
    if (updates)
        updates();
    endUpdates();
    layoutIfNeeded();
    if (completion)
        DispatchQueue::main()->async([completion = std::move(completion)] { completion(true); });
}

void UITableView::insertRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    record([&](Update& u) { u.insertedRows.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::deleteRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    record([&](Update& u) { u.deletedRows.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::reloadRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    record([&](Update& u) { u.reloadedRows.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::moveRowAtIndexPath_toIndexPath(const NSIndexPath& from, const NSIndexPath& to)
{
    record([&](Update& u) { u.moves.push_back({ from, to }); });
}

void UITableView::insertSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation)
{
    record([&](Update& u) { u.insertedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::deleteSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation)
{
    record([&](Update& u) { u.deletedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::reloadSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation)
{
    record([&](Update& u) { u.reloadedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::applyUpdate(Update u)
{
    // Nothing loaded yet: the next layout reads everything anyway.
    if (m_needsReload)
        return;
    auto ds = dataSource();
    if (!ds) {
        reloadData();
        return;
    }
    closeSwipeActions();
    auto old = std::move(m_sections);
    m_sections.clear();
    long oldCount = long(old.size());
    long newCount = std::max(0L, ds->numberOfSectionsInTableView(*this));
    auto fail = [&](const std::string& why) {
        m_sections = std::move(old);
        logInvalid(why);
        loadData();
        setNeedsLayout();
    };

    // Sections: survivors keep their order around the inserted ones.
    std::vector<long> survivors;
    for (long s = 0; s < oldCount; ++s)
        if (!u.deletedSections.contains(s))
            survivors.push_back(s);
    for (long s : u.insertedSections)
        if (s < 0 || s >= newCount)
            return fail("inserted section " + std::to_string(s) + " is out of range");
    if (long(survivors.size() + u.insertedSections.size()) != newCount)
        return fail("section count " + std::to_string(newCount) + " does not match " + std::to_string(oldCount) + " - "
            + std::to_string(u.deletedSections.size()) + " + " + std::to_string(u.insertedSections.size()));
    std::vector<long> sectionSource(static_cast<std::size_t>(newCount), -1);
    {
        std::size_t next = 0;
        for (long s = 0; s < newCount; ++s)
            if (!u.insertedSections.contains(s))
                sectionSource[std::size_t(s)] = survivors[next++];
    }

    // Rows: where each new row comes from (an old row, or nothing).
    std::map<NSIndexPath, NSIndexPath> fromOld; // new -> old
    std::set<NSIndexPath> moveSources;
    for (auto& [from, to] : u.moves)
        moveSources.insert(from);
    std::vector<Section> fresh(static_cast<std::size_t>(newCount));
    for (long s = 0; s < newCount; ++s) {
        long os = sectionSource[std::size_t(s)];
        auto& sec = fresh[std::size_t(s)];
        sec.rows = std::max(0L, ds->tableView_numberOfRowsInSection(*this, s));
        sec.headerHeight = headerHeightFor(s);
        sec.footerHeight = footerHeightFor(s);
        sec.heights.assign(std::size_t(sec.rows), 0);
        sec.exact.assign(std::size_t(sec.rows), 0);
        if (os < 0 || u.reloadedSections.contains(os))
            continue;
        std::vector<char> fixed(std::size_t(sec.rows), 0);
        for (auto& ip : u.insertedRows)
            if (ip.section() == s) {
                if (ip.row() < 0 || ip.row() >= sec.rows)
                    return fail("inserted row " + ip.description() + " is out of range");
                fixed[std::size_t(ip.row())] = 1;
            }
        for (auto& [from, to] : u.moves)
            if (to.section() == s) {
                if (to.row() < 0 || to.row() >= sec.rows || from.section() < 0 || from.section() >= oldCount
                    || from.row() < 0 || from.row() >= old[std::size_t(from.section())].rows)
                    return fail("move " + from.description() + " -> " + to.description() + " is out of range");
                fixed[std::size_t(to.row())] = 1;
                fromOld[to] = from;
            }
        std::vector<long> rows;
        for (long r = 0; r < old[std::size_t(os)].rows; ++r) {
            NSIndexPath oip { os, r };
            if (!u.deletedRows.contains(oip) && !moveSources.contains(oip))
                rows.push_back(r);
        }
        long fixedCount = long(std::count(fixed.begin(), fixed.end(), 1));
        if (long(rows.size()) + fixedCount != sec.rows)
            return fail("rows in section " + std::to_string(s) + ": " + std::to_string(sec.rows) + " does not match "
                + std::to_string(rows.size()) + " kept + " + std::to_string(fixedCount) + " added");
        std::size_t next = 0;
        for (long r = 0; r < sec.rows; ++r)
            if (!fixed[std::size_t(r)])
                fromOld[{ s, r }] = { os, rows[next++] };
    }

    // Heights carry over; new and reloaded rows are asked again.
    m_sections = fresh;
    for (long s = 0; s < newCount; ++s) {
        auto& sec = m_sections[std::size_t(s)];
        for (long r = 0; r < sec.rows; ++r) {
            NSIndexPath ip { s, r };
            auto it = fromOld.find(ip);
            if (it != fromOld.end() && !u.reloadedRows.contains(it->second)) {
                const auto& os = old[std::size_t(it->second.section())];
                sec.heights[std::size_t(r)] = os.heights[std::size_t(it->second.row())];
                sec.exact[std::size_t(r)] = os.exact[std::size_t(it->second.row())];
                continue;
            }
            std::optional<double> estimate;
            if (auto d = tableDelegate())
                estimate = d->tableView_estimatedHeightForRowAtIndexPath(*this, ip);
            if (!estimate && m_estimatedRowHeight > 0)
                estimate = m_estimatedRowHeight;
            if (estimate && *estimate > 0) {
                sec.heights[std::size_t(r)] = *estimate;
            } else {
                sec.heights[std::size_t(r)] = rowHeightFor(ip, true);
                sec.exact[std::size_t(r)] = 1;
            }
        }
    }

    // Shown cells and the selection follow their rows; the others go.
    std::map<NSIndexPath, NSIndexPath> toNew;
    for (auto& [n, o] : fromOld)
        if (!u.reloadedRows.contains(o))
            toNew[o] = n;
    auto visible = std::move(m_visible);
    m_visible.clear();
    for (auto& [ip, cell] : visible) {
        auto it = toNew.find(ip);
        if (it != toNew.end())
            m_visible[it->second] = cell;
        else
            enqueueCell(ip, cell);
    }
    std::set<NSIndexPath> selected;
    for (auto& ip : m_selected)
        if (auto it = toNew.find(ip); it != toNew.end())
            selected.insert(it->second);
    m_selected = std::move(selected);
    for (auto& [s, v] : m_headers)
        recycleHeaderFooter(v);
    for (auto& [s, v] : m_footers)
        recycleHeaderFooter(v);
    m_headers.clear();
    m_footers.clear();
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
    computeGeometry();
    layoutIndex();
    setNeedsLayout();
}
