/*
 * Pages through the album's items full screen, picking a video or photo cell by the file's
 * extension. m_index ties the parts together: scrolling writes it, and the date labels, sharing
 * and deletion read it. Positions depend on one page width, the view's width plus a gap, so the
 * pager's frame, the item size and pageWidth() have to change together. Cells report taps, and
 * videos their play and pause, through singleTapGestureBlock, which flips both bars. A deletion
 * changes the storage at once and the list and pager half a second later.
 */
#include "features/camera/album/preview/JVImagePreviewController.h"

#include "platform/uikit/app/UIDevice.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "features/camera/album/preview/JVCameraPhotoViewCell.h"
#include "features/camera/album/preview/JVCameraVideoViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraResourcePreviewCollectionView);

namespace {
// These identifiers link registerClass() in configCollectionView() with the dequeue calls, whose
// results are cast to the matching class. Registration and dequeue must use the same one.
constexpr const char* kPhotoCell = "JVCameraPhotoViewCell";
constexpr const char* kVideoCell = "JVCameraVideoViewCell";
// Black space between two neighbouring pages, half of it on either side of the screen while a page
// is at rest.
constexpr double kGap = 20;
double statusBarHeight() { return JV_IsNotchScreen() ? 44 : 20; }
} // namespace

std::shared_ptr<UIView> JVCameraResourcePreviewCollectionView::hitTest(CGPoint point, const UIEvent* event)
{
    // Hit testing runs before scrolling begins, so paging is decided anew for every touch. A touch
    // that lands on a slider turns it off, and the next touch elsewhere turns it on again. A null
    // result fails the cast and leaves paging on.
    auto view = UICollectionView::hitTest(point, event);
    setPagingEnabled(!std::dynamic_pointer_cast<UISlider>(view));
    return view;
}

// The index is taken as given. The methods that later use it to read m_photos check its range
// first, so an empty list or a bad index leads to no access there.
JVImagePreviewController::JVImagePreviewController(std::vector<JarvoCameraPhotoItem> photos, long currentIndex)
    : m_photos(std::move(photos))
    , m_index(currentIndex)
{
    setHidesBottomBarWhenPushed(true);
}

const std::vector<std::string>& JVImagePreviewController::videoSuffixs()
{
    static const std::vector<std::string> kVideo { "mp4", "mov", "rmvb", "rm", "flv", "avi", "3gp", "wmv", "mpeg1", "mpeg2",
        "mpeg4(mp4)", "asf", "swf", "vob", "dat", "m4v", "f4v", "mkv", "mts", "ts" };
    return kVideo;
}

bool JVImagePreviewController::isVideoName(const std::string& path)
{
    const auto& kVideo = videoSuffixs();
    // Only the text after the last dot counts: "a.b/CLIP.MP4" gives "mp4" and is a video. A path
    // with no dot is not, and neither is one ending in a dot, as the empty extension is not in the
    // list.
    auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter is required: std::tolower has undefined behaviour for negative
    // values, which plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(kVideo.begin(), kVideo.end(), ext) != kVideo.end();
}

unsigned JVImagePreviewController::supportedInterfaceOrientations() const { return UIInterfaceOrientationMaskPortrait; }

// The distance between the starts of two pages: 410 on a 390-point screen. viewIfLoaded() keeps
// this call from loading the view; before that, just the gap is returned, which is never zero.
double JVImagePreviewController::pageWidth() const { return viewIfLoaded() ? viewIfLoaded()->bounds().size.width + kGap : kGap; }

// --- Screen ----------------------------------------------------------------------

void JVImagePreviewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    // The pager is added first so that both bars, which overlap it, are drawn above it and get
    // their touches.
    configCollectionView();
    configCustomNaviBar();
    configBottomToolBar();
    view()->setClipsToBounds(true);
}

void JVImagePreviewController::configCollectionView()
{
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    // Both spacings are zero because the gap is already part of the item width. Any extra spacing
    // would shift page n away from n * pageWidth(), and the offset and index sums would no longer
    // agree.
    m_layout->setMinimumInteritemSpacing(0);
    m_layout->setMinimumLineSpacing(0);
    m_pager = std::make_shared<JVCameraResourcePreviewCollectionView>(CGRect {}, m_layout);
    m_pager->setBackgroundColor(UIColor::blackColor());
    m_pager->setPagingEnabled(true);
    m_pager->setScrollsToTop(false);
    m_pager->setShowsHorizontalScrollIndicator(false);
    m_pager->setContentOffset({ 0, 0 });
    m_pager->setAccessibilityIdentifier("jarvo_album_pager");
    m_pager->registerClass<JVCameraPhotoViewCell>(kPhotoCell);
    m_pager->registerClass<JVCameraVideoViewCell>(kVideoCell);
    // The controller owns the pager, so the pager gets weak references back to it; strong ones
    // would form a cycle.
    m_pager->setDataSource(weakFromThis<JVImagePreviewController>());
    m_pager->setDelegate(weakFromThis<JVImagePreviewController>());
    view()->addSubview(m_pager);
}

void JVImagePreviewController::configCustomNaviBar()
{
    m_naviBar = std::make_shared<UIView>();
    m_naviBar->setBackgroundColor(UIColor::clearColor());
    m_backButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_backButton->setImage(UIImage_jv_ipc_panel_imageNamed("jv_navi_back"), UIControlStateNormal);
    m_backButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_backButton->setAccessibilityIdentifier("jarvo_album_preview_back");
    m_backButton->addTarget(sharedFromThis<JVImagePreviewController>(),
        [](JVImagePreviewController& page, UIControl&) { page.backButtonClick(); }, UIControlEventTouchUpInside);
    m_dateLabel = std::make_shared<UILabel>();
    m_dateLabel->setTextColor(UIColor::whiteColor());
    m_dateLabel->setFont(UIFont::systemFontOfSize(14));
    m_timeLabel = std::make_shared<UILabel>();
    m_timeLabel->setTextColor(UIColor::whiteColor());
    m_timeLabel->setFont(UIFont::systemFontOfSize(12));
    m_naviBar->addSubview(m_backButton);
    m_naviBar->addSubview(m_dateLabel);
    m_naviBar->addSubview(m_timeLabel);
    view()->addSubview(m_naviBar);
}

void JVImagePreviewController::configBottomToolBar()
{
    m_toolBar = std::make_shared<UIView>();
    m_toolBar->setBackgroundColor(UIColor::clearColor());
    // Builds one tool button and adds it to the bar. The stored handler captures just the member
    // pointer, by value, and gets the page as its argument, so it does not depend on this lambda's
    // by-reference captures after the method returns.
    auto button = [&](const char* image, const char* identifier, void (JVImagePreviewController::*action)()) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setImage(UIImage_jv_ipc_panel_imageNamed(image), UIControlStateNormal);
        b->setAccessibilityIdentifier(identifier);
        b->addTarget(sharedFromThis<JVImagePreviewController>(),
            [action](JVImagePreviewController& page, UIControl&) { (page.*action)(); }, UIControlEventTouchUpInside);
        m_toolBar->addSubview(b);
        return b;
    };
    m_shareBtn = button("jv_photo_tool_share", "jarvo_album_preview_share", &JVImagePreviewController::shareAction);
    m_deleteBtn = button("jv_photo_tool_delete", "jarvo_album_preview_delete", &JVImagePreviewController::deleteAction);
    view()->addSubview(m_toolBar);
}

void JVImagePreviewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double s = statusBarHeight();
    m_naviBar->setFrame({ 0, 0, b.size.width, s + JV_NaviBarHeight() });
    m_backButton->setFrame({ 5, s - 10, 44, 44 });
    // sizeToFit() has to come before setCenter(), since the centre is worked out from the fitted
    // height. This puts the top of the date at s - 8 and the top of the time at s + 12, whatever
    // the text. With a 44-point status bar these are 36 and 56.
    m_dateLabel->sizeToFit();
    m_dateLabel->setCenter({ b.size.width / 2, s - 8 + m_dateLabel->frame().size.height / 2 });
    m_timeLabel->sizeToFit();
    m_timeLabel->setCenter({ b.size.width / 2, s + 12 + m_timeLabel->frame().size.height / 2 });
    m_layout->setItemSize({ b.size.width + kGap, b.size.height });
    // The pager is wider than the screen by the gap and starts half a gap to the left. On a
    // 390-point screen it runs from -10 to 400, so a resting page is centred and the gap lies
    // outside the view.
    m_pager->setFrame({ -kGap / 2, 0, b.size.width + kGap, b.size.height });
    // Must match bottomBarHeight() in the video cell, which places its slider above this bar.
    double barH = JV_IsNotchScreen() ? 78 : 44;
    m_toolBar->setFrame({ 0, b.size.height - barH, b.size.width, barH });
    m_shareBtn->setFrame({ 24, 10, 32, 32 });
    m_deleteBtn->setFrame({ b.size.width - 56, 10, 32, 32 });
}

void JVImagePreviewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(true);
    // Layout is forced here because the jump to the opening page needs the pager's final frame and
    // item size.
    view()->layoutIfNeeded();
    if (m_index != 0)
        m_pager->setContentOffset({ pageWidth() * double(m_index), 0 });
    // Needed even after the jump: scrollViewDidScroll() refreshes the labels when the index
    // changes, and here m_index already holds the opening page.
    refreshNaviBarAndBottomBarState();
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    setJv_topBarHidden(*this, true);
    checkCurrentOrientation();
}

void JVImagePreviewController::checkCurrentOrientation()
{
    // In UIKit's numbering 1 is portrait and 3 and 4 are the two landscape positions. Upside down
    // (2) is left alone, as are unknown (0), face up (5) and face down (6).
    auto orientation = long(UIDevice::currentDevice()->orientation());
    if (orientation == 1 || orientation == 3 || orientation == 4 || orientation > 6)
        portraitAction();
}

void JVImagePreviewController::portraitAction()
{
    auto device = UIDevice::currentDevice();
    // Going through 0 makes the following 1 a real change, even when the device already reads
    // portrait.
    device->setOrientation(0);
    device->setOrientation(1);
}

// Undoes the hiding done in viewWillAppear(), so the screen that follows has its status and
// navigation bars. This also happens when another screen covers the pager, and the next appearance
// hides them again.
void JVImagePreviewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(false);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

// Writes the current item's day and time to the top bar. An index outside the list, as with an
// empty album, leaves the old text.
void JVImagePreviewController::refreshNaviBarAndBottomBarState()
{
    if (m_index < 0 || m_index >= long(m_photos.size()))
        return;
    const auto& item = m_photos[std::size_t(m_index)];
    m_dateLabel->setText(item.date);
    m_timeLabel->setText(item.time);
    // The labels are sized and centred in viewDidLayoutSubviews(), so new text needs another
    // layout pass.
    view()->setNeedsLayout();
}

// --- Pages -----------------------------------------------------------------------

long JVImagePreviewController::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_photos.size());
}

std::shared_ptr<UICollectionViewCell> JVImagePreviewController::collectionView_cellForItemAtIndexPath(UICollectionView& pager,
    const NSIndexPath& ip)
{
    const auto& item = m_photos[std::size_t(ip.item())];
    std::string path = JarvoCameraPhotoStorage::sharedStorage().absolutePath(item.filePath);
    std::weak_ptr<JVImagePreviewController> weak = weakFromThis<JVImagePreviewController>();
    // The cells keep this closure and the pager keeps the cells, so the page is captured weakly to
    // avoid a cycle.
    auto tap = [weak] {
        if (auto self = weak.lock())
            self->didTapPreviewCell();
    };
    if (isVideoName(path)) {
        auto cell = std::dynamic_pointer_cast<JVCameraVideoViewCell>(
            pager.dequeueReusableCellWithReuseIdentifier_forIndexPath(kVideoCell, ip));
        cell->prepare();
        // Setting a path builds a new player and returns to the start. A cell that already holds
        // this file is left alone, so a reload does not restart its video.
        if (cell->videoURL() != path)
            cell->setVideoURL(path);
        cell->singleTapGestureBlock = tap;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<JVCameraPhotoViewCell>(pager.dequeueReusableCellWithReuseIdentifier_forIndexPath(kPhotoCell, ip));
    cell->prepare();
    auto imageView = cell->previewView()->imageView();
    imageView->setBackgroundColor(UIColor::colorWithWhite(1, 0.5));
    // The owner of the page supplies the image loading. Its completion may come after the cell is
    // gone, hence the weak reference; when it comes, the zoom page is reset for the new picture.
    // Without a loader the image is cleared, so a reused cell does not show the previous photo.
    if (setImageWithURLBlock) {
        std::weak_ptr<JVCameraPhotoViewCell> weakCell = cell;
        setImageWithURLBlock(path, *imageView, [weakCell] {
            if (auto c = weakCell.lock())
                c->recoverSubviews();
        });
    } else {
        imageView->setImage(nullptr);
    }
    cell->recoverSubviews();
    cell->singleTapGestureBlock = tap;
    return cell;
}

void JVImagePreviewController::collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&, UICollectionViewCell& cell,
    const NSIndexPath&)
{
    // Photo pages are reset both when they come into view and when they leave it. For a video page
    // the cast gives null and nothing happens.
    if (auto* photo = dynamic_cast<JVCameraPhotoViewCell*>(&cell))
        photo->recoverSubviews();
}

void JVImagePreviewController::collectionView_didEndDisplayingCell_forItemAtIndexPath(UICollectionView&,
    UICollectionViewCell& cell, const NSIndexPath&)
{
    if (auto* photo = dynamic_cast<JVCameraPhotoViewCell*>(&cell))
        photo->recoverSubviews();
}

void JVImagePreviewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    double page = pageWidth();
    if (page > 0) {
        // Adding half a page makes the index change when the next page covers half the width. With
        // 410-point pages, offset 204 is still page 0 and 205 is page 1. Pulling past the first
        // page by less than one and a half pages truncates to 0; beyond that the negative index is
        // rejected.
        auto index = long(std::trunc((scrollView.contentOffset().x + page / 2) / page));
        if (index >= 0 && index < long(m_photos.size()) && index != m_index) {
            m_index = index;
            refreshNaviBarAndBottomBarState();
        }
    }
    // Posted for every scroll step, whether or not the page changed.
    NSNotificationCenter::defaultCenter().post(kPhotoPreviewCollectionViewDidScroll);
}

// --- Actions ---------------------------------------------------------------------

void JVImagePreviewController::didTapPreviewCell()
{
    // Flips the bars for photo taps and for a video's play and pause alike. The flag is the page's
    // single record of their state, so both bars always change together.
    m_hideBars = !m_hideBars;
    m_naviBar->setHidden(m_hideBars);
    m_toolBar->setHidden(m_hideBars);
}

void JVImagePreviewController::backButtonClick()
{
    dismiss();
    if (backButtonClickBlock)
        backButtonClickBlock();
}

// Leaves in the way the page was shown: without a navigation controller it dismisses itself, above
// another page it pops, and as the sole page of a navigation controller it dismisses that whole
// controller.
void JVImagePreviewController::dismiss()
{
    auto nav = navigationController();
    if (!nav)
        dismissViewControllerAnimated(true);
    else if (nav->viewControllers().size() > 1)
        nav->popViewControllerAnimated(true);
    else
        nav->dismissViewControllerAnimated(true);
}

void JVImagePreviewController::shareAction()
{
    if (m_index < 0 || m_index >= long(m_photos.size()))
        return;
    std::string path = JarvoCameraPhotoStorage::sharedStorage().absolutePath(m_photos[std::size_t(m_index)].filePath);
    auto sheet = std::make_shared<UIActivityViewController>(Value::Array { Value::dict({ { "file", path } }) });
    // The sheet stores this handler, so a strong reference to the sheet inside it would keep it
    // alive for good.
    std::weak_ptr<UIActivityViewController> weakSheet = sheet;
    sheet->completionWithItemsHandler = [weakSheet](const std::string&, bool) {
        if (auto s = weakSheet.lock())
            s->dismissViewControllerAnimated(true);
    };
    presentViewController(sheet, true);
}

void JVImagePreviewController::deleteAction()
{
    std::weak_ptr<JVImagePreviewController> weak = weakFromThis<JVImagePreviewController>();
    auto alert = JVAlertView::initWithTitle(jv_localized("ipc_album_delete_hint"), "", JVAlertViewStyle::Alert,
        { jv_localized("jv_delete") }, jv_localized("action_cancel"), [weak](const JVAlertView::Ptr&, long index) {
            // Index 1 is the Delete button, the same one marked destructive below. Any other
            // answer leaves the item alone, and so does a page that has gone in the meantime.
            if (auto self = weak.lock(); self && index == 1)
                self->deleteCurrent();
        });
    alert->setDestructiveButtonIndex(1);
    alert->show();
}

void JVImagePreviewController::deleteCurrent()
{
    if (m_index < 0 || m_index >= long(m_photos.size()))
        return;
    auto& storage = JarvoCameraPhotoStorage::sharedStorage();
    storage.removeItem(m_photos[std::size_t(m_index)]);
    storage.synchronize();
    JVProgressHUD::showHUDToKeyWindow();
    // The strong reference keeps the page alive for the half second, so the progress display is
    // hidden even if the user has already left.
    auto self = sharedFromThis<JVImagePreviewController>();
    DispatchQueue::main()->after(0.5, [self] {
        JVProgressHUD::hideHUDForKeyWindow();
        if (self->m_index < 0 || self->m_index >= long(self->m_photos.size()))
            return;
        self->m_photos.erase(self->m_photos.begin() + self->m_index);
        if (self->m_photos.empty()) {
            if (auto nav = self->navigationController())
                nav->popViewControllerAnimated(true);
            return;
        }
        // The page after the deleted one moves into its place; past the
        // end the last one shows.
        self->m_index = std::min(self->m_index, long(self->m_photos.size()) - 1);
        // The reload comes first so that the pager knows the shorter list before it is moved.
        // Deleting the last of three items turns index 2 into 1, at offset 410 on a 390-point
        // screen. Deleting the first keeps index 0 although another item now stands there, so the
        // labels are refreshed explicitly.
        self->m_pager->reloadData();
        self->m_pager->setContentOffset({ self->pageWidth() * double(self->m_index), 0 });
        self->refreshNaviBarAndBottomBarState();
    });
}
