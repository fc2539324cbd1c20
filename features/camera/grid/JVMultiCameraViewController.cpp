// The grid's tiles, streams, selection, paging, layouts and life cycle.

#include "features/camera/grid/JVMultiCameraViewController.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"

#include "features/camera/grid/JVMultiCameraFisheyeTile.h"

#include "features/camera/grid/JVCameraMultiPlayerView.h"
#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "features/camera/grid/JVMultiCameraRules.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMultiCameraViewController);
JV_INSTANCE_VARIABLES(JVMultiCameraViewController, m_collectionView, m_ptzControlView, m_fsControlView,
    m_buttonContainer, m_soundBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn, m_micLoadingView,
    m_micAnimateView)

namespace {
// The interface's turns arrive as the status bar's orientation change.
constexpr const char* kOrientationNotification = "UIApplicationDidChangeStatusBarOrientationNotification";
} // namespace

// Wraps a callback so that it holds the page weakly: if the page is gone when a camera, timer,
// button or notification calls back, nothing happens. A strong capture would let objects the page
// owns keep it alive. It needs a shared owner, so it cannot be used from the constructor or
// destructor.
template<class F> auto JVMultiCameraViewController::weakly(F f)
{
    std::weak_ptr<JVMultiCameraViewController> weak = sharedFromThis<JVMultiCameraViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JVMultiCameraViewController::JVMultiCameraViewController()
{
    // Presented by itself, it fades in over the whole screen.
    setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
    setStatusBarStyle(UIStatusBarStyle::LightContent);
}

JVMultiCameraViewController::~JVMultiCameraViewController()
{
    // Both calls work from stored members and need no shared pointer to the page, which can no
    // longer be had here.
    cancelBackgroundDisconnect();
    removeNotifications();
    for (const auto& camera : m_cameraList)
        if (camera && (camera->isConnected() || camera->isConnecting()))
            camera->disConnect();
}

// --- Camera list -------------------------------------------------------------

std::shared_ptr<JVMultiCameraViewController> JVMultiCameraViewController::initWithHomeId(std::int64_t homeId)
{
    // The page must have its shared owner before the list is set, because reloadCamera() calls
    // sharedFromThis(); the constructor could not do this work.
    auto page = std::make_shared<JVMultiCameraViewController>();
    page->setHomeId(homeId);
    return page;
}

std::shared_ptr<JVMultiCameraViewController> JVMultiCameraViewController::initWithDeviceList(const Devices& devices)
{
    auto page = std::make_shared<JVMultiCameraViewController>();
    page->setDeviceList(devices);
    return page;
}

void JVMultiCameraViewController::setHomeId(std::int64_t homeId)
{
    // Kept for reloadWithRoom(), which looks a room up under this home.
    m_homeId = homeId;
    reloadDeviceWithHome(JarvoSmartHome::homeWithHomeId(homeId));
}

void JVMultiCameraViewController::setDeviceList(const Devices& devices)
{
    // Taken as given, without the filter and sort that home and room lists go through. Entries
    // must not be null, since reloadCamera() dereferences them.
    m_deviceList = devices;
    reloadCamera();
}

void JVMultiCameraViewController::reloadDeviceWithHome(const std::shared_ptr<JarvoSmartHome>& home)
{
    m_deviceList = home ? JVMultiCameraRules::camerasOfHome(home->deviceList()) : Devices {};
    reloadCamera();
}

void JVMultiCameraViewController::reloadWithRoom(const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    // The argument supplies just the id; the devices come from the room found under the current
    // home. A null or unknown room empties the grid.
    auto cached = room ? JarvoSmartRoom::roomWithRoomId(room->roomId(), m_homeId) : nullptr;
    m_deviceList = cached ? JVMultiCameraRules::camerasOfRoom(cached->deviceList()) : Devices {};
    reloadCamera();
}

// Rebuilds cameras, point managers and tiles from m_deviceList. These three lists run parallel to
// it: index i means the same device in all four, and the lookups by index rely on that.
// m_fisheyeTiles is not parallel, as it holds the fisheye devices alone. No stream is started
// here.
void JVMultiCameraViewController::reloadCamera()
{
    auto self = sharedFromThis<JVMultiCameraViewController>();
    // The page leaves the old cameras' observer lists first, or a camera dropped from the grid
    // would go on reporting to it.
    for (const auto& camera : m_cameraList)
        if (camera)
            camera->removeObserver(self);
    std::vector<std::shared_ptr<JarvoSmartCamera>> cameras;
    std::vector<std::shared_ptr<JarvoSmartCameraDPManager>> points;
    std::vector<std::shared_ptr<JVCameraPlayView>> tiles;
    std::vector<std::shared_ptr<JVMultiCameraFisheyeTile>> fisheyes;
    for (const auto& record : m_deviceList) {
        auto camera = JarvoSmartCamera::initWithDeviceId(record->devId());
        auto tile = std::make_shared<JVCameraPlayView>();
        if (JVMultiCameraFisheyeTile::isFisheye(*record)) {
            auto fisheye = std::make_shared<JVMultiCameraFisheyeTile>(camera);
            camera->addObserver(fisheye);
            tile->setVideoView(fisheye->view());
            // Kept so that the renderer can be closed when the list is next replaced.
            fisheyes.push_back(fisheye);
        } else {
            tile->setVideoView(camera->videoView());
        }
        tile->statusView()->setDelegate(self);
        // Stays hidden until setStatusText() has a status to show.
        tile->statusView()->setHidden(true);
        camera->addObserver(self);
        cameras.push_back(camera);
        points.push_back(JarvoSmartCameraDPManager::initWithDeviceId(record->devId()));
        tiles.push_back(tile);
    }
    // The members change once the new lists are complete, and the reload comes last, because it
    // asks for tiles by index.
    m_cameraList = std::move(cameras);
    m_dpManagers = std::move(points);
    m_playViewList = std::move(tiles);
    // Closing frees the old renderers now, whoever else may still hold the tile objects.
    for (const auto& fisheye : m_fisheyeTiles)
        fisheye->close();
    m_fisheyeTiles = std::move(fisheyes);
    // There is no collection view before viewDidLoad(); a list set earlier is shown by the first
    // reload in layoutForPortrait().
    if (m_collectionView)
        m_collectionView->reloadData();
}

// An id that is not in the list leaves the selection and the page as they were.
void JVMultiCameraViewController::selectCamera(const std::string& devId)
{
    for (std::size_t i = 0; i < m_deviceList.size(); ++i)
        if (m_deviceList[i]->devId() == devId) {
            selectCameraAtIndex(i);
            return;
        }
}

// The index is signed so that a negative one gives null, like one past the end; callers test the
// pointer and not the range.
std::shared_ptr<JarvoSmartCamera> JVMultiCameraViewController::cameraAtIndex(long index) const
{
    return index < 0 || std::size_t(index) >= m_cameraList.size() ? nullptr : m_cameraList[std::size_t(index)];
}

std::shared_ptr<JVCameraPlayView> JVMultiCameraViewController::playViewAtIndex(long index) const
{
    return index < 0 || std::size_t(index) >= m_playViewList.size() ? nullptr : m_playViewList[std::size_t(index)];
}

std::shared_ptr<JarvoSmartCameraDPManager> JVMultiCameraViewController::dpManagerAt(std::size_t index) const
{
    return index < m_dpManagers.size() ? m_dpManagers[index] : nullptr;
}

std::shared_ptr<JarvoSmartDeviceModel> JVMultiCameraViewController::recordAt(std::size_t index) const
{
    return index < m_deviceList.size() ? m_deviceList[index] : nullptr;
}

// Compares object identity, not device ids. A camera object that has left the list is not found,
// so its late callbacks change no tile.
std::optional<std::size_t> JVMultiCameraViewController::indexOfCamera(const JarvoSmartCamera& camera) const
{
    for (std::size_t i = 0; i < m_cameraList.size(); ++i)
        if (m_cameraList[i].get() == &camera)
            return i;
    return std::nullopt;
}

unsigned JVMultiCameraViewController::positionAtIndex(std::size_t index)
{
    return JVCameraMultiPlayerView::positionAtIndex(index);
}

bool JVMultiCameraViewController::isCameraPresentForIndex(std::size_t index) const
{
    return JVMultiCameraRules::isOnPage(index, m_currentPage, m_pageSize);
}

// An index past the lists, as when they are empty, gives an empty title.
std::string JVMultiCameraViewController::titleText() const
{
    auto record = recordAt(m_selectedIndex);
    return record && cameraAtIndex(long(m_selectedIndex)) ? record->name() : std::string();
}

// --- Streams -----------------------------------------------------------------

void JVMultiCameraViewController::setStatus(std::size_t index, std::uint64_t status, const std::string& key)
{
    // Keys are localized here, while setStatusText() takes finished text. An empty key skips the
    // lookup.
    setStatusText(index, status, key.empty() ? std::string() : jv_localized(key));
}

void JVMultiCameraViewController::setStatusText(std::size_t index, std::uint64_t status, const std::string& text)
{
    auto tile = playViewAtIndex(long(index));
    if (!tile)
        return;
    tile->statusView()->setStatus_text(status, text.empty() ? std::nullopt : std::optional<std::string>(text));
    // The overlay covers the picture for any status but Hidden, so a successful start has to end
    // by setting that one.
    tile->statusView()->setHidden(status == JVCameraStatusViewStatusHidden);
}

// Connects the tiles of the stream window and stops the preview of the rest. Those keep their
// connection, so paging back to them needs just a new preview. The buttons go off first and come
// back once the selected camera's picture runs.
void JVMultiCameraViewController::startStreamAtPage(std::size_t page)
{
    enableControlButtons(false);
    if (m_cameraList.empty())
        return;
    auto window = JVMultiCameraRules::streamWindow(page, m_pageSize, m_cameraList.size());
    for (std::size_t i = 0; i < m_cameraList.size(); ++i) {
        if (window.contains(i))
            connectCameraAtIndex(i);
        else
            stopPreviewAtIndex(i);
    }
}

// Collects the facts admit() judges by, then acts on the verdict. A refused tile shows its reason,
// and Connect alone goes on past the switch. Both paging and a tap on a failed tile lead here.
void JVMultiCameraViewController::connectCameraAtIndex(std::size_t index)
{
    auto camera = cameraAtIndex(long(index));
    if (!camera)
        return;
    // The lists are parallel, so a camera at this index implies a record and a point manager, and
    // both are used without a test.
    auto record = recordAt(index);
    auto points = dpManagerAt(index);
    JVMultiCameraRules::TileFacts facts;
    facts.removed = m_removedDevices.contains(record->devId());
    // A preview that is still starting counts too, so a second request in the meantime does not
    // start another.
    facts.startedPreview = camera->isStartPreviewing() || camera->isPreviewing();
    Value skills = record->skills();
    facts.hasP2pType = skills.isDictionary() && !skills["p2pType"].isNil();
    facts.p2pType = jv_int(skills["p2pType"]);
    facts.uiName = record->uiName();
    facts.lowPower = points->isSupportDP(JarvoSmartCameraWirelessAwakeDPName);
    facts.online = record->isOnline();
    facts.hasPrivacy = points->isSupportDP(JarvoSmartCameraBasicPrivateDPName);
    facts.privacyOn = facts.hasPrivacy && jv_bool(points->valueForDP(JarvoSmartCameraBasicPrivateDPName));
    facts.connecting = camera->isConnecting();
    facts.connected = camera->isConnected();
    using JVMultiCameraRules::Admission;
    Admission admission = JVMultiCameraRules::admit(facts);
    switch (admission) {
    case Admission::Lost:
        setStatus(index, JVCameraStatusViewStatusError, JVMultiCameraRules::refusalText(admission));
        // A device removed while it was streaming may still have its session, which is closed
        // here.
        if (camera->isConnected() || camera->isConnecting())
            camera->disConnect();
        return;
    case Admission::Previewing:
        // startStreamAtPage() has just switched the buttons off; a selected tile that kept
        // streaming gets no new callback, so they are switched on again here.
        if (index == m_selectedIndex)
            enableControlButtons(camera->isPreviewing());
        return;
    case Admission::Unsupported:
        // The tile names the camera and says why, so a user knows which
        // one to open on its own page.
        setStatusText(index, JVCameraStatusViewStatusError,
            record->name() + "\n" + jv_localized(JVMultiCameraRules::refusalText(admission)) + "\n"
                + jv_localized(JVMultiCameraRules::unsupportedReason(facts)));
        return;
    case Admission::Offline:
    case Admission::Asleep:
        setStatus(index, JVCameraStatusViewStatusError, JVMultiCameraRules::refusalText(admission));
        return;
    // The pending connect callback starts the preview itself, if the tile is on the page by then.
    case Admission::Waiting:
        return;
    case Admission::Preview:
        startPreviewAtIndex(index);
        return;
    case Admission::Connect:
        break;
    }
    setStatus(index, JVCameraStatusViewStatusLoading, "ipc_errmsg_stream_connect");
    // The callbacks look the index up again from the camera, because the lists may be reloaded or
    // emptied before the connection is up. A captured index could then name another device's tile.
    std::weak_ptr<JarvoSmartCamera> weakCamera = camera;
    camera->connect(weakly([weakCamera](JVMultiCameraViewController& self) {
        auto camera = weakCamera.lock();
        if (auto i = camera ? self.indexOfCamera(*camera) : std::nullopt)
            self.startPreviewAtIndex(*i);
    }), weakly([weakCamera](JVMultiCameraViewController& self, const NSError&) {
        auto camera = weakCamera.lock();
        if (auto i = camera ? self.indexOfCamera(*camera) : std::nullopt)
            self.setStatus(*i, JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail");
    }));
}

void JVMultiCameraViewController::startPreviewAtIndex(std::size_t index)
{
    auto camera = cameraAtIndex(long(index));
    // The window can be wider than the page. In single view on page 2, tile 3 is connected ahead
    // but stops here; its preview starts when its own page is shown and startStreamAtPage() finds
    // it connected.
    if (!camera || !isCameraPresentForIndex(index) || camera->isStartPreviewing() || camera->isPreviewing())
        return;
    if (auto video = camera->videoView())
        for (const auto& inner : video->subviews())
            if (auto eagl = std::dynamic_pointer_cast<JarvoSmartEAGLView>(inner))
                eagl->setScaleToFill(true);
    setStatus(index, JVCameraStatusViewStatusLoading, "ipc_status_stream");
    // The grid streams in standard definition, the one whose lens a fisheye tile looks for first.
    camera->enableHD(false, nullptr, nullptr);
    std::weak_ptr<JarvoSmartCamera> weakCamera = camera;
    camera->startPreviewWithDefinition(2, weakly([weakCamera](JVMultiCameraViewController& self) {
        auto camera = weakCamera.lock();
        auto i = camera ? self.indexOfCamera(*camera) : std::nullopt;
        if (!i)
            return;
        self.setStatus(*i, JVCameraStatusViewStatusHidden, {});
        // The sound and the buttons belong to the selected tile, so a neighbour that starts later
        // must not switch them.
        if (*i == self.m_selectedIndex) {
            self.updateSoundState();
            self.enableControlButtons(true);
        }
    }), weakly([weakCamera](JVMultiCameraViewController& self, const NSError&) {
        auto camera = weakCamera.lock();
        auto i = camera ? self.indexOfCamera(*camera) : std::nullopt;
        if (!i)
            return;
        // A failure elsewhere on the page likewise leaves the selected camera's buttons alone.
        if (*i == self.m_selectedIndex)
            self.enableControlButtons(false);
        self.setStatus(*i, JVCameraStatusViewStatusFailed, "ipc_status_stream_failed");
    }));
}

// Passes no callbacks, so the result is not reported back; the callers update the sound button
// themselves.
void JVMultiCameraViewController::muteQuietly(std::size_t index)
{
    if (auto camera = cameraAtIndex(long(index)))
        camera->enableMute(true, nullptr, nullptr);
}

// Mutes and stops the stream but keeps the connection, which disconnectAll() closes. A camera that
// is neither streaming nor starting is left alone.
void JVMultiCameraViewController::stopPreviewAtIndex(std::size_t index)
{
    auto camera = cameraAtIndex(long(index));
    if (!camera || !(camera->isStartPreviewing() || camera->isPreviewing()))
        return;
    camera->enableMute(true, nullptr, nullptr);
    camera->stopPreview();
}

void JVMultiCameraViewController::stopPreviewAll()
{
    for (std::size_t i = 0; i < m_cameraList.size(); ++i)
        stopPreviewAtIndex(i);
}

void JVMultiCameraViewController::disconnectAll()
{
    for (std::size_t i = 0; i < m_cameraList.size(); ++i) {
        stopPreviewAtIndex(i);
        // A connection under way is closed as well, or it could complete after the page has gone.
        if (m_cameraList[i]->isConnected() || m_cameraList[i]->isConnecting())
            m_cameraList[i]->disConnect();
    }
}

// --- Selection and paging ----------------------------------------------------

void JVMultiCameraViewController::setSelectedIndex(std::size_t index)
{
    // Changes the index and the controls, not the collection view's own mark. After a tap the
    // collection view has already marked the tile; other paths follow up with applySelection().
    m_selectedIndex = index;
    updateUIForFocusDevice();
}

void JVMultiCameraViewController::applySelection()
{
    // Nothing to do before the view is loaded, or when the index lies past the tiles, as with an
    // empty grid.
    if (!m_collectionView || m_selectedIndex >= m_playViewList.size())
        return;
    auto ip = NSIndexPath::indexPathForItem_inSection(long(m_selectedIndex), 0);
    // Settles a pending layout first, so that the scroll below works with the current item size
    // and frame.
    m_collectionView->layoutIfNeeded();
    m_collectionView->selectItemAtIndexPath_animated_scrollPosition(ip, false, positionAtIndex(m_selectedIndex));
    // A page is exactly the view's width: the selected tile's page shows.
    double width = m_collectionView->bounds().size.width;
    // Replaces whatever offset the selection's scroll position gave: page 2 of a 375-point view
    // starts at 750.
    m_collectionView->setContentOffset({ double(m_currentPage) * width, 0 });
}

void JVMultiCameraViewController::selectCameraAtIndex(std::size_t index)
{
    if (index >= m_playViewList.size())
        return;
    // Set before applySelection(), which scrolls to m_currentPage. With four a page, tile 6 gives
    // page 1. No stream is started here.
    m_currentPage = JVMultiCameraRules::pageOf(index, m_pageSize);
    setSelectedIndex(index);
    applySelection();
}

void JVMultiCameraViewController::updateUIForFocusDevice()
{
    auto camera = currentCamera();
    if (camera) {
        // The buttons follow the picture, not the connection: a camera that is still loading keeps
        // them off until its preview runs.
        enableControlButtons(camera->isPreviewing());
        // The selection may be set before the view is loaded; viewDidLoad() then puts the title up
        // itself.
        if (isViewLoaded())
            setUpNav();
    } else {
        enableControlButtons(false);
    }
    if (shouldShowPtz()) {
        showPtzView();
        updatePtzView();
    } else {
        hidePtzView();
    }
}

// Switches between four tiles a page and one, keeping the tapped tile in sight. Tile 6 goes from
// page 1 of four to page 6 of one, and back to 6 / 4 = 1.
void JVMultiCameraViewController::pickCameraAtIndex(std::size_t index)
{
    if (m_pageSize == 4) {
        m_pageSize = 1;
        m_currentPage = index;
    } else {
        m_pageSize = 4;
        m_currentPage = index / 4;
        // Going back to four brings up to three more tiles onto the page, and their streams start
        // here. Going to one leaves the running streams as they are.
        startStreamAtPage(m_currentPage);
    }
    // The size depends on m_pageSize, so it is set after the switch and before the reload.
    if (m_layout)
        m_layout->setItemSize(playViewSize());
    if (m_collectionView)
        m_collectionView->reloadData();
    // Comes after the reload, which discards the collection view's own selection.
    selectCameraAtIndex(index);
}

CGSize JVMultiCameraViewController::playViewSize() const
{
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    return JVMultiCameraRules::tileSize(m_pageSize, m_isFullScreen, screen.width, screen.height);
}

long JVMultiCameraViewController::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_deviceList.size());
}

std::shared_ptr<UICollectionViewCell> JVMultiCameraViewController::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& indexPath)
{
    std::size_t item = std::size_t(indexPath.item());
    // The double-tap block stays with the cell after this call returns, so it holds the item by
    // value and the page weakly.
    return JVCameraPlayViewCollectionViewCell::tileAt(view, indexPath, [&] { return playViewAtIndex(long(item)); }, nullptr,
        m_pageSize, weakly([item](JVMultiCameraViewController& self) { self.pickCameraAtIndex(item); }));
}

void JVMultiCameraViewController::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    std::size_t item = std::size_t(indexPath.item());
    auto camera = currentCamera();
    // A recording belongs to the selected camera, so the change is refused. The collection view
    // has already marked the tapped tile, and applySelection() moves the mark back.
    if (camera && camera->isRecording()) {
        applySelection();
        return;
    }
    if (item == m_selectedIndex)
        return;
    // The old camera is muted while m_selectedIndex still names it; after setSelectedIndex() this
    // would mute the new one.
    muteQuietly(m_selectedIndex);
    updateSoundButton(true);
    setSelectedIndex(item);
}

// The controls have no settled camera while the page moves, so buttons, full screen and rotation
// are held off. scrollViewDidEndDecelerating() restores them.
void JVMultiCameraViewController::scrollViewWillBeginDragging(UIScrollView&)
{
    enableControlButtons(false);
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(false);
    m_canRotate = false;
}

void JVMultiCameraViewController::scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate)
{
    if (!decelerate) {
        m_canRotate = true;
        // A paged view that stops without gliding has landed on its page too.
        scrollViewDidEndDecelerating(scrollView);
    }
}

void JVMultiCameraViewController::scrollViewDidEndScrollingAnimation(UIScrollView&)
{
    m_canRotate = true;
}

void JVMultiCameraViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != m_collectionView.get())
        return;
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(true);
    m_canRotate = true;
    double width = scrollView.bounds().size.width;
    // A view without width would divide by zero, and a negative offset, as when pulled past the
    // first page, has no unsigned value; both give page 0. An offset of 750 at width 375 gives
    // page 2.
    std::size_t page = width > 0 ? std::size_t(std::max(0.0, scrollView.contentOffset().x / width)) : 0;
    // The drag sprang back to the same page: the buttons it switched off are restored, and the
    // streams and the sound stay as they are.
    if (page == m_currentPage) {
        updateUIForFocusDevice();
        return;
    }
    muteQuietly(m_selectedIndex);
    updateSoundButton(true);
    // Must change before startStreamAtPage(), because startPreviewAtIndex() checks tiles against
    // the current page and would turn the new ones away.
    m_currentPage = page;
    // The first tile of the new page becomes the selected one: page 2 of four selects tile 8.
    setSelectedIndex(page * m_pageSize);
    startStreamAtPage(page);
    applySelection();
}

// --- Events ------------------------------------------------------------------

void JVMultiCameraViewController::cameraDidDisconnected(JarvoSmartCamera& camera)
{
    // A camera that has left the list, as after the back action, is ignored.
    auto i = indexOfCamera(camera);
    if (!i)
        return;
    setStatus(*i, JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail");
    if (*i == m_selectedIndex)
        enableControlButtons(false);
}

void JVMultiCameraViewController::camera_didReceiveFirstFrame(JarvoSmartCamera& camera, const UIImagePtr& image)
{
    // Each tile's first picture becomes its camera's last picture, which
    // lists such as a base station's channel rows show once the grid closes.
    if (image)
        (void)JVCameraPanelUtil::saveSnapShoot_forDevice(image, camera.devId());
    auto i = indexOfCamera(camera);
    if (i && *i == m_selectedIndex)
        enableControlButtons(true);
}

void JVMultiCameraViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView& view, std::uint64_t status)
{
    // A tap retries a failed stream alone; refusals such as offline or unsupported are shown as
    // Error and do not reconnect.
    if (status != JVCameraStatusViewStatusFailed)
        return;
    // The status view carries no index, so its tile is found by comparing the view objects.
    for (std::size_t i = 0; i < m_playViewList.size(); ++i)
        if (m_playViewList[i]->statusView().get() == &view) {
            connectCameraAtIndex(i);
            return;
        }
}

// Just notes the id. The tile shows the loss, and its session is closed, the next time
// connectCameraAtIndex() runs for it and admit() answers Lost.
void JVMultiCameraViewController::deviceRemoved(const std::string& devId)
{
    if (!devId.empty())
        m_removedDevices.insert(devId);
}

void JVMultiCameraViewController::didEnterBackground()
{
    // Talk and recording end while the preview they go with is still running.
    stopTalk();
    stopRecording();
    stopPreviewAll();
    // Drops a timer left from an earlier call, so at most one is pending. The connections stay up
    // until it fires, and a short stay in the background needs no reconnecting.
    cancelBackgroundDisconnect();
    m_backgroundTimer = NSTimer::scheduledTimer(kBackgroundDisconnectDelay, false, weakly([](JVMultiCameraViewController& self) {
        self.m_backgroundTimer.reset();
        self.disconnectAll();
    }));
}

void JVMultiCameraViewController::willEnterForeground()
{
    // Stopped before the streams restart, or the timer would cut them again. Cameras it has
    // already disconnected are connected anew by the next call.
    cancelBackgroundDisconnect();
    startStreamAtPage(m_currentPage);
}

void JVMultiCameraViewController::cancelBackgroundDisconnect()
{
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer.reset();
}

void JVMultiCameraViewController::addNotifications()
{
    // Clears earlier registrations, so that a repeated call does not make an event run its handler
    // twice.
    removeNotifications();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVMultiCameraViewController>();
    // The handlers get the page as an argument from weakly() and capture nothing, so a
    // registration does not keep the page alive.
    auto on = [&](const char* name, auto f) {
        m_tokens.push_back(center.addObserver(self, name, weakly([f](JVMultiCameraViewController& page, const NSNotification& n) {
            f(page, n);
        })));
    };
    on(UIApplicationDidEnterBackgroundNotification, [](JVMultiCameraViewController& p, const NSNotification&) { p.didEnterBackground(); });
    on(UIApplicationWillEnterForegroundNotification, [](JVMultiCameraViewController& p, const NSNotification&) { p.willEnterForeground(); });
    // Turning is held off while the app is inactive and allowed again once it is active.
    on(UIApplicationWillResignActiveNotification, [](JVMultiCameraViewController& p, const NSNotification&) { p.m_canRotate = false; });
    on(UIApplicationDidBecomeActiveNotification, [](JVMultiCameraViewController& p, const NSNotification&) { p.m_canRotate = true; });
    on(kOrientationNotification, [](JVMultiCameraViewController& p, const NSNotification&) { p.statusBarOrientationChanged(); });
    on(kNotificationGatewayRemoved, [](JVMultiCameraViewController& p, const NSNotification& n) {
        Value payload = JVNotificationPayload::valueOf(n);
        const Value& gwId = payload["gwId"];
        if (gwId.isString())
            p.deviceRemoved(gwId.stringValue());
    });
}

void JVMultiCameraViewController::removeNotifications()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

// --- View --------------------------------------------------------------------

void JVMultiCameraViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    setUpNav();
    m_layout = std::make_shared<JVCameraFlowLayout>();
    CGSize tile = playViewSize();
    m_layout->setItemSize(tile);
    // A provisional frame; layoutForPortrait() below sets the final one.
    m_collectionView = std::make_shared<UICollectionView>(CGRect { 0, 0, view()->bounds().size.width, tile.height * 2 }, m_layout);
    m_collectionView->setBackgroundColor(UIColor::blackColor());
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setAccessibilityIdentifier("jarvo_ipc_multi_grid");
    m_collectionView->registerClass<JVCameraPlayViewCollectionViewCell>(JVCameraPlayViewCollectionViewCell::kReuseIdentifier);
    auto self = sharedFromThis<JVMultiCameraViewController>();
    m_collectionView->setDataSource(self);
    m_collectionView->setDelegate(self);
    view()->addSubview(m_collectionView);

    m_ptzControlView = std::make_shared<JVCameraPTZNewControlView>();
    m_ptzControlView->setDelegate(self);
    m_ptzControlView->setHidden(true);
    if (auto add = m_ptzControlView->addButton())
        add->setHidden(true);
    // Zoom runs while the button is held: touch down starts it and a release stops it. Without the
    // release outside, a finger that slid off the button would leave the zoom running.
    auto wireZoom = [&](const std::shared_ptr<UIButton>& button, void (JVMultiCameraViewController::*start)()) {
        if (!button)
            return;
        button->addTarget(weakly([start](JVMultiCameraViewController& page, UIControl&) { (page.*start)(); }), UIControlEventTouchDown);
        button->addTarget(weakly([](JVMultiCameraViewController& page, UIControl&) { page.stopRoom(); }),
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    };
    wireZoom(m_ptzControlView->zoomInButton(), &JVMultiCameraViewController::startRoomIn);
    wireZoom(m_ptzControlView->zoomOutButton(), &JVMultiCameraViewController::startRoomOut);
    view()->addSubview(m_ptzControlView);
    addButtonBar();
    addLandscapeControls();
    // Needs the layout, the collection view and the control views in place. Notifications follow,
    // so that an orientation change finds the page fully built.
    layoutForPortrait();
    addNotifications();
    m_canRotate = true;
}

void JVMultiCameraViewController::setUpNav()
{
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    if (auto back = jv_naviPresentBackItem(*this)) {
        back->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(*this, back);
    }
    // The title is read once, when the item is built, so updateUIForFocusDevice() calls this
    // method again after a selection change.
    std::string title = titleText();
    auto centre = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(title).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    });
    setJv_topBarCenterItem(*this, centre);
}

void JVMultiCameraViewController::layoutForPortrait()
{
    setJv_topBarHidden(*this, false);
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGSize tile = playViewSize();
    m_layout->setItemSize(tile);
    // A grid page is two tiles high; a single tile is the page.
    double height = m_pageSize == 1 ? tile.height : tile.height * 2;
    // Centred vertically. Both page sizes give the same height: on a 320 × 568 view, two rows of
    // 90 or one of 180, placed at y 194. pickCameraAtIndex() can therefore switch between them
    // without touching this frame.
    m_collectionView->setFrame({ 0, (view()->bounds().size.height - height) / 2, screen.width, height });
    if (m_buttonContainer)
        m_buttonContainer->setHidden(false);
    if (m_fsControlView)
        m_fsControlView->setHidden(true);
    layoutButtonBar();
    m_collectionView->reloadData();
    applySelection();
    // The index is the same, but setting it again refreshes the buttons and brings back the PTZ
    // view that layoutForLandscap() hid.
    setSelectedIndex(m_selectedIndex);
}

void JVMultiCameraViewController::layoutForLandscap()
{
    setJv_topBarHidden(*this, true);
    m_isPtzHidden = false;
    hidePtzView();
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    m_layout->setItemSize(playViewSize());
    m_collectionView->setFrame({ 0, 0, screen.width, screen.height });
    if (m_buttonContainer)
        m_buttonContainer->setHidden(true);
    if (m_fsControlView) {
        m_fsControlView->setFrame(view()->bounds());
        m_fsControlView->setHidden(false);
        // The tiles now fill the screen, so the controls must lie above them to be seen and
        // touched.
        view()->bringSubviewToFront(m_fsControlView.get());
    }
    m_collectionView->reloadData();
    applySelection();
    // The guide of a camera already in single view comes with the turn.
    if (shouldShowPtz())
        updatePtzView();
}

void JVMultiCameraViewController::statusBarOrientationChanged()
{
    auto orientation = UIDevice::currentDevice()->interfaceOrientation();
    // Set before the layout calls, since playViewSize() reads it, and also before the view is
    // loaded, when no layout follows.
    m_isFullScreen = orientation != UIInterfaceOrientation::Portrait && orientation != UIInterfaceOrientation::PortraitUpsideDown;
    if (!isViewLoaded())
        return;
    if (m_isFullScreen)
        layoutForLandscap();
    else
        layoutForPortrait();
}

// Starts the current page at each appearance, because viewWillDisappear() closes the connections;
// a page that is returned to connects again.
void JVMultiCameraViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    startStreamAtPage(m_currentPage);
}

void JVMultiCameraViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    disconnectAll();
}

bool JVMultiCameraViewController::shouldAutorotate() const
{
    auto camera = currentCamera();
    // A talk in progress holds the orientation whatever m_canRotate says.
    return camera && camera->isTalking() ? false : m_canRotate;
}

unsigned JVMultiCameraViewController::supportedInterfaceOrientations() const
{
    return m_canRotate ? UIInterfaceOrientationMaskAllButUpsideDown : UIInterfaceOrientationMaskPortrait;
}

void JVMultiCameraViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Connections and observers go while m_cameraList still names the cameras; once it is cleared
    // there would be nothing left to close.
    disconnectAll();
    auto self = sharedFromThis<JVMultiCameraViewController>();
    for (const auto& camera : m_cameraList)
        camera->removeObserver(self);
    // The four parallel lists are emptied together, so that the reload counts no items. When
    // viewWillDisappear() follows, it finds no cameras.
    m_cameraList.clear();
    m_playViewList.clear();
    m_dpManagers.clear();
    m_deviceList.clear();
    if (m_collectionView)
        m_collectionView->reloadData();
    auto nav = navigationController();
    // True when the page is the first of a navigation stack that was itself presented. A pop would
    // not remove a stack's first page, so that stack is dismissed as a whole.
    bool presentedRoot = nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() == this
        && nav->presentingViewController();
    if (presentedRoot) {
        // Makes supportedInterfaceOrientations() answer portrait while the page is being
        // dismissed.
        m_canRotate = false;
        nav->dismissViewControllerAnimated(true);
    } else if (nav) {
        nav->popViewControllerAnimated(true);
    }
}
