/*
 * Shows a template configuration as a one-section table whose rows host component views chosen by
 * class name. A load runs from startLoadData through the request delegate to requestFinish, which
 * rebuilds m_rows from the data source and reloads the table; the table then asks back for heights
 * and cells. m_rows and m_rowOfData describe the same rows and must change together, since
 * reloadReplacedRows finds rows by data pointer through the index. Partial reloads are used where
 * row kinds and heights stay the same, and otherwise give way to a full reload.
 */
#include "features/home/skeleton/JVTSTableViewController.h"

#include <algorithm>
#include <limits>

#include "features/home/skeleton/JVSTDataSource.h"
#include "features/home/skeleton/JVTSIViewComponentCell.h"

JV_REGISTER_CLASS(JVTSTableViewController);
JV_INSTANCE_VARIABLES(JVTSTableViewController, m_tableView)

namespace {

// Keys for values attached to views and cells: the address is the key, so each needs its own
// object and the zeros mean nothing.
const char kHostTableKey = 0;
const char kRowKey = 0;
const char kStackDepthKey = 0;

} // namespace

void JVTSTableViewController::setCallbackDelegate(std::weak_ptr<JVTSViewCallbackProtocol> d)
{
    // Stored before callbackHandler() is called, because that call may create the handler and then
    // reads m_callbackDelegate.
    m_callbackDelegate = d;
    callbackHandler()->setOutterCallbackHandler(std::move(d));
}

std::shared_ptr<JVTSBaseCallbackHandler> JVTSTableViewController::callbackHandler()
{
    if (!m_callbackHandler) {
        m_callbackHandler = JVTSBaseCallbackHandler::create(weakFromThis<JVTSTableViewController>());
        m_callbackHandler->setOutterCallbackHandler(m_callbackDelegate);
    }
    return m_callbackHandler;
}

const JVTSTableViewController::Row* JVTSTableViewController::rowAt(const NSIndexPath& indexPath) const
{
    // A path from the table may be older than the rows, so callers must handle null. The pointer
    // holds only until m_rows is next rebuilt.
    if (indexPath.section() != 0 || indexPath.row() < 0 || std::size_t(indexPath.row()) >= m_rows.size())
        return nullptr;
    return &m_rows[std::size_t(indexPath.row())];
}

std::shared_ptr<UIView> JVTSTableViewController::componentOfCell(const UITableViewCell& cell)
{
    const auto* hosting = dynamic_cast<const JVTSIViewComponentCell*>(&cell);
    return hosting ? hosting->getComponentView() : nullptr;
}

std::shared_ptr<UITableView> JVTSTableViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<UITableView>(CGRect::zero(), UITableViewStyle::Plain);
        m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        m_tableView->setBackgroundColor(UIColor::clearColor());
    }
    return m_tableView;
}

void JVTSTableViewController::viewDidLoad()
{
    beforeViewDidLoad();
    JXBaseViewController::viewDidLoad();
    auto table = tableView();
    table->setFrame(view()->bounds());
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setDataSource(weakFromThis<JVTSTableViewController>());
    table->setDelegate(weakFromThis<JVTSTableViewController>());
    view()->addSubview(table);
    // The load starts once the table is wired up and in the view, so a fetcher that answers at
    // once finds it ready.
    if (!m_disableFirstAutoRequst)
        startLoadData();
    afterViewDidLoad();
}

void JVTSTableViewController::startLoadData()
{
    // Without a fetcher there is nothing new to show: the rows stay.
    auto request = m_requestDelegate.lock();
    if (!request)
        return;
    request->onRequestbefore();
    doRequestByType(0);
}

void JVTSTableViewController::doRequestByType(std::int64_t type)
{
    auto request = m_requestDelegate.lock();
    if (!request)
        return;
    std::weak_ptr<JVTSTableViewController> weak = weakFromThis<JVTSTableViewController>();
    // Success and failure end alike: the rows are rebuilt from whatever the provider now holds.
    // The weak capture lets a late answer do nothing once the controller is gone.
    auto finish = [weak] {
        if (auto self = weak.lock())
            self->requestFinish();
    };
    request->fetchDataByType(type, finish, finish);
}

void JVTSTableViewController::requestFinish()
{
    if (auto delegate = m_requestDelegate.lock())
        delegate->onRequestAfter();
    forceReload();
    afterRequestFinshed();
}

void JVTSTableViewController::rebuildRows()
{
    m_rows.clear();
    m_rowOfData.clear();
    auto configDelegate = m_configDelegate.lock();
    m_ds = JVSTDataSource::initWithEntity_andConfig(m_dataProviderDelegate,
        configDelegate ? configDelegate->getViewConfig() : nullptr);
    for (const auto& cell : m_ds->cellItems())
        m_rows.push_back({ cell->cfgItem, cell->entity });
    indexRows();
}

void JVTSTableViewController::indexRows()
{
    m_rowOfData.clear();
    m_rowOfData.reserve(m_rows.size());
    // The keys are raw pointers, kept valid by the shared pointers in m_rows. One object may fill
    // several rows: data A, B, A files A under 0 and 2, and B under 1.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rowOfData.emplace(m_rows[i].data.get(), i);
}

void JVTSTableViewController::forceReload()
{
    rebuildRows();
    tableView()->reloadData();
}

void JVTSTableViewController::reloadChangedRows()
{
    // Moved out first because rebuildRows clears m_rows. Holding the old rows also keeps their
    // data alive, so a new object cannot take an old address and pass for unchanged.
    std::vector<Row> before = std::move(m_rows);
    rebuildRows();
    auto table = tableView();
    if (before.size() != m_rows.size())
        return table->reloadData();
    auto heightOf = [this](const Row& row) { return heightOfRow(row); };
    std::vector<NSIndexPath> changed;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Configs may be made afresh for each ask: the same kind of row is
        // the same view class for the same data.
        const auto& was = *before[i].item;
        const auto& now = *m_rows[i].item;
        if (was.viewClass != now.viewClass || was.dataProtocol != now.dataProtocol || was.viewIndentify != now.viewIndentify)
            return table->reloadData();
        // Identity decides, not content: an object altered in place counts as unchanged and its
        // row is not reloaded.
        if (before[i].data == m_rows[i].data)
            continue;
        // Both heights are measured now, at the current width. With five rows and new data in 1
        // and 3, equal heights reload just those two; a different height in row 3 reloads the
        // whole table.
        if (heightOf(before[i]) != heightOf(m_rows[i]))
            return table->reloadData();
        changed.push_back(NSIndexPath::indexPathForRow_inSection(long(i), 0));
    }
    if (!changed.empty())
        table->reloadRowsAtIndexPaths_withRowAnimation(changed, UITableViewRowAnimation::None);
}

double JVTSTableViewController::heightOfRow(const Row& row)
{
    auto operations = JVTSComponentClasses::find(row.item->viewClass);
    CGFloat width = view()->bounds().size.width;
    // The unlimited height lets the component report what it needs at this width; an unregistered
    // class counts as 0.
    return operations ? operations->getViewSizeWithEntity(row.data, CGSize { width, std::numeric_limits<double>::max() }).height
                      : 0.0;
}

void JVTSTableViewController::reloadReplacedRows(const std::vector<Replacement>& replaced)
{
    // Checked first, changed after: a fallback starts from the rows as they were.
    std::vector<std::pair<std::size_t, JVTSViewDataPtr>> found;
    for (const auto& [old, now] : replaced) {
        if (!old || !now)
            continue;
        auto [first, last] = m_rowOfData.equal_range(old.get());
        for (auto it = first; it != last; ++it) {
            const Row& row = m_rows[it->second];
            Row next { row.item, now };
            // One unfit or resized replacement sends the whole batch to reloadChangedRows, which
            // reads the provider again instead of using the pairs given here.
            if (!JVTSComponentClasses::dataAdopts(now, row.item->dataProtocol) || heightOfRow(row) != heightOfRow(next))
                return reloadChangedRows();
            found.emplace_back(it->second, now);
        }
    }
    if (found.empty())
        return;
    std::vector<NSIndexPath> changed;
    for (auto& [index, now] : found) {
        // The index entry goes first, while m_rows still holds the old pointer it is filed under.
        // Matching the row number spares other rows showing the same object, and the loop must
        // stop after the erase because its iterator is no longer valid.
        auto [first, last] = m_rowOfData.equal_range(m_rows[index].data.get());
        for (auto it = first; it != last; ++it)
            if (it->second == index) {
                m_rowOfData.erase(it);
                break;
            }
        m_rowOfData.emplace(now.get(), index);
        m_rows[index].data = std::move(now);
        changed.push_back(NSIndexPath::indexPathForRow_inSection(long(index), 0));
    }
    tableView()->reloadRowsAtIndexPaths_withRowAnimation(changed, UITableViewRowAnimation::None);
}

std::shared_ptr<UITableViewCell> JVTSTableViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    const Row* found = rowAt(indexPath);
    if (!found) {
        // Nothing loaded for this row yet: an empty cell.
        return std::make_shared<JVTSIViewComponentCell>("");
    }
    const Row& row = *found;
    const std::string& cls = row.item->viewClass;
    // The view class doubles as the reuse identifier, so a view found in a dequeued cell is of the
    // class this row needs.
    auto cell = std::dynamic_pointer_cast<JVTSIViewComponentCell>(tableView.dequeueReusableCellWithIdentifier(cls));
    if (!cell) {
        cell = std::make_shared<JVTSIViewComponentCell>(cls);
        auto operations = JVTSComponentClasses::find(cls);
        if (operations && JVTSComponentClasses::dataAdopts(row.data, row.item->dataProtocol))
            cell->addComponentView(operations->getComponentView());
    }
    auto view = cell->getComponentView();
    if (!view)
        return cell;
    auto operations = JVTSComponentClasses::find(cls);
    CGFloat width = this->view()->bounds().size.width;
    CGSize size = operations ? operations->getViewSizeWithEntity(row.data, CGSize { width, std::numeric_limits<double>::max() })
                             : CGSize {};
    // indexPathOfComponentView reads these back. They are written at each configuration because a
    // reused view still carries its former row.
    view->setAttached(&kHostTableKey, weakFromThis<JVTSTableViewController>());
    view->setAttached(&kRowKey, indexPath);
    if (auto* host = dynamic_cast<JVTSIViewComponent*>(view.get())) {
        // Data, path and delegate are set here, and the frame below, before refreshWithData, so a
        // component can rely on them while refreshing.
        host->setData(row.data);
        host->setIndexPath(indexPath.section(), indexPath.row());
        host->setEventDelegate(callbackHandler());
    }
    view->setFrame(CGRectMake(0, 0, width, size.height));
    // A component that asks for no height stays in its cell but hidden; the next configuration
    // decides again, so it can reappear with other data.
    view->setHidden(size.height <= 0);
    if (auto* host = dynamic_cast<JVTSIViewComponent*>(view.get()))
        host->refreshWithData(row.data);
    return cell;
}

std::optional<double> JVTSTableViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const Row* row = rowAt(indexPath);
    if (!row)
        return 0.0;
    auto operations = JVTSComponentClasses::find(row->item->viewClass);
    if (!operations)
        return 0.0;
    CGFloat width = view()->bounds().size.width;
    // A negative height becomes 0, the same answer as for missing rows and unregistered classes.
    return std::max<double>(operations->getViewSizeWithEntity(row->data, CGSize { width, std::numeric_limits<double>::max() }).height, 0);
}

std::shared_ptr<UIView> JVTSTableViewController::componentViewAtRow(std::size_t row) const
{
    if (!m_tableView)
        return nullptr;
    auto cell = m_tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(row), 0));
    return cell ? componentOfCell(*cell) : nullptr;
}

std::optional<NSIndexPath> JVTSTableViewController::indexPathOfComponentView(const UIView& view) const
{
    auto host = view.attached<std::weak_ptr<JVTSTableViewController>>(&kHostTableKey);
    if (!host || host->lock().get() != this)
        return std::nullopt;
    auto row = view.attached<NSIndexPath>(&kRowKey);
    // The attached path may outlast its row, so it is checked against the present rows.
    if (!row || !rowAt(*row))
        return std::nullopt;
    return *row;
}

std::optional<double> JVTSTableViewController::stackDepthOfCell(const UITableViewCell& cell)
{
    auto depth = cell.attached<double>(&kStackDepthKey);
    return depth ? std::optional<double>(*depth) : std::nullopt;
}

void JVTSTableViewController::restackCells(UITableView& tableView, UITableViewCell& appearing, const NSIndexPath& indexPath)
{
    // Depth 10 per visible place: a lower row draws over the rows above.
    auto visible = tableView.visibleCells();
    auto rows = tableView.indexPathsForVisibleRows();
    std::vector<std::pair<double, UITableViewCell*>> order;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        double depth = 10.0 * double(i) + 10;
        visible[i]->setAttached(&kStackDepthKey, depth);
        order.emplace_back(depth, visible[i].get());
    }
    bool above = !rows.empty() && indexPath < rows.front();
    // With three visible cells at 10, 20 and 30, a cell entering above gets 0 and one entering
    // below gets 40.
    double depth = above ? 0 : 10.0 * double(visible.size()) + 10;
    appearing.setAttached(&kStackDepthKey, depth);
    order.emplace_back(depth, &appearing);
    // The compositor draws siblings in order: later is nearer.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each call puts its cell on top, so going in rising depth leaves the highest depth in front.
    for (const auto& [unused, cell] : order)
        if (auto parent = cell->superview())
            parent->bringSubviewToFront(cell);
}

void JVTSTableViewController::tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell,
    const NSIndexPath& indexPath)
{
    if (m_resetVisibleCellHierarchy)
        restackCells(tableView, cell, indexPath);
    const Row* row = rowAt(indexPath);
    auto* component = dynamic_cast<JVTSIViewComponent*>(componentOfCell(cell).get());
    if (!row || !component)
        return;
    component->refreshWithData(row->data);
    component->cellWillDisplayAtIndexPath(indexPath.section(), indexPath.row());
}

void JVTSTableViewController::tableView_didEndDisplayingCell_forRowAtIndexPath(UITableView&, UITableViewCell& cell,
    const NSIndexPath& indexPath)
{
    // The row is not looked up, as it may already be gone from m_rows when its cell leaves the
    // screen.
    if (auto* component = dynamic_cast<JVTSIViewComponent*>(componentOfCell(cell).get()))
        component->cellDidEndDisplayAtIndexPath(indexPath.section(), indexPath.row());
}

void JVTSTableViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    auto* component = cell ? dynamic_cast<JVTSIViewComponent*>(componentOfCell(*cell).get()) : nullptr;
    if (component)
        component->cellDidSelectRowAtIndexPath(indexPath.section(), indexPath.row());
}
