#pragma once
// The template table screen: one section of rows built from a component
// configuration and a data provider (a multiple-instance item gives one row
// per element of its list, a single one a row for its object; a row whose
// data does not answer the item's data protocol is left out). Each row
// hosts one component view made by its class's getComponentView, sized by
// getViewSizeWithEntity at the screen's width, hidden at height 0.
//
//   page->setConfigDelegate(handler);
//   page->setRequestDelegate(handler);
//   page->setDataProviderDelegate(pageModel);
//   page->setCallbackDelegate(controller);   // the components' events
//   page->forceReload();
//
// Every component's event delegate is the table's callback handler
// (JVTSBaseCallbackHandler): it answers size and reload requests against
// this table and passes every event on to the callback delegate. Rows tell
// their components when they show, stop showing and are selected; with
// resetVisibleCellHierarchy each lower row draws over the rows above it.
//
// Thread-safety: main thread.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "features/home/skeleton/JVTSBaseCallbackHandler.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skeleton/JVTSViewConfig.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSTDataSource;

class JVTSTableViewController : public JXBaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
    JV_CLASS(JVTSTableViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    struct Row {
        JVTSViewConfigItem::Self item;
        JVTSViewDataPtr data;
    };

    void viewDidLoad() override;

    void setConfigDelegate(std::weak_ptr<JVTSViewConfigProtocol> d) { m_configDelegate = std::move(d); }
    void setRequestDelegate(std::weak_ptr<JVTSViewRequestProtocol> d) { m_requestDelegate = std::move(d); }
    void setDataProviderDelegate(std::shared_ptr<JVTSIViewDataProvider> d) { m_dataProviderDelegate = std::move(d); }
    std::shared_ptr<JVTSIViewDataProvider> dataProviderDelegate() const { return m_dataProviderDelegate; }
    void setCallbackDelegate(std::weak_ptr<JVTSViewCallbackProtocol> d);
    // The event delegate of every hosted component; made on first use.
    std::shared_ptr<JVTSBaseCallbackHandler> callbackHandler();
    void setDisableFirstAutoRequst(bool v) { m_disableFirstAutoRequst = v; }
    void setResetVisibleCellHierarchy(bool v) { m_resetVisibleCellHierarchy = v; }
    // The depth a row's cell was given by the restacking (nullopt before).
    static std::optional<double> stackDepthOfCell(const UITableViewCell& cell);
    std::shared_ptr<UITableView> tableView();

    // Asks the request delegate (its before hook, then a fetch of type 0),
    // then rebuilds on success and failure alike. With no request delegate
    // (or one gone) nothing starts and the rows stay.
    void startLoadData();
    void forceReloadData() { startLoadData(); }
    // A fetch of that type, without the before hook.
    void doRequestByType(std::int64_t type);
    // Rebuilds the rows and reloads without a request.
    void forceReload();
    // The rows of the last load; nothing before the first.
    std::shared_ptr<JVSTDataSource> ds() const { return m_ds; }
    // Asks the data again and reloads only the rows whose data changed, as
    // long as none of them changes height and the rows stay the same
    // kinds in the same order; otherwise reloads the whole list.
    void reloadChangedRows();
    // The rows whose data was replaced, each pair the old data and the new,
    // told by the data's owner: only those rows are looked at and reloaded.
    // Old data this page does not show is passed over. A row whose height
    // or kind would change falls back to reloadChangedRows.
    using Replacement = std::pair<JVTSViewDataPtr, JVTSViewDataPtr>;
    void reloadReplacedRows(const std::vector<Replacement>& replaced);
    const std::vector<Row>& rows() const { return m_rows; }
    // The component view shown for a row; null when the row is not on screen.
    std::shared_ptr<UIView> componentViewAtRow(std::size_t row) const;

    // The row of a component view this table placed; nullopt for any other.
    std::optional<NSIndexPath> indexPathOfComponentView(const UIView& view) const;

    // UITableView.
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_rows.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell,
        const NSIndexPath& indexPath) override;
    void tableView_didEndDisplayingCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell,
        const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    virtual void beforeViewDidLoad() { }
    // After the first load has started (unless it is disabled).
    virtual void afterViewDidLoad() { }
    virtual void afterRequestFinshed() { }
    void rebuildRows();
    // Rebuilds m_rowOfData from m_rows.
    void indexRows();

private:
    // A fetch's answer, either way: the after hook, the rows, the finished hook.
    void requestFinish();

    std::shared_ptr<JVSTDataSource> m_ds;
    std::weak_ptr<JVTSViewConfigProtocol> m_configDelegate;
    std::weak_ptr<JVTSViewRequestProtocol> m_requestDelegate;
    std::shared_ptr<JVTSIViewDataProvider> m_dataProviderDelegate;
    std::weak_ptr<JVTSViewCallbackProtocol> m_callbackDelegate;
    std::shared_ptr<JVTSBaseCallbackHandler> m_callbackHandler;
    bool m_disableFirstAutoRequst { false };
    bool m_resetVisibleCellHierarchy { false };
    std::shared_ptr<UITableView> m_tableView;
    std::vector<Row> m_rows;
    // Where each row's data sits in m_rows, kept with it.
    std::unordered_multimap<const JVTSIViewData*, std::size_t> m_rowOfData;

    const Row* rowAt(const NSIndexPath& indexPath) const;
    double heightOfRow(const Row& row);
    static std::shared_ptr<UIView> componentOfCell(const UITableViewCell& cell);
    void restackCells(UITableView& tableView, UITableViewCell& appearing, const NSIndexPath& indexPath);
};
