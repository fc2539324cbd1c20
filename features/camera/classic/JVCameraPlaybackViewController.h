#pragma once
// JVCameraPlaybackViewController: the list-style classic panel's own page
// for a camera's SD card recordings, one day at a time. Under the video
// (with its mask and status overlay) a date bar opens the month calendar,
// and the day's recordings are listed newest first; the first plays at
// once, a tap plays another. Turning the phone, or the mask's full-screen
// button, shows the video full screen.
//
//   auto page = std::make_shared<JVCameraPlaybackViewController>();
//   page->setCamera(panel->camera());     // the panel's own camera object
//   nav->pushViewController(page, true);
//
// The page opens no camera of its own: it connects the panel's when
// needed, stops its live picture, and leaves it connected on the way out.
// A sleeping camera is woken first, within a limit. A card that is
// abnormal, formatting or missing is said so and nothing connects; an
// abnormal one is offered a format.
//
// Thread-safety: main thread only; timers run on the platform clock.

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "features/camera/classic/JVCameraCalendarService.h"
#include "features/camera/classic/JVCameraPlaybackMaskView.h"
#include "features/camera/classic/JVCameraRecordListView.h"
#include "features/camera/classic/JVCameraStatusView.h"
#include "features/camera/classic/JVClassicSDCard.h"
#include "features/camera/classic/JVClassicWakeUp.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "uikit/camera/calendar/JVCameraCalendarView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraLoadingView;
class NSTimer;

class JVCameraPlaybackViewController : public JVBaseCameraViewController,
                                       public JarvoSmartCameraObserver,
                                       public JarvoSmartCameraDPObserver,
                                       public JVCameraRecordListViewDelegate,
                                       public JVCameraCalendarViewDataSource,
                                       public JVCameraCalendarViewDelegate,
                                       public JVClassicWakeUpDelegate {
    JV_CLASS(JVCameraPlaybackViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kBackgroundDisconnectDelay = 15;
    static constexpr double kGap = 55;
    static constexpr double kDateBarHeight = 48;

    JVCameraPlaybackViewController();
    ~JVCameraPlaybackViewController() override;

    void setCamera(std::shared_ptr<JarvoSmartCamera> camera);
    std::shared_ptr<JarvoSmartCamera> currentCamera() const override { return m_camera; }
    const std::shared_ptr<JarvoSmartCamera>& camera() const { return m_camera; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    // The window turns: the bar goes at once, the video moves with the
    // turn, and the page's orientation (and in portrait its bar) follows
    // once it has ended.
    void viewWillTransitionToSize(CGSize size, const std::shared_ptr<UIViewControllerTransitionCoordinator>& coordinator) override;
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return 26; }

    void startStream();
    void connect(std::function<void()> success, std::function<void(const NSError&)> failure);
    // Whether playback may start; otherwise says what the card is doing.
    bool checkSDCardAvailable();
    void doFormatAction();
    void awakenAction();
    void getRecordPeriods(std::int32_t year, std::int32_t month, std::int32_t day);
    // Plays one recording; its two instants in the slices' shifted form.
    void playbackWithStartDate(double startDate, double stopDate);
    void resetVideoView();
    void muteAction();
    // The mask's play button: resumes a paused playback, else pauses it.
    void playOrPauseAction();
    // A tap on the video: in landscape, the exit and sound controls go or come back.
    void singleTapAction();
    bool isMaskCtrHidden() const { return m_isMaskCtrHidden; }
    void fullScreenAction(bool fullScreen);
    void calendarAction();
    void showError(const std::string& text);
    void didEnterBackground();
    void disConnectInBackground();
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }

    CGRect videoFrame() const;
    bool isAwaking() const { return m_wakeUp && m_wakeUp->isAwaking(); }
    const std::vector<JVCameraRecordModel>& periods() const { return m_periods; }
    const std::optional<std::vector<int>>& playBackDays() const { return m_playBackDays; }
    JVCameraCalendarService& calendarService() { return m_calendar; }
    const std::shared_ptr<JVCameraStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<JVCameraPlaybackMaskView>& maskView() const { return m_mask; }
    const std::shared_ptr<JVCameraRecordListView>& recordListView() const { return m_list; }
    const std::shared_ptr<JVCameraCalendarView>& calendarView() const { return m_calendarView; }
    const std::shared_ptr<UIButton>& calendarSelectButton() const { return m_dateButton; }
    const std::shared_ptr<UIView>& calendarBar() const { return m_dateBar; }
    const std::shared_ptr<JVCameraLoadingView>& firmwareLoadingView() const { return *m_formatRing; }
    const JVClassicSDCard::FormatRing& formatRing() const { return m_formatRing; }
    // The card's points, over this camera's data-point manager.
    std::shared_ptr<JarvoSmartCameraStorage> sdCardManager();

    // Observers and delegates.
    void cameraDidDisconnected(JarvoSmartCamera&) override;
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr&) override;
    void camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t) override;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override;
    void cameraRecordListView_didSelectedRecord(JVCameraRecordListView&, const JVCameraRecordModel&) override;
    std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t, std::int64_t,
        std::int64_t day) override;
    void calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month) override;
    void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month,
        std::int64_t day, const NSDate& date) override;
    void wakeUpWillWake() override;
    void wakeUpCameraAwake() override;
    void wakeUpDidConnect() override;
    void wakeUpDidFail() override;
    void wakeUpConnectFailed(const NSError& error) override;

    // The bar's back item: the presented screen's, white.
    JVNavigationBarItemPtr leftBackItemWhenNormal();

private:
    void initData();
    void setUpNav();
    void initView();
    void registNotification();
    void removeNotification();
    void layoutForOrientation(bool portrait);
    // The video at `frame`, the status centred on it, the mask full screen or not.
    void placeVideo(const CGRect& frame, bool fullScreen);
    void cancelBackgroundDisconnect();
    using Day = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    void askRecordPeriods(const Day& day);
    // Between the start of its appearance and the start of its leaving.
    bool isShown() const;
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager();
    JVClassicWakeUp& wakeUp();
    template<class F> auto weakly(F f);

    std::shared_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::shared_ptr<JarvoSmartCameraStorage> m_sdCard;
    std::unique_ptr<JVClassicWakeUp> m_wakeUp;
    std::vector<JVCameraRecordModel> m_periods;
    // A day asked for while another is out replaces it, and the camera
    // object answers the replaced asker empty; so one day is asked at a
    // time: the day still out, and the one to show.
    std::optional<Day> m_askedDay;
    Day m_wantedDay {};
    // Counts record starts, so the end of a replaced one is told apart.
    std::uint64_t m_playGeneration { 0 };
    bool m_isMaskCtrHidden { false };
    std::optional<std::vector<int>> m_playBackDays;
    JVCameraCalendarService m_calendar;
    std::shared_ptr<JVCameraPlaybackMaskView> m_mask;
    std::shared_ptr<JVCameraStatusView> m_statusView;
    std::shared_ptr<UIView> m_dateBar;
    std::shared_ptr<UIButton> m_dateButton;
    std::shared_ptr<JVCameraRecordListView> m_list;
    std::shared_ptr<JVCameraCalendarView> m_calendarView;
    JVClassicSDCard::FormatRing m_formatRing { std::make_shared<std::shared_ptr<JVCameraLoadingView>>() };
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::vector<NSNotificationCenter::Token> m_tokens;
};
