#pragma once
// JVSceneSelectDeviceViewController: the device and group picker of scene
// actions and conditions. The bar's tab strip of page titles (all devices,
// then each room) over a pager of the pages
// (JVSceneSelectDeviceSegmentViewController); a tap on a row opens the
// function list of the device or group (with the points the scene already
// sets on it), the device's own panel, or refuses an empty group or an offline sub-device with an alert.
//
//   JVSmartSceneUtil::gotoSelectActionDevice();
//
// The lists load once per screen; a failed load shows the error and keeps
// the loading view.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/scene/action/JVSceneSelectDeviceDataSource.h"
#include "features/scene/action/JVSceneSelectDeviceSegmentViewController.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTabPagingContainer;

class JVSceneSelectDeviceViewController : public JXBaseViewController,
                                          public JVSceneSelectDeviceSegmentViewControllerDelegate,
                                          public JVSegmentControlDelegate,
                                          public JVTabPagingContainerDataSource,
                                          public JVTabPagingContainerDelegate {
    JV_CLASS(JVSceneSelectDeviceViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDeviceType(std::uint64_t kind) { m_deviceType = kind; }
    void setSceneExtraInfo(Value extra) { m_extra = std::move(extra); }
    void setEntitySubIds(std::string ids) { m_subIds = std::move(ids); }
    std::uint64_t deviceType() const { return m_deviceType; }
    const Value& sceneExtraInfo() const { return m_extra; }
    const std::string& entitySubIds() const { return m_subIds; }

    void viewDidLoad() override;

    const std::shared_ptr<JVSceneSelectDeviceDataSource>& deviceDataSource() const { return m_source; }
    // Made on first use: the bar's tab strip of page titles.
    const std::shared_ptr<JVSegmentedControl>& segment();
    // Null until the lists have loaded.
    const std::shared_ptr<JVTabPagingContainer>& pagingView() const { return m_paging; }

    // The page delegate.
    std::shared_ptr<JVSceneSelectDeviceDataSource> externalDataSource() override { return m_source; }
    // The tab strip's delegate: a tab shows its page at once.
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;
    // The paging container's data source and delegate.
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;

private:
    void updatePages();

    std::uint64_t m_deviceType { 0 };
    Value m_extra = Value::dict();
    std::string m_subIds;
    std::shared_ptr<JVSceneSelectDeviceDataSource> m_source;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_paging;
};
