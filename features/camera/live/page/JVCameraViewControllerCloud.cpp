// The live page's cloud tab: the strip of the day's cloud events, the way
// to the cloud page on the page's own cloud presenter (so a chosen event
// plays there) and to the purchase of a plan.

#include "features/camera/cloud/page/JVCameraCloudPage.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraCloudPurchase.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "platform/foundation/Dispatch.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {
// The strip shows this many events; one more item leads to the cloud page.
constexpr std::int64_t kStripEvents = 9;
// The cloud page plays from the cloud: the live link goes this much later.
constexpr double kLiveDropDelay = 0.5;
} // namespace

// Made on the first call and kept in the member, so the strip, the refresh and the pushed cloud
// page work on one presenter. If creation gives null nothing is kept, and the next call tries
// again; callers here test for null before loading.
const std::shared_ptr<JVCameraCloudPresenter>& JVCameraViewController::cloudPresenter()
{
    if (!m_cloudPresenter)
        m_cloudPresenter = JVCameraCloudPresenter::initWithDeviceId(devId());
    return m_cloudPresenter;
}

void JVCameraViewController::addCloudEventView()
{
    m_cloudEventView = std::make_shared<JVCameraCloudEventView>();
    // sharedFromThis needs the page to be owned by a shared_ptr already, so this cannot run from
    // the constructor.
    m_cloudEventView->setDelegate(sharedFromThis<JVCameraViewController>());
    // All 64 bits set stands in as the state until loadCloudData reports one.
    m_cloudEventView->setServiceState(~std::uint64_t(0));
}

void JVCameraViewController::requestCloudData()
{
    auto cloud = cloudPresenter();
    if (!cloud || !m_cloudEventView)
        return;
    // The steps are chained: the service state reaches the strip first, then the events are asked
    // for, and the strip reloads once that request calls back. The error is ignored, so a failed
    // request reloads it too. Each callback holds the page weakly.
    cloud->loadCloudData(weakly([](JVCameraViewController& self, JarvoSmartCameraCloudState state) {
        self.m_cloudEventView->setServiceState(std::uint64_t(state));
        self.m_cloudPresenter->requestEventListWithLimit(kStripEvents,
            self.weakly([](JVCameraViewController& page, const std::optional<NSError>&) { page.m_cloudEventView->reloadData(); }));
    }));
}

std::int64_t JVCameraViewController::numberOfItems()
{
    if (!m_cloudPresenter)
        return 0;
    std::int64_t count = m_cloudPresenter->eventCount();
    // A full strip gets one more item: 9 events give 10 items, while 4 give 4 and none give 0.
    return count == kStripEvents ? count + 1 : count;
}

std::int64_t JVCameraViewController::numberOfCloudVideoItems()
{
    // Counts the days with cloud storage, not the events.
    return m_cloudPresenter ? std::int64_t(m_cloudPresenter->cloudStorageDays().size()) : 0;
}

void JVCameraViewController::presentCell_atIndex(JVCameraCloudEventCell& cell, std::int64_t index)
{
    if (m_cloudPresenter)
        m_cloudPresenter->presentCloudEventCell(cell, index);
}

void JVCameraViewController::didRefresh()
{
    auto cloud = cloudPresenter();
    if (!cloud)
        return;
    // Asks for the day info again before the events; unlike requestCloudData it leaves the service
    // state as it was.
    cloud->requestCloudStorageDayInfo(weakly([](JVCameraViewController& self) {
        self.m_cloudPresenter->requestEventListWithLimit(kStripEvents,
            self.weakly([](JVCameraViewController& page, const std::optional<NSError>&) { page.m_cloudEventView->reloadData(); }));
    }));
}

void JVCameraViewController::didSelectedItemAtIndex(std::int64_t index)
{
    // With 9 events the extra item has index 9, which fails the test, so nothing is selected and
    // the page just opens. An event is selected before the push because the cloud page shares this
    // presenter.
    if (m_cloudPresenter && index < m_cloudPresenter->eventCount())
        m_cloudPresenter->selectedEventAtIndex(index);
    cloudAction();
}

void JVCameraViewController::gotoCloudVideoViewController()
{
    cloudAction();
}

void JVCameraViewController::cloudAction()
{
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        auto nav = self.navigationController();
        if (!leave || !nav)
            return;
        nav->pushViewController(jv_cloud_pageWithPresenter(self.devId(), self.cloudPresenter()), true);
        // The delayed block holds only the camera presenter, and weakly, so it neither keeps the
        // page alive nor needs it.
        std::weak_ptr<JVCameraPresenter> weak = self.presenter();
        DispatchQueue::main()->after(kLiveDropDelay, [weak] {
            if (auto presenter = weak.lock())
                presenter->disConnect();
        });
    }));
}

void JVCameraViewController::gotoCloudServicePurchase()
{
    gotoCloudStorageSetting();
}

void JVCameraViewController::gotoCloudStorageSetting()
{
    // Leaving is decided in the callback: on NO the purchase is not opened and the page stays.
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        if (!leave)
            return;
        jv_camera_gotoCloudPurchase(self.smartDevice());
    }));
}

void JVCameraViewController::buyCloudStorageLog() { jv_camera_logCloudPurchase(); }
