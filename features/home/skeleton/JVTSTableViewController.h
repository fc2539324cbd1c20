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
// A component that changes its own height sends viewComponentNeedsUpdateSize
// to its event delegate; the delegate hands the view to
// JVTSTableViewController::componentNeedsUpdateSize, which re-queries the
// heights of the table that hosts it.
//
// Thread-safety: main thread.

#include <memory>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skeleton/JVTSViewConfig.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"

class JVTSTableViewController : public JXBaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
    JV_CLASS(JVTSTableViewController, JXBaseViewController)
public:
    struct Row {
        JVTSViewConfigItem::Self item;
        JVTSViewDataPtr data;
    };

    void viewDidLoad() override;

    void setConfigDelegate(std::weak_ptr<JVTSViewConfigProtocol> d) { m_configDelegate = std::move(d); }
    void setRequestDelegate(std::weak_ptr<JVTSViewRequestProtocol> d) { m_requestDelegate = std::move(d); }
    void setDataProviderDelegate(std::shared_ptr<JVTSIViewDataProvider> d) { m_dataProviderDelegate = std::move(d); }
    std::shared_ptr<JVTSIViewDataProvider> dataProviderDelegate() const { return m_dataProviderDelegate; }
    void setCallbackDelegate(std::weak_ptr<JVTSViewCallbackProtocol> d) { m_callbackDelegate = std::move(d); }
    void setDisableFirstAutoRequst(bool v) { m_disableFirstAutoRequst = v; }
    std::shared_ptr<UITableView> tableView();

    // Asks the request delegate, then rebuilds (on success and failure).
    void loadData();
    // Rebuilds the rows and reloads without a request.
    void forceReload();
    const std::vector<Row>& rows() const { return m_rows; }
    // The component view shown for a row; null when the row is not on screen.
    std::shared_ptr<UIView> componentViewAtRow(std::size_t row) const;

    // Re-queries the heights of the table hosting `view`.
    static void componentNeedsUpdateSize(UIView& view);

    // UITableView.
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_rows.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    virtual void beforeViewDidLoad() { }
    virtual void afterRequestFinshed() { }
    void rebuildRows();

private:
    std::weak_ptr<JVTSViewConfigProtocol> m_configDelegate;
    std::weak_ptr<JVTSViewRequestProtocol> m_requestDelegate;
    std::shared_ptr<JVTSIViewDataProvider> m_dataProviderDelegate;
    std::weak_ptr<JVTSViewCallbackProtocol> m_callbackDelegate;
    bool m_disableFirstAutoRequst { false };
    std::shared_ptr<UITableView> m_tableView;
    std::vector<Row> m_rows;
};
