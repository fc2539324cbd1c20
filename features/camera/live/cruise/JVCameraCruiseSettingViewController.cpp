/*
 * Shows a device's motion-tracking and cruise settings as rows and writes the user's changes back
 * through a shared data point manager. Display state flows one way: loadData copies the manager's
 * values into members, and reloadDataSource puts them into the rows and lays them out. The
 * switches don't change those members themselves; they write to the manager and reload once it
 * answers. Notifications, appearing and closing a sheet lead to the same reload. The count of
 * focus points comes separately from a service request, and decides whether a cruise being
 * switched on may keep its mode.
 */
#include "features/camera/live/cruise/JVCameraCruiseSettingViewController.h"

#include "features/camera/live/cruise/JVCameraCruiseSheets.h"
#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/dark/JVBlackBaseCameraCellFactory.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCruiseSettingViewController);
JV_INSTANCE_VARIABLES(JVCameraCruiseSettingViewController, m_list, m_trackingRow, m_cruiseRow, m_modeCell)

namespace {
constexpr double kRowHeight = 56;

// The switch answers its own touches; the row's tap takes the rest.
class RowTapOutsideSwitch : public UIGestureRecognizerDelegate {
public:
    // Held weakly, so the filter doesn't keep the switch alive.
    explicit RowTapOutsideSwitch(std::weak_ptr<UIView> control) : m_switch(std::move(control)) { }
    std::optional<bool> gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer&, UITouch& touch) override
    {
        auto control = m_switch.lock();
        auto hit = touch.view();
        // The descendant check covers touches landing on a view inside the switch. With the switch
        // gone or no hit view, the row takes the touch.
        return !(control && hit && (hit == control || hit->isDescendantOfView(control.get())));
    }

private:
    std::weak_ptr<UIView> m_switch;
};
} // namespace

// Wraps a callback so that it holds the page weakly: a reply arriving after the page is gone is
// dropped, and during a call the locked pointer keeps the page alive. It uses sharedFromThis, so
// the page must already be owned by a shared_ptr, which rules out the constructor and destructor.
template<class F> auto JVCameraCruiseSettingViewController::weakly(F f)
{
    std::weak_ptr<JVCameraCruiseSettingViewController> weak = sharedFromThis<JVCameraCruiseSettingViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JVCameraCruiseSettingViewController::~JVCameraCruiseSettingViewController()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
}

// Made on first use from devId, so set devId or pass a manager before anything here reads a value.
// Once made, the manager stays, even if devId changes later.
const std::shared_ptr<JarvoSmartCameraDPManager>& JVCameraCruiseSettingViewController::dpManager()
{
    if (!m_dp)
        m_dp = JarvoSmartCameraDPManager::initWithDeviceId(devId);
    return m_dp;
}

std::shared_ptr<JVCameraSettingCell> JVCameraCruiseSettingViewController::makeSwitchRow(const char* title,
    void (JVCameraCruiseSettingViewController::*action)())
{
    auto row = std::make_shared<JVCameraSettingCell>();
    JVBlackBaseCameraCellFactory::styleBlackSettingCell(*row);
    row->setTitle_subTitle_showArrow(jv_localized(title), "", false);
    row->setTitleColor(UIColor::colorWithWhite(1, 0.8));
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(weakly([action](JVCameraCruiseSettingViewController& self, UIGestureRecognizer&) { (self.*action)(); }));
    auto filter = std::make_shared<RowTapOutsideSwitch>(row->switchButton());
    tap->setDelegate(filter);
    // The page owns the filter here, so it outlives this function even if the recognizer refers to
    // its delegate weakly.
    m_rowTapFilters.push_back(filter);
    row->addGestureRecognizer(tap);
    m_list->addSubview(row);
    return row;
}

void JVCameraCruiseSettingViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    m_list = std::make_shared<UIScrollView>();
    m_list->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(m_list);
    // reloadDataSource and layoutRows check only m_list before using all three rows, so the rows
    // must be made before anything can trigger a reload.
    m_trackingRow = makeSwitchRow("ipc_motion_tracking_settings", &JVCameraCruiseSettingViewController::motionTrackingSwitch);
    m_cruiseRow = makeSwitchRow("ipc_cruise_settings", &JVCameraCruiseSettingViewController::cruiseSwitch);
    m_modeCell = std::make_shared<JVCameraPTZCruiseModeCell>();
    m_modeCell->goCruiseModeSetting = weakly([](JVCameraCruiseSettingViewController& self) { self.presentModeSheet(); });
    m_modeCell->goCruiseTimeModeSetting = weakly([](JVCameraCruiseSettingViewController& self) { self.presentTimeSheet(); });
    m_list->addSubview(m_modeCell);
    reloadFocusPoint();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVCameraCruiseSettingViewController>();
    m_tokens.push_back(center.addObserver(self, kJVCameraFocusChangedNotification,
        weakly([](JVCameraCruiseSettingViewController& page, const NSNotification& note) { page.focusChanged(note); })));
    m_tokens.push_back(center.addObserver(self, kJVCameraCruiseStateChangedNotification,
        weakly([](JVCameraCruiseSettingViewController& page, const NSNotification& note) { page.cruiseChanged(note); })));
    reloadDataSource();
}

// Adds and deletes change the count of points; a go-to does not.
void JVCameraCruiseSettingViewController::focusChanged(const NSNotification& note)
{
    if (JVCameraFocusPointCommand::reportChangesList(note.userInfo))
        reloadFocusPoint();
}

void JVCameraCruiseSettingViewController::cruiseChanged(const NSNotification&) { reloadDataSource(); }

std::optional<std::string> JVCameraCruiseSettingViewController::getCruiseTime()
{
    return JVCameraCruiseWindow::displayTextOfDPValue(dpManager()->valueForDP(JVCameraLiveDP::kCruiseTime));
}

void JVCameraCruiseSettingViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    reloadDataSource();
}

void JVCameraCruiseSettingViewController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    layoutRows();
}

void JVCameraCruiseSettingViewController::reloadFocusPoint()
{
    // The reply sets m_focusCount later; until then the old count stands, 0 at first. A failed
    // request or a result that isn't an array also gives 0, which onEnableCruise takes as too few
    // points.
    m_ptzService = std::make_shared<JVCameraPTZService>();
    m_ptzService->requestFocusPointsWithDeviceId(devId,
        weakly([](JVCameraCruiseSettingViewController& self, const Value& result) {
            self.m_focusCount = result.isArray() ? std::int64_t(result.count()) : 0;
        }),
        weakly([](JVCameraCruiseSettingViewController& self, const NSError&) { self.m_focusCount = 0; }));
}

void JVCameraCruiseSettingViewController::loadData()
{
    using namespace JVCameraLiveDP;
    auto& dp = dpManager();
    // Values of an unsupported data point are not read, so the members keep what they had. Support
    // for the cruise switch also stands for its mode and time mode.
    if (dp->isSupportDP(kMotionTracking))
        m_motionTracking = dp->valueForDP(kMotionTracking).boolValue();
    if (dp->isSupportDP(kCruiseSetting)) {
        m_cruiseOn = dp->valueForDP(kCruiseSetting).boolValue();
        m_cruiseMode = dp->valueForDP(kCruiseMode).intValue();
        m_cruiseTimeMode = JVCameraCruiseTimeMode::fromDPValue(dp->valueForDP(kCruiseTimeMode));
    }
}

void JVCameraCruiseSettingViewController::reloadDataSource()
{
    // A reload can be asked for before the view has loaded, when there are no rows yet.
    if (!m_list)
        return;
    loadData();
    auto& dp = dpManager();
    std::weak_ptr<JVCameraCruiseSettingViewController> weak = sharedFromThis<JVCameraCruiseSettingViewController>();
    // Adapts a page method without arguments to the switch's handler, which passes the UISwitch.
    // It holds the page weakly, since the page owns the rows that receive these handlers.
    auto on = [weak](void (JVCameraCruiseSettingViewController::*action)()) {
        return [weak, action](UISwitch&) {
            if (auto self = weak.lock())
                (self.get()->*action)();
        };
    };
    m_trackingRow->setHidden(!dp->isSupportDP(JVCameraLiveDP::kMotionTracking));
    // Passing the stored value on every reload also puts the switch back after a write that
    // failed.
    m_trackingRow->setSwitchChanged(on(&JVCameraCruiseSettingViewController::motionTrackingSwitch), m_motionTracking);
    bool cruise = dp->isSupportDP(JVCameraLiveDP::kCruiseSetting);
    m_cruiseRow->setHidden(!cruise);
    m_cruiseRow->setSwitchChanged(on(&JVCameraCruiseSettingViewController::cruiseSwitch), m_cruiseOn);
    // The tiles need both support and a running cruise; this reload follows a switch write, so
    // they appear or go with it.
    m_modeCell->setHidden(!cruise || !m_cruiseOn);
    m_modeCell->setCruiseMode_cruiseTimeMode_cruiseTime(m_cruiseMode, m_cruiseTimeMode, getCruiseTime());
    layoutRows();
}

void JVCameraCruiseSettingViewController::layoutRows()
{
    if (!m_list)
        return;
    CGSize size = view()->bounds().size;
    m_list->setFrame(view()->bounds());
    double y = 0;
    for (const std::shared_ptr<UIView>& row : { std::shared_ptr<UIView>(m_trackingRow), std::shared_ptr<UIView>(m_cruiseRow),
             std::shared_ptr<UIView>(m_modeCell) }) {
        // A hidden row takes no height and those below move up. With all three shown they start at
        // 0, 56 and 112; without tracking, the cruise row starts at 0 and the tiles at 56.
        if (row->isHidden())
            continue;
        double h = row == m_modeCell ? JVCameraPTZCruiseModeCell::kHeight : kRowHeight;
        row->setFrame({ 0, y, size.width, h });
        y += h;
    }
    m_list->setContentSize({ size.width, y });
}

// Reached from both the switch and a tap on the row. The member stays as it is until a reload, so
// a second call before then sends the same value again.
void JVCameraCruiseSettingViewController::motionTrackingSwitch()
{
    JVProgressHUD::showDefaultLoadingMessage("", view());
    // The stored value, not the switch's: a switch that moved alone snaps back.
    dpManager()->setValue_forDP(Value(!m_motionTracking), JVCameraLiveDP::kMotionTracking,
        weakly([](JVCameraCruiseSettingViewController& self, const Value&) {
            JVProgressHUD::hideHUDFor(self.view());
            self.reloadDataSource();
        }),
        weakly([](JVCameraCruiseSettingViewController& self, const NSError& error) {
            JVProgressHUD::hideHUDFor(self.view());
            // Reloading first returns the switch to the stored value before the error shows.
            self.reloadDataSource();
            JXProgressUtils::showError(error);
        }));
}

void JVCameraCruiseSettingViewController::cruiseSwitch()
{
    JVProgressHUD::showDefaultLoadingMessage("", view());
    // Fixed before the write, because a notification may reload m_cruiseOn before the reply
    // arrives, and onEnableCruise needs the value that was sent.
    bool value = !m_cruiseOn;
    dpManager()->setValue_forDP(Value(value), JVCameraLiveDP::kCruiseSetting,
        weakly([value](JVCameraCruiseSettingViewController& self, const Value&) {
            // The loading message stays up through the possible second write for the mode; only
            // the completion hides it and reloads.
            self.onEnableCruise(value, self.weakly([](JVCameraCruiseSettingViewController& page) {
                JVProgressHUD::hideHUDFor(page.view());
                page.reloadDataSource();
            }));
        }),
        weakly([](JVCameraCruiseSettingViewController& self, const NSError& error) {
            JVProgressHUD::hideHUDFor(self.view());
            self.reloadDataSource();
            JXProgressUtils::showError(error);
        }));
}

// Calls complete once on every path. Switching on in mode 1 with one point writes mode "0" and
// completes on the reply; with two points, in another mode or when switching off, it completes at
// once. The mode tested is the one last loaded, not read afresh.
void JVCameraCruiseSettingViewController::onEnableCruise(bool on, std::function<void()> complete)
{
    // A memory-point cruise needs two points; with fewer it goes panoramic.
    if (!(on && m_cruiseMode == 1 && m_focusCount <= 1)) {
        complete();
        return;
    }
    dpManager()->setValue_forDP(Value("0"), JVCameraLiveDP::kCruiseMode, [complete](const Value&) { complete(); },
        weakly([complete](JVCameraCruiseSettingViewController& self, const NSError& error) {
            // Completing first hides the loading message, so the toast isn't shown beneath it. The
            // cruise itself stays on, as its own write had succeeded.
            complete();
            JVCameraToastView::showError_inView(error.localizedDescription(), self.view());
        }));
}

void JVCameraCruiseSettingViewController::presentModeSheet()
{
    auto sheet = std::make_shared<JVCameraCruiseModeSettingViewController>();
    sheet->devId = devId;
    // The sheet works on this page's manager, so the reload on closing reads from the same object
    // the sheet was given.
    sheet->setDpManager(dpManager());
    sheet->closeBlock = weakly([](JVCameraCruiseSettingViewController& self) { self.reloadDataSource(); });
    JVCameraCruiseSheet::present(*this, sheet);
}

void JVCameraCruiseSettingViewController::presentTimeSheet()
{
    auto sheet = std::make_shared<JVCameraCruiseTimeModeSettingViewController>();
    sheet->devId = devId;
    sheet->setDpManager(dpManager());
    sheet->closeBlock = weakly([](JVCameraCruiseSettingViewController& self) { self.reloadDataSource(); });
    JVCameraCruiseSheet::present(*this, sheet);
}
