// The live page's memory points and its tabs (cloud events, pad, points,
// cruise): the strip of the cloud's
// list, adding one where the camera looks now, going to one, renaming one,
// and the sheet that deletes.

#include "features/camera/live/cruise/JVCameraCruiseSettingViewController.h"
#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "features/camera/live/ptz/JVCameraFocusPointNameDialog.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

// Fills the tabs under the picture and runs the memory points from the list to the camera and
// back. m_focusPoints is the page's copy of the list and m_focusView shows it; reloadFocusPoint
// replaces both, and a rename patches the copy and shows it again. Adding goes from addFocusAction
// through the name dialog to didAddFocusPointWithName, which reloads on success. Deleting is left
// to a sheet whose closing reloads. Answers from the presenter come back through weakly, so they
// do not hold the page.
void JVCameraViewController::addPageView()
{
    m_pageView = std::make_shared<JVCameraPageView>();
    std::vector<JVCameraPageItem> items;
    auto tab = [&](const char* name, const char* title, const char* identifier, std::shared_ptr<UIView> page) {
        auto item = JVCameraPageItem::itemWithImage(jv_ipc_panel_imageNamed(std::string("jv_camera_tab_") + name),
            jv_localized(title), std::move(page));
        item.accessibilityIdentifier = identifier;
        items.push_back(std::move(item));
    };
    bool shared = presenter()->isShare();
    // The cloud tab is added unconditionally and first, which fixes it at index 0 and the pad,
    // when there is one, at index 1. The opening choice at the end of this method relies on that
    // order.
    tab("cloud", "ipc_panel_button_cstorage", "jarvo_ipc_dev_tab_cloud", m_cloudEventView);
    if (presenter()->isSupportPTZ())
        tab("control", "ipc_panel_button_direction", "jarvo_ipc_dev_tab_direction", m_ptzControlView);
    if (!shared && presenter()->isSupportFocusPoint())
        tab("focus", "ipc_panel_button_memory_point", "jarvo_ipc_dev_tab_memory_point", m_focusView);
    if (!shared && (presenter()->isSupportCruise() || presenter()->dpManager()->isSupportDP(JVCameraLiveDP::kMotionTracking))) {
        // The cruise list is a child page whose view is the tab's page.
        m_cruiseSetting = std::make_shared<JVCameraCruiseSettingViewController>();
        // The device and the data point manager go in before view() is asked for below, because
        // that call may load the child's view, which can then use them.
        m_cruiseSetting->devId = devId();
        m_cruiseSetting->setDpManager(presenter()->dpManager());
        addChildViewController(m_cruiseSetting);
        tab("cruise", "ipc_panel_button_cruise", "jarvo_ipc_dev_tab_cruise", m_cruiseSetting->view());
    }
    m_pageView->setItems(std::move(items));
    // A lone tab needs no bar to switch with.
    m_pageView->hideTabBar(m_pageView->items().size() <= 1);
    // An online camera with a motor opens on its pad, any other on its events.
    m_pageView->switchItemAtIndex(presenter()->isSupportPTZ() && presenter()->isOnline() ? 1 : 0);
    view()->addSubview(m_pageView);
}

// Answers whether points are locked and, when they are, also shows the reason, so a caller just
// returns. The text is about adding; PTZFocusViewEditBtnAction makes the same check itself to show
// its own text about deleting.
bool JVCameraViewController::focusPointsLocked()
{
    if (presenter()->couldOperateFocusPoint())
        return false;
    JVCameraToastView::showError_inView(jv_localized("ipc_errmasg_add_memory_point_cruise"), view());
    return true;
}

// Fetches the whole list anew. On an error the old points stay in both the copy and the strip, and
// either answer takes down the progress HUD.
void JVCameraViewController::reloadFocusPoint()
{
    if (!presenter()->isSupportFocusPoint())
        return;
    presenter()->requestFocusPoints(
        weakly([](JVCameraViewController& self, const std::vector<JVCameraFocusPointModel>& points) {
            self.m_focusPoints = points;
            self.m_focusView->setFocusPoints(points);
            JVProgressHUD::hideHUDForKeyWindow();
        }),
        weakly([](JVCameraViewController& self, const NSError& error) {
            JVProgressHUD::hideHUDForKeyWindow();
            JVCameraToastView::showError_inView(error.localizedDescription(), self.view());
        }));
}

void JVCameraViewController::focusChanged(const NSNotification& note)
{
    // Adds and deletes change the list; a go-to does not.
    if (JVCameraFocusPointCommand::reportChangesList(note.userInfo))
        reloadFocusPoint();
}

// Optical zoom runs while a zoom button is held.
void JVCameraViewController::zoomInAction()
{
    // A true result means the tools are disabled, and then no zoom is started.
    if (!explainDisabledTools())
        presenter()->startZoomInOrZoomOutWithType(true, nullptr, zoomFailed());
}

void JVCameraViewController::zoomOutAction()
{
    if (!explainDisabledTools())
        presenter()->startZoomInOrZoomOutWithType(false, nullptr, zoomFailed());
}

// Unlike the two starts, the stop is not held back by disabled tools: if they become disabled
// during a press, the release still has to stop the lens.
void JVCameraViewController::stopZoomAction() { presenter()->stopZoomInOrOutWithSuccess(nullptr, zoomFailed()); }

// A lens that did not move says so over the picture.
std::function<void(const NSError&)> JVCameraViewController::zoomFailed()
{
    return weakly([](JVCameraViewController& self, const NSError& error) { self.toast(error.localizedDescription(), true); });
}

// Checked before the name dialog opens, so nobody types a name for a point that cannot be added.
// The lock comes first, so a locked page with a full list shows the lock's message alone.
bool JVCameraViewController::couldAddFocusPoint()
{
    if (focusPointsLocked())
        return false;
    if (m_focusPoints.size() == kMaxFocusPoints) {
        JVCameraToastView::showError_inView(jv_localized("ipc_errmsg_add_memory_point_max"), view());
        return false;
    }
    return true;
}

void JVCameraViewController::addFocusAction()
{
    if (!couldAddFocusPoint())
        return;
    JVCameraFocusPointNameDialog::showInputNameWithOriginName("",
        weakly([](JVCameraViewController& self, const std::string& name) { self.didAddFocusPointWithName(name); }));
}

void JVCameraViewController::didAddFocusPointWithName(const std::string& name)
{
    // A refused name yields the key of the text that explains it; an empty result means the name
    // may be used.
    if (auto refusal = JVCameraFocusPointNameDialog::refusalOfName(name)) {
        JVCameraToastView::showError_inView(jv_localized(*refusal), view());
        return;
    }
    // Asked again because the state may have changed while the dialog was open.
    if (focusPointsLocked())
        return;
    JVProgressHUD::showHUDToKeyWindow();
    presenter()->addFocusPointWithName(name, weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        JVProgressHUD::hideHUDForKeyWindow();
        if (error) {
            self.toast(error->localizedDescription(), true);
            return;
        }
        self.reloadFocusPoint();
        self.addFocusPointSuccessAnimating();
    }));
}

// Shows the current frame over the video and shrinks it to a dot, as a sign that the point was
// stored.
void JVCameraViewController::addFocusPointSuccessAnimating()
{
    double w = JV_ScreenWidth();
    auto picture = std::make_shared<UIImageView>(presenter()->currentFrameImage());
    // Sized 16:9 to the screen's width, so 400 wide gives 225 high. The centre is then converted
    // from the gesture view's coordinates to the page's, since the picture is added to the page's
    // view.
    picture->setFrame({ 0, 0, w, w * 9 / 16 });
    picture->setCenter(m_videoGestureView->convertPoint_toView(
        { m_videoGestureView->bounds().size.width * 0.5, m_videoGestureView->bounds().size.height * 0.5 }, view().get()));
    view()->addSubview(picture);
    // The picture shrinks away towards the strip.
    double bottom = JV_ScreenHeight() - (JV_IsNotchScreen() ? 60 : 25);
    // The delayed removal holds the picture weakly, so it does not prolong its life if the page
    // goes first. Otherwise the dot leaves the page 2 s after the 0.5 s animation ends.
    std::weak_ptr<UIImageView> weak = picture;
    UIView::animateWithDuration_delay_options_animations_completion(0.5, 0, UIViewAnimationOptionCurveEaseIn,
        [picture, w, bottom] { picture->setFrame({ w * 5 / 8 - 0.5, bottom - 1, 1, 1 }); }, [weak](bool) {
        DispatchQueue::main()->after(2, [weak] {
            if (auto view = weak.lock())
                view->removeFromSuperview();
        });
    });
}

// An index past the end is ignored, which also covers an empty list.
void JVCameraViewController::focusOnPointAt(std::size_t index)
{
    // A cruise does not lock going to a point: the camera says what it does.
    if (index >= m_focusPoints.size())
        return;
    presenter()->focusOnPoint(m_focusPoints[index], weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        if (error)
            JVCameraToastView::showError_inView(error->localizedDescription(), self.view());
    }));
}

void JVCameraViewController::focusOnPoint(const JVCameraFocusPointModel& point)
{
    // One tap, one go-to: the first point that is this one, by its cloud
    // record and its camera number together.
    for (std::size_t i = 0; i < m_focusPoints.size(); ++i)
        if (m_focusPoints[i].pointId == point.pointId && m_focusPoints[i].mpId == point.mpId) {
            focusOnPointAt(i);
            return;
        }
}

void JVCameraViewController::editFocusPointName(const JVCameraFocusPointModel& point)
{
    JVCameraFocusPointNameDialog::showInputNameWithOriginName(point.name,
        weakly([point](JVCameraViewController& self, const std::string& name) { self.didChangeFocusPoint(point, name); }));
}

void JVCameraViewController::didChangeFocusPoint(const JVCameraFocusPointModel& point, const std::string& name)
{
    // The presenter and the completion share this one copy. On success the list takes the name
    // that stands in it, and the point is found again by both ids because the list may have been
    // reloaded meanwhile.
    auto target = std::make_shared<JVCameraFocusPointModel>(point);
    JVProgressHUD::showHUDToKeyWindow();
    presenter()->changeFocusPoint(target, name,
        weakly([target](JVCameraViewController& self, const std::optional<NSError>& error) {
            JVProgressHUD::hideHUDForKeyWindow();
            if (error) {
                JVCameraToastView::showError_inView(error->localizedDescription(), self.view());
                return;
            }
            for (auto& p : self.m_focusPoints)
                if (p.pointId == target->pointId && p.mpId == target->mpId) {
                    p.name = target->name;
                    break;
                }
            // The strip gets the whole list again, as it was given its own points by
            // setFocusPoints and does not see the change above.
            self.m_focusView->setFocusPoints(self.m_focusPoints);
        }));
}

void JVCameraViewController::PTZFocusViewEditBtnAction()
{
    if (!presenter()->couldOperateFocusPoint()) {
        JVCameraToastView::showError_inView(jv_localized("ipc_errmsg_del_memory_point_cruise"), view());
        return;
    }
    auto sheet = std::make_shared<JVCameraPTZFocusPointEditViewController>();
    sheet->devId = devId();
    sheet->presenter = presenter();
    // The sheet works through the same presenter but does not touch m_focusPoints, so the list is
    // fetched again when it closes.
    sheet->closeBlock = weakly([](JVCameraViewController& self) { self.reloadFocusPoint(); });
    // Over the current context the live page stays visible behind the sheet.
    sheet->setModalPresentationStyle(UIModalPresentationStyle::OverCurrentContext);
    sheet->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
    presentViewController(sheet, true);
}
