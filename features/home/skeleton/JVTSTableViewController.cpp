#include "features/home/skeleton/JVTSTableViewController.h"

#include <limits>

#include "platform/uikit/lists/UITableViewCell.h"

JV_REGISTER_CLASS(JVTSTableViewController);

namespace {

const char kHostTableKey = 0;
const char kComponentKey = 0;

} // namespace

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
    if (!m_disableFirstAutoRequst)
        loadData();
}

void JVTSTableViewController::loadData()
{
    auto request = m_requestDelegate.lock();
    std::weak_ptr<JVTSTableViewController> weak = weakFromThis<JVTSTableViewController>();
    auto finish = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->m_requestDelegate.lock())
            delegate->onRequestAfter();
        self->forceReload();
        self->afterRequestFinshed();
    };
    if (!request)
        return finish();
    request->onRequestbefore();
    request->fetchDataByType(0, finish, finish);
}

void JVTSTableViewController::rebuildRows()
{
    m_rows.clear();
    auto configDelegate = m_configDelegate.lock();
    auto config = configDelegate ? configDelegate->getViewConfig() : nullptr;
    if (!config || !m_dataProviderDelegate)
        return;
    for (const auto& item : config->cfgs()) {
        if (item->isMultipleInstance) {
            for (const auto& data : m_dataProviderDelegate->getGroupViewData(item->dataProtocol, item->viewIndentify))
                if (JVTSComponentClasses::dataAdopts(data, item->dataProtocol))
                    m_rows.push_back({ item, data });
        } else {
            auto data = m_dataProviderDelegate->getViewData(item->dataProtocol, item->viewIndentify);
            if (JVTSComponentClasses::dataAdopts(data, item->dataProtocol))
                m_rows.push_back({ item, data });
        }
    }
}

void JVTSTableViewController::forceReload()
{
    rebuildRows();
    tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> JVTSTableViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    const Row& row = m_rows.at(std::size_t(indexPath.row()));
    const std::string& cls = row.item->viewClass;
    auto cell = tableView.dequeueReusableCellWithIdentifier(cls);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, cls);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setBackgroundColor(UIColor::clearColor());
    }
    auto component = cell->attached<std::shared_ptr<UIView>>(&kComponentKey);
    if (!component || !*component) {
        auto operations = JVTSComponentClasses::find(cls);
        auto view = operations ? operations->getComponentView() : nullptr;
        if (!view)
            return cell;
        cell->contentView()->addSubview(view);
        cell->setAttached(&kComponentKey, view);
        component = cell->attached<std::shared_ptr<UIView>>(&kComponentKey);
    }
    auto view = *component;
    auto operations = JVTSComponentClasses::find(cls);
    CGFloat width = this->view()->bounds().size.width;
    CGSize size = operations ? operations->getViewSizeWithEntity(row.data, CGSize { width, std::numeric_limits<double>::max() })
                             : CGSize {};
    view->setAttached(&kHostTableKey, weakFromThis<JVTSTableViewController>());
    if (auto* host = dynamic_cast<JVTSIViewComponent*>(view.get())) {
        host->setData(row.data);
        host->setEventDelegate(m_callbackDelegate);
    }
    view->setFrame(CGRectMake(0, 0, width, size.height));
    view->setHidden(size.height <= 0);
    if (auto* host = dynamic_cast<JVTSIViewComponent*>(view.get()))
        host->refreshWithData(row.data);
    return cell;
}

std::optional<double> JVTSTableViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const Row& row = m_rows.at(std::size_t(indexPath.row()));
    auto operations = JVTSComponentClasses::find(row.item->viewClass);
    if (!operations)
        return 0.0;
    CGFloat width = view()->bounds().size.width;
    return std::max<double>(operations->getViewSizeWithEntity(row.data, CGSize { width, std::numeric_limits<double>::max() }).height, 0);
}

std::shared_ptr<UIView> JVTSTableViewController::componentViewAtRow(std::size_t row) const
{
    if (!m_tableView)
        return nullptr;
    auto cell = m_tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(row), 0));
    if (!cell)
        return nullptr;
    auto component = cell->attached<std::shared_ptr<UIView>>(&kComponentKey);
    return component ? *component : nullptr;
}

void JVTSTableViewController::componentNeedsUpdateSize(UIView& view)
{
    auto host = view.attached<std::weak_ptr<JVTSTableViewController>>(&kHostTableKey);
    auto table = host ? host->lock() : nullptr;
    if (table && table->m_tableView)
        table->m_tableView->reloadData();
}
