/*
 * Shows the rows of one picker page and sends taps back to the data source. An index handed in by
 * the pager is stored, the rows for it are copied from the source, and the table is described anew
 * from that copy. The same index is used again on a tap, so the source can find the row within the
 * right page. The source is reached through a weakly held delegate and looked up at each use.
 */
#include "features/scene/action/JVSceneSelectDeviceSegmentViewController.h"

#include "features/scene/action/JVSceneSelectDeviceDataSource.h"
#include "features/scene/action/JVSceneSelectDeviceEmptyTableViewCell.h"
#include "features/scene/action/JVSceneSelectDeviceTableViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"

JV_REGISTER_CLASS(JVSceneSelectDeviceSegmentViewController);
JV_INSTANCE_VARIABLES(JVSceneSelectDeviceSegmentViewController, m_tableView)

const std::shared_ptr<JVTableView>& JVSceneSelectDeviceSegmentViewController::tableView()
{
    // Made on first use, because updateItemIndex can need the table before viewDidLoad has run.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect::zero());
        m_tableView->setBackgroundColor(UIColor::clearColor());
        m_tableView->setSeparatorColor(UIColor::clearColor());
        // Keeps the last row clear of the home indicator.
        m_tableView->setContentInset({ 0, 0, JV_IsNotchScreen() ? 34.0 : 0.0, 0 });
        m_tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
        m_tableView->setEstimatedRowHeight(0);
        // Ties the two reuse names to cell classes by class name. reloadTable uses the same names,
        // so the two places must change together.
        m_tableView->jv_config([](JVTableViewMaker& m) {
            m.cls("CELL_ID", "JVSceneSelectDeviceTableViewCell");
            m.cls("EMPTY_CELL_ID", "JVSceneSelectDeviceEmptyTableViewCell");
        });
    }
    return m_tableView;
}

void JVSceneSelectDeviceSegmentViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    tableView()->setFrame(view()->bounds());
    tableView()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(tableView());
    // Shows rows that were taken before the view loaded, or the empty row if there are none yet.
    reloadTable();
}

void JVSceneSelectDeviceSegmentViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    tableView()->setAccessibilityIdentifier("setaction_devicelist");
}

void JVSceneSelectDeviceSegmentViewController::updateItemIndex(std::size_t index)
{
    m_roomIndex = index;
    auto delegate = m_delegate.lock();
    auto source = delegate ? delegate->externalDataSource() : nullptr;
    // Without a delegate or source the new index is kept, but the old rows stay and the table is
    // not rebuilt.
    if (!source)
        return;
    m_datas = source->devicesAtRoomIndex(index);
    m_extends = source->extendsDictionary();
    reloadTable();
}

void JVSceneSelectDeviceSegmentViewController::reloadTable()
{
    // The table is owned by this controller and keeps the tap blocks, so a strong pointer in them
    // would form a cycle.
    std::weak_ptr<JVSceneSelectDeviceSegmentViewController> weak = weakFromThis<JVSceneSelectDeviceSegmentViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("devices").headerHeight(0);
        if (m_datas.empty()) {
            // One row as high as the page replaces the device rows.
            m.cell("EMPTY_CELL_ID").height(JVSceneSelectDeviceEmptyTableViewCell::emptyViewHeight());
            return;
        }
        for (std::size_t i = 0; i < m_datas.size(); ++i)
            m.cell("CELL_ID").height(JVSceneSelectDeviceTableViewCell::deviceCellHeight()).rawModel(m_datas[i])
                .accessibilityIdentifier("setaction_devicelist_item")
                .selectBlock([weak, i](const auto&) {
                    // The page may be gone by the time a tap arrives. The captured i is the row's
                    // place in m_datas.
                    if (auto self = weak.lock())
                        self->didSelectRow(i);
                });
    });
}

void JVSceneSelectDeviceSegmentViewController::didSelectRow(std::size_t row)
{
    auto delegate = m_delegate.lock();
    if (auto source = delegate ? delegate->externalDataSource() : nullptr)
        source->selectedDeviceAtRoomIndex(m_roomIndex, NSIndexPath::indexPathForRow_inSection(long(row), 0));
}
