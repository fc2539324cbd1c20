// The multi-channel playback's views and controls: the bar, the players,
// the date, the time bars, the calendar and the control bar.

#include "features/camera/station/JVCameraMultiPlaybackViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

// Builds the playback screen once, then turns touches into changes of selection, page, day and
// pause. A selection passes through the players and comes back to selectionChanged, which sets the
// tools for the chosen channel. A new page or day ends in loadDataAtRange for the visible
// channels, so m_currentPage or the date has to be set before that call. Pausing takes effect in
// the cameras' answers, which change m_paused and then pass through updatePausedState to
// updateRecordState, where recording in turn locks the players and the time bars.
void JVCameraMultiPlaybackViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setUpNav();
    m_clockRunning = false;
    view()->setBackgroundColor(UIColor::blackColor());
    // Has to come before the steps below, which use the time bars, the control bar and the players
    // without a null check.
    setUpViews();
    updateDate(NSDate::now());
    // The day opens at 00:00:00 under the cursor.
    m_timeLine->setCurrentTime(0);
    // The tools stay off until selectionChanged finds the selected channel playing back. With no
    // channels at all, selectItemAtIndex(0) returns early and they stay off.
    m_controlBar->enableAllButton(false);
    m_players->setPlayViewArray(m_playViewList);
    placeNames();
    selectItemAtIndex(0);
    loadDataAtRange(visibleRange());
}

void JVCameraMultiPlaybackViewController::setUpNav()
{
    setStatusBarStyle(UIStatusBarStyle::LightContent);
    setJv_topBarBackgroundColor(*this, JV_HexColor(0x1B1B1B));
    setJv_topBarSeparatorAlpha(*this, 0);
    // Without a back item the title below is still set.
    if (auto back = jv_naviPresentBackItem(*this)) {
        back->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(*this, back);
    }
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_basic_playback")).normalTintColor(UIColor::whiteColor())
            .titleFont(UIFont::systemFontOfSize(17)).userInteractionEnabled(false);
    }));
}

// Stacks the players, the date and the time bars down from the top bar and hangs the control bar
// from the bottom edge. On a 375 by 667 view with a status bar of 20, the players start at 64 and
// are 210.94 high, the date starts at 274.94, the time bars run from 327.94 to 542.94, and a 68
// high control bar starts at 599.
void JVCameraMultiPlaybackViewController::setUpViews()
{
    // sharedFromThis needs the page to be owned by a shared_ptr already, so this cannot run from
    // the constructor.
    auto self = sharedFromThis<JVCameraMultiPlaybackViewController>();
    double w = JV_ScreenWidth(), h = view()->bounds().size.height;
    double top = JV_StatusBarHeight() + 44;
    double gridH = w * 9 / 16;
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_players = std::make_shared<JVCameraMultiPlayerView>(CGRect { 0, top, w, gridH });
    m_players->setBackgroundColor(UIColor::blackColor());
    m_players->setNumOfPerPage(m_pageSize);
    m_players->collectionView()->setAccessibilityIdentifier("jarvo_ipc_multi_playback_grid");
    m_players->setDelegate(std::weak_ptr<JVCameraMultiPlayerViewDelegate>(self));
    view()->addSubview(m_players);

    m_dateButton = std::make_shared<UIButton>(CGRect { 0, top + gridH, w, kDateHeight });
    m_dateButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_dateButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_dateButton->setBackgroundColor(UIColor::clearColor());
    m_dateButton->setAccessibilityIdentifier("jarvo_ipc_playback_date");
    // Read as "Calendar" with the day as its value, as a screen reader says it.
    m_dateButton->setAccessibilityLabel(jv_localized("ipc_panel_button_calendar"));
    // The page owns the button and the button keeps this handler. Through weakly the handler holds
    // the page only weakly, so the two do not keep each other alive.
    m_dateButton->addTarget(weakly([](JVCameraMultiPlaybackViewController& page, UIControl&) { page.dateButtonAction(); }),
        UIControlEventTouchUpInside);
    if (auto arrow = jv_ipc_panel_imageNamed("pps_date_down_arrow")) {
        auto arrowView = std::make_shared<UIImageView>(arrow);
        // Centres the 8 by 6 arrow 60 points right of the button's middle; 26.5 is half of
        // kDateHeight and has to follow it. At a width of 375 the arrow's origin is (243.5, 23.5).
        arrowView->setFrame({ w / 2 + 60 - 4, 26.5 - 3, 8, 6 });
        arrowView->setAlpha(0.5);
        m_dateButton->addSubview(arrowView);
    }
    view()->addSubview(m_dateButton);

    m_timeLine = std::make_shared<JVCameraMultiTimeLineView>(CGRect { 0, top + gridH + kDateHeight, w, kTimeLineHeight });
    m_timeLine->setDataSource(self);
    m_timeLine->setDelegate(self);
    m_timeLine->setAccessibilityIdentifier("jarvo_ipc_multi_playback_timeline");
    view()->addSubview(m_timeLine);

    // The extra 34 points on a notched screen make the bar grow upwards, since its frame is
    // measured from the bottom edge.
    double barH = JV_IsNotchScreen() ? 102 : 68;
    m_controlBar = std::make_shared<JVCameraControlBar>(CGRect { 0, h - barH, w, barH });
    m_controlBar->setBackgroundColor(JV_HexColor(0x1A1A1A));
    m_controlBar->setItems(controlBarItems());
    view()->addSubview(m_controlBar);

    m_calendar = std::make_shared<JVCameraBlackCalendarView>(view()->bounds(), false);
    m_calendar->setDataSource(self);
    m_calendar->setDelegate(self);
    // Hidden until the date is tapped. It fills the whole view and is added last, so once shown it
    // lies over all the other parts.
    m_calendar->setHidden(true);
    view()->addSubview(m_calendar);
}

// The name goes into both picture names: "tool_pause" gives "jv_camera_tool_pause_normal" and
// "jv_camera_tool_pause_highlighted". A missing highlighted picture is skipped. The handler
// captures just the member pointer and is handed the page when it runs.
std::shared_ptr<JVCameraToolBarButtonItem> JVCameraMultiPlaybackViewController::toolBarButtonItemWithName(const std::string& name,
    void (JVCameraMultiPlaybackViewController::*action)())
{
    auto item = JVCameraToolBarButtonItem::itemWithImage(jv_ipc_panel_imageNamed("jv_camera_" + name + "_normal"),
        sharedFromThis<JVCameraMultiPlaybackViewController>(), [action](JVCameraMultiPlaybackViewController& page) { (page.*action)(); });
    if (auto lit = jv_ipc_panel_imageNamed("jv_camera_" + name + "_highlighted"))
        item->setImage_forState(lit, UIControlStateHighlighted);
    return item;
}

// The order must match the Slot values, because setSlot and enableButton_atIndex find a tool by
// its position. The set starts in its "playing, not recording" form, which fits m_paused being
// false at first.
std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> JVCameraMultiPlaybackViewController::controlBarItems()
{
    using Page = JVCameraMultiPlaybackViewController;
    auto snapshot = toolBarButtonItemWithName("tool_snapshoot", &Page::snapAction);
    snapshot->setIdentifier("jarvo_ipc_cloud_snap");
    auto pause = toolBarButtonItemWithName("tool_pause", &Page::pauseAction);
    pause->setIdentifier("jarvo_ipc_cloud_pause");
    auto record = toolBarButtonItemWithName("tool_recordoff", &Page::recordAction);
    record->setIdentifier("jarvo_ipc_cloud_record");
    return { snapshot, pause, record };
}

// Swaps picture, action and identifier together, so that what a button shows and what a tap on it
// does cannot drift apart.
void JVCameraMultiPlaybackViewController::setSlot(long slot, const char* image,
    void (JVCameraMultiPlaybackViewController::*action)(), const char* identifier)
{
    auto item = toolBarButtonItemWithName(std::string("tool_") + image, action);
    item->setIdentifier(identifier);
    // Replacing an item keeps its button's enabled state.
    auto buttons = m_controlBar->itemButtons();
    bool enabled = slot < long(buttons.size()) ? buttons[std::size_t(slot)]->isEnabled() : true;
    m_controlBar->setItem_atIndex(item, slot);
    m_controlBar->enableButton_atIndex(enabled, slot);
    // Fetched again after the swap, so the identifier goes to the button that is in the slot now.
    buttons = m_controlBar->itemButtons();
    if (slot < long(buttons.size()))
        buttons[std::size_t(slot)]->setAccessibilityIdentifier(identifier);
}

// --- Players -----------------------------------------------------------------

void JVCameraMultiPlaybackViewController::placeNames()
{
    // The frames follow the players' item size, so this has to run again whenever the number per
    // page changes. Each name is also raised above its siblings, so the player's other views do
    // not cover it.
    double width = m_players ? m_players->itemSize().width : 0;
    for (const auto& name : m_nameLabels) {
        // Leaves 6 points on either side: a player 187.5 wide gives a label of 175.5, and a width
        // of 0 gives 0 instead of -12.
        name->setFrame({ 6, 4, std::max(0.0, width - 12), 16 });
        if (auto superview = name->superview())
            superview->bringSubviewToFront(name.get());
    }
}

// An index past the last player, which includes any index into an empty list, leaves the old
// selection in place. m_selectedIndex is set before the players are told, so whatever they call
// back already reads the new choice.
void JVCameraMultiPlaybackViewController::selectItemAtIndex(std::size_t index)
{
    if (index >= m_playViewList.size())
        return;
    m_selectedIndex = index;
    // The players show the tile's page and tell the selection back.
    if (m_players)
        m_players->selectItemAtIndex(index);
    else
        selectionChanged();
}

// Serves both a user's tap and the answer to selectItemAtIndex. The item number is used as the
// channel's index over all pages, not within the page.
void JVCameraMultiPlaybackViewController::multiPlayerView_didSelectItemAtIndexPath(JVCameraMultiPlayerView&, const NSIndexPath& indexPath)
{
    m_selectedIndex = std::size_t(indexPath.item());
    selectionChanged();
}

// The order matters: enableAllButton switches the record button along with the others, and
// updateRecordState then takes it away again where recording is not possible, as on a paused
// channel.
void JVCameraMultiPlaybackViewController::selectionChanged()
{
    auto camera = cameraAtIndex(long(m_selectedIndex));
    if (camera && m_controlBar)
        m_controlBar->enableAllButton(camera->isPlaybacking());
    updateRecordState();
}

void JVCameraMultiPlaybackViewController::multiPlayerView_didDoubleClickItemAtIndexPath(JVCameraMultiPlayerView&,
    const NSIndexPath& indexPath)
{
    pickCameraAtIndex(std::size_t(indexPath.item()));
}

// Swaps between four and one to a page and keeps the tapped channel in view. Channel 5 of a
// four-player page becomes page 5 of single players; a second double tap gives 5 / 4 = page 1,
// which starts at channel 4.
void JVCameraMultiPlaybackViewController::pickCameraAtIndex(std::size_t index)
{
    m_pageSize = m_pageSize == 1 ? 4 : 1;
    // Set before the players are changed, so that if they report this page while being rearranged,
    // the scroll handler sees it as current and does nothing.
    m_currentPage = index / m_pageSize;
    m_players->setNumOfPerPage(m_pageSize);
    placeNames();
    selectItemAtIndex(index);
    if (m_timeLine)
        m_timeLine->reload();
}

// Ignores the current page and any page without channels. With six channels at four to a page,
// page 1 holds two and is accepted, while page 2 is empty and refused.
void JVCameraMultiPlaybackViewController::scrollToPage(std::size_t page)
{
    if (page == m_currentPage || JVMultiPlaybackRules::visibleRange(page, m_pageSize, m_cameraList.size()).length == 0)
        return;
    std::size_t from = m_currentPage;
    m_currentPage = page;
    didScrollToPage(page, from);
}

// Expects m_currentPage to hold the new page already, with the old one passed in `from`. Selects
// the new page's first channel (page 1 of four gives index 4), then stops the old page's channels
// before the new ones load.
void JVCameraMultiPlaybackViewController::didScrollToPage(std::size_t page, std::size_t from)
{
    selectItemAtIndex(page * m_pageSize);
    stopForPage(from);
    loadDataAtRange(visibleRange());
}

void JVCameraMultiPlaybackViewController::multiPlayerView_didScrollToPage_fromPage(JVCameraMultiPlayerView&, std::size_t page,
    std::size_t from)
{
    // The players' page before is the page's own.
    (void)from;
    // Also ends the echo of the page's own moves: scrollToPage and pickCameraAtIndex set
    // m_currentPage first, so a report of the same page does not stop and load the channels again.
    if (page == m_currentPage)
        return;
    std::size_t before = m_currentPage;
    m_currentPage = page;
    didScrollToPage(page, before);
}

// --- Calendar ----------------------------------------------------------------

void JVCameraMultiPlaybackViewController::dateButtonAction()
{
    m_calendar->show(m_currentDate);
}

// No day is ruled out in advance, because a day's recordings are asked for only after it has been
// picked.
std::optional<bool> JVCameraMultiPlaybackViewController::calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t,
    std::int64_t, std::int64_t)
{
    return true;
}

// Only the date is used; the separate year, month and day are ignored. The tools go off because
// the selected channel has yet to play the new day, and updateDate precedes the load so that the
// channels are asked for that day.
void JVCameraMultiPlaybackViewController::calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t,
    std::int64_t, std::int64_t, const NSDate& date)
{
    m_calendar->hide();
    m_controlBar->enableAllButton(false);
    updateDate(date);
    loadDataAtRange(visibleRange());
}

// --- Control bar -------------------------------------------------------------

void JVCameraMultiPlaybackViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

// The first check avoids a permission prompt when no channel is selected. If the page is gone by
// the time permission is given, weakly drops the answer and `then` never runs.
void JVCameraMultiPlaybackViewController::withSelectedCameraForAlbum(
    std::function<void(JVCameraMultiPlaybackViewController&, const std::shared_ptr<JarvoSmartCamera>&)> then)
{
    if (!cameraAtIndex(long(m_selectedIndex)))
        return;
    checkPhotoPermision(weakly([then = std::move(then)](JVCameraMultiPlaybackViewController& self) {
        // The choice may have moved while the permission was asked.
        if (auto camera = self.cameraAtIndex(long(self.m_selectedIndex)))
            then(self, camera);
    }));
}

// Both answers go through weakly, so one that arrives after the page is gone shows no message.
void JVCameraMultiPlaybackViewController::snapAction()
{
    withSelectedCameraForAlbum([](JVCameraMultiPlaybackViewController& self, const std::shared_ptr<JarvoSmartCamera>& camera) {
        camera->snapShoot(self.weakly([](JVCameraMultiPlaybackViewController& page, const UIImagePtr&) {
            JVCameraToastView::showSuccess_inView(jv_localized("pps_photo_saved"), page.view());
        }), self.weakly([](JVCameraMultiPlaybackViewController& page, const NSError& error) {
            JVCameraToastView::showError_inView(error.localizedDescription(), page.view());
        }));
    });
}

void JVCameraMultiPlaybackViewController::recordAction()
{
    withSelectedCameraForAlbum([](JVCameraMultiPlaybackViewController& self, const std::shared_ptr<JarvoSmartCamera>& camera) {
        auto failed = self.weakly([](JVCameraMultiPlaybackViewController& page, const NSError& error) {
            JVCameraToastView::showError_inView(error.localizedDescription(), page.view());
            // A stop that could not save still ends the recording: the
            // button and the held players follow the channel, not the tap.
            page.updateRecordState();
        });
        // One button both starts and stops. The camera is asked here, after the permission answer,
        // rather than trusting the picture shown at the tap.
        if (camera->isRecording())
            camera->stopRecord(self.weakly([](JVCameraMultiPlaybackViewController& page) {
                JVCameraToastView::showSuccess_inView(jv_localized("pps_video_saved"), page.view());
                page.updateRecordState();
            }), failed);
        else
            camera->startRecord(self.weakly([](JVCameraMultiPlaybackViewController& page) { page.updateRecordState(); }), failed);
    });
}

// The pause slot runs this while the page plays and resumeAction while it is held;
// updatePausedState exchanges the two.
void JVCameraMultiPlaybackViewController::pauseAction() { setPagePaused(true); }

void JVCameraMultiPlaybackViewController::resumeAction() { setPagePaused(false); }

// Nothing changes at the tap itself: m_paused, the clock and the button move only when a camera
// answers. With four channels the answer may run four times, each setting the same state, so the
// first is enough to hold the page. If none answers, the button stays as it was.
void JVCameraMultiPlaybackViewController::setPagePaused(bool paused)
{
    for (const auto& camera : camerasAtPage(m_currentPage)) {
        auto done = weakly([paused](JVCameraMultiPlaybackViewController& self) {
            // Set first, because updatePausedState below reads it to choose the button.
            self.m_paused = paused;
            if (paused)
                self.suspendClock();
            else
                self.resumeClock();
            self.updatePausedState();
        });
        if (paused)
            camera->pausePlayback(std::move(done), nullptr);
        else
            camera->resumePlayback(std::move(done), nullptr);
    }
}

void JVCameraMultiPlaybackViewController::updatePausedState()
{
    if (!m_controlBar)
        return;
    // The button shows what a tap will do, not the present state: a held page shows "play".
    if (m_paused)
        setSlot(kPause, "play", &JVCameraMultiPlaybackViewController::resumeAction, "jarvo_ipc_playback_play");
    else
        setSlot(kPause, "pause", &JVCameraMultiPlaybackViewController::pauseAction, "jarvo_ipc_playback_pause");
    updateRecordState();
}

// Called after each change of selection, pause or recording, and reads everything afresh from the
// camera, so repeated calls do no harm. Recording is offered only while the selected channel is
// actually playing back.
void JVCameraMultiPlaybackViewController::updateRecordState()
{
    if (!m_controlBar)
        return;
    auto camera = cameraAtIndex(long(m_selectedIndex));
    // The page held is held for every channel, though the selected one's
    // own answer to the pause may come after another's.
    if (!camera || m_paused || !camera->isPlaybacking() || camera->isPlaybackPuased()) {
        m_controlBar->enableButton_atIndex(false, kRecord);
        return;
    }
    // The picture shows the state while the identifier names the next action, so a running
    // recording has "recordon" with an identifier ending in "record_off".
    bool recording = camera->isRecording();
    if (recording)
        setSlot(kRecord, "recordon", &JVCameraMultiPlaybackViewController::recordAction, "jarvo_ipc_playback_record_off");
    else
        setSlot(kRecord, "recordoff", &JVCameraMultiPlaybackViewController::recordAction, "jarvo_ipc_playback_record_on");
    // A pause took the button; playing again, the selected channel may record.
    m_controlBar->enableButton_atIndex(true, kRecord);
    // While recording, neither the players nor the time bars take touches, so no tap, swipe or
    // drag can move away from the channel being recorded. They are released when a later call gets
    // this far with the recording over.
    if (m_players)
        m_players->setUserInteractionEnabled(!recording);
    if (m_timeLine)
        m_timeLine->setUserInteractionEnabled(!recording);
}
