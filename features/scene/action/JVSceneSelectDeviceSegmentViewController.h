#pragma once
// JVSceneSelectDeviceSegmentViewController: one page of the device picker,
// a table of the page's device and group rows (or the empty row). The
// paging container hands it its index; it reads its rows from the data
// source its delegate offers, and hands a tapped row back to it.
//
//   page->setDelegate(screen);
//   page->updateItemIndex(2);                      // the second room
//
// Thread-safety: main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "features/scene/action/JVJXSceneDataMappingService.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSceneSelectDeviceDataSource;
class JVTableView;

class JVSceneSelectDeviceSegmentViewControllerDelegate {
public:
    virtual ~JVSceneSelectDeviceSegmentViewControllerDelegate() = default;
    virtual std::shared_ptr<JVSceneSelectDeviceDataSource> externalDataSource() = 0;
};

class JVSceneSelectDeviceSegmentViewController : public UIViewController {
    JV_CLASS(JVSceneSelectDeviceSegmentViewController, UIViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDelegate(std::weak_ptr<JVSceneSelectDeviceSegmentViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Takes the page's index and, through the delegate, its rows.
    void updateItemIndex(std::size_t index);
    std::size_t roomIndex() const { return m_roomIndex; }
    const std::vector<JVSceneMappingRow>& datas() const { return m_datas; }
    const Value& extendsDictionary() const { return m_extends; }
    const std::shared_ptr<JVTableView>& tableView();

private:
    void reloadTable();
    void didSelectRow(std::size_t row);

    std::weak_ptr<JVSceneSelectDeviceSegmentViewControllerDelegate> m_delegate;
    std::size_t m_roomIndex { 0 };
    std::vector<JVSceneMappingRow> m_datas;
    Value m_extends = Value::dict();
    std::shared_ptr<JVTableView> m_tableView;
};
