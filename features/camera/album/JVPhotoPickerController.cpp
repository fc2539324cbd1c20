/*
 * Shows the stored items as a grid of day sections and keeps a second, flat list of the same
 * items, by which taps, selection and the pager address them. The chosen marks are changed in that
 * flat list alone, and the tap handlers follow a change with updateDeleteButton and a grid reload,
 * since cells draw their state from it. setSelecting switches the mode and the bars but touches no
 * mark. Grid pictures come from the memory cache, the disk cache or a fresh decode, in that order.
 * viewDidLoad builds the views that loading and layout then use without a check.
 */
#include "features/camera/album/JVPhotoPickerController.h"

#include <algorithm>
#include <cmath>

#include "features/camera/album/JVCameraResourceItemCell.h"
#include "features/camera/album/preview/JVImagePreviewController.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVPhotoPickerController);
JV_INSTANCE_VARIABLES(JVPhotoPickerController, m_grid, m_noData, m_delete, m_bar)

namespace {
// The same identifiers serve registration in viewDidLoad and dequeuing in the data source methods;
// a cell or header can only be dequeued under the name it was registered with.
constexpr const char* kCell = "cell";
constexpr const char* kHeader = "header";
constexpr double kDeleteSide = 32;
} // namespace

void JVPhotoPickerController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto background = m_dark ? UIColor::blackColor() : UIColor::whiteColor();
    view()->setBackgroundColor(background);
    // Ends in setSelecting(false), which runs here before m_bar and m_delete exist; the check on
    // m_bar there covers this first call. The bar is therefore hidden by hand further down.
    setUpNav();
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setMinimumInteritemSpacing(kSpace);
    m_layout->setMinimumLineSpacing(kSpace);
    m_grid = std::make_shared<UICollectionView>(CGRect {}, m_layout);
    // The top inset is 0, as each section's header already separates it from the one above. The
    // left and right insets count as two of the five gaps in the tile width worked out in
    // viewDidLayoutSubviews.
    m_grid->setBackgroundColor(background);
    // The grid keeps a 5 pt margin round its items.
    m_layout->setSectionInset({ 0, kSpace, kSpace, kSpace });
    m_grid->registerClass<JVCameraResourceItemCell>(kCell);
    m_grid->registerSupplementaryClass<JVCameraResourceViewHeader>(UICollectionElementKindSectionHeader, kHeader);
    m_grid->setDataSource(sharedFromThis<JVPhotoPickerController>());
    m_grid->setDelegate(sharedFromThis<JVPhotoPickerController>());
    view()->addSubview(m_grid);
    m_noData = std::make_shared<UILabel>();
    m_noData->setText(jv_localized("No Photos or Videos"));
    // The same grey in both themes: it reads on white and on black.
    m_noData->setTextColor(UIColor::colorWithWhite(153.0 / 256));
    m_noData->setFont(UIFont::boldSystemFontOfSize(20));
    m_noData->setTextAlignment(NSTextAlignment::Center);
    m_noData->setHidden(true);
    view()->addSubview(m_noData);
    m_bar = std::make_shared<UIView>();
    m_bar->setBackgroundColor(background);
    m_bar->setHidden(true);
    m_delete = std::make_shared<UIButton>();
    m_delete->setImage(jv_ipc_panel_imageNamed("jv_photo_menu_delete"), UIControlStateNormal);
    m_delete->setAccessibilityIdentifier("jarvo_ipc_album_delete");
    // The controller owns the button and the button owns this closure, so a strong capture would
    // make a cycle that keeps the page alive after it is popped.
    std::weak_ptr<JVPhotoPickerController> weak = sharedFromThis<JVPhotoPickerController>();
    m_delete->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->deleteAction();
    }, UIControlEventTouchUpInside);
    m_bar->addSubview(m_delete);
    view()->addSubview(m_bar);
}

void JVPhotoPickerController::setUpNav()
{
    auto tint = m_dark ? UIColor::whiteColor() : JV_HexColor(0x333333);
    setJv_topBarBackgroundColor(*this, m_dark ? UIColor::blackColor() : UIColor::whiteColor());
    auto center = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_album_settings")).normalTintColor(tint).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    });
    setJv_topBarCenterItem(*this, center);
    setSelecting(false);
}

// Sets the mode and what depends on it: the right item, the back item, the bar and the layout.
// Marks in m_resources stay as they are, so a caller that leaves the mode must clear them or load
// the list afresh, and a caller that changes marks after this call must run updateDeleteButton
// again.
void JVPhotoPickerController::setSelecting(bool selecting)
{
    m_selecting = selecting;
    auto tint = m_dark ? UIColor::whiteColor() : JV_HexColor(0x333333);
    auto right = JVNavigationBarItem::itemWithTitle(jv_localized(selecting ? "jv_ez_select_all" : "ipc_confirm_select"));
    right->setNormalTintColor(tint);
    right->setAccessibilityIdentifier(selecting ? "jarvo_ipc_album_select_all" : "jarvo_ipc_album_select");
    setJv_topBarRightItem(*this, right);
    if (selecting) {
        auto cancel = JVNavigationBarItem::itemWithTitle(jv_localized("ipc_confirm_cancel"));
        cancel->setNormalTintColor(tint);
        setJv_topBarBackItem(*this, cancel);
    } else {
        // The Cancel item took the place of the back item, so the plain one is put back through
        // m_backItem.
        jv_camera_restoreBackItem(*this, m_backItem, tint);
    }
    // Null during the call from setUpNav. m_delete is made after m_bar, and once viewDidLoad has
    // ended both exist, so this one check also covers updateDeleteButton.
    if (m_bar) {
        m_bar->setHidden(!selecting);
        updateDeleteButton();
    }
    // The grid's height depends on m_selecting, so a change of mode needs a new layout pass to
    // make or give back the room for the bar.
    if (view())
        view()->setNeedsLayout();
}

// Loads on every appearance and not once in viewDidLoad, so the grid matches the storage again
// when the user comes back from a pushed page.
void JVPhotoPickerController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    fetchAssetModels();
}

void JVPhotoPickerController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double top = JV_NaviBarHeight(), barH = JV_IsNotchScreen() ? 91 : 57;
    // The grid gives up the bar's height only in selection mode: on a notched screen it is 91 pt
    // shorter then, elsewhere 57 pt. The lower bound of 0 keeps the height from going negative
    // before the view has its size.
    double gridH = std::max(0.0, b.size.height - top - (m_selecting ? barH : 0));
    m_grid->setFrame({ 0, top, b.size.width, gridH });
    // Four tiles share the width with five gaps: three between them and one at either edge. A
    // width of 375 gives (375 - 5 * 5) / 4 = 87.5 pt a side.
    double side = (b.size.width - double(kColumns + 1) * kSpace) / double(kColumns);
    m_layout->setItemSize({ side, side });
    m_layout->setHeaderReferenceSize({ b.size.width, 40 });
    m_noData->setFrame(m_grid->frame());
    // Placed even while hidden, so the bar is already in position when setSelecting shows it.
    m_bar->setFrame({ 0, b.size.height - barH, b.size.width, barH });
    m_delete->setFrame({ (b.size.width - kDeleteSide) / 2, (barH - kDeleteSide) / 2, kDeleteSide, kDeleteSide });
}

// Replaces both lists from the storage and redraws. Marks set on the old m_resources go with it,
// and any flat index taken earlier may now mean another item.
void JVPhotoPickerController::fetchAssetModels()
{
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    // An empty device id is passed as no value at all, not as an empty string.
    m_sections = album.fetchAllResources(m_devId.empty() ? std::nullopt : std::optional(m_devId));
    m_resources.clear();
    // Items are appended in section order, which is the order flatIndex counts in; sorting or
    // filtering one list without the other would make taps land on the wrong item.
    for (const auto& day : m_sections)
        m_resources.insert(m_resources.end(), day.dataItems.begin(), day.dataItems.end());
    m_noData->setHidden(!m_resources.empty());
    m_grid->reloadData();
}

// Turns a section and item into a position in m_resources by adding the sizes of the sections
// before it. With days of 3 and 5 items, section 1 item 2 becomes 3 + 2 = 5. The result is not
// checked against the list's end, so callers compare it with m_resources.size() before use.
std::size_t JVPhotoPickerController::flatIndex(const NSIndexPath& ip) const
{
    std::size_t index = 0;
    for (long s = 0; s < ip.section() && std::size_t(s) < m_sections.size(); ++s)
        index += m_sections[std::size_t(s)].dataItems.size();
    return index + std::size_t(ip.item());
}

void JVPhotoPickerController::toggleItem(std::size_t index)
{
    // The index was worked out by the caller, so the range is checked here; outside selection mode
    // a mark would have no meaning.
    if (!m_selecting || index >= m_resources.size())
        return;
    m_resources[index].isSelected = !m_resources[index].isSelected;
    updateDeleteButton();
    m_grid->reloadData();
}

// By file name: the tile's tap may come after a reload moved the items.
void JVPhotoPickerController::chooseItem(const std::string& filePath, bool chosen)
{
    if (!m_selecting)
        return;
    // Sets the state it is given instead of flipping it, so the same call twice changes nothing
    // more. A path that is no longer in the list matches no item.
    for (auto& item : m_resources)
        if (item.filePath == filePath)
            item.isSelected = chosen;
    updateDeleteButton();
    m_grid->reloadData();
}

// Counts the marks afresh on each call, so no separate counter has to be kept in step. With three
// items chosen the button is enabled and its label ends in " (3)"; with none it is disabled and
// the label is the plain word.
void JVPhotoPickerController::updateDeleteButton()
{
    auto chosen = std::count_if(m_resources.begin(), m_resources.end(), [](const auto& item) { return item.isSelected; });
    m_delete->setEnabled(chosen > 0);
    // The bin is a picture alone; a screen reader says how many it takes.
    m_delete->setAccessibilityLabel(jv_localized("jv_delete") + (chosen > 0 ? " (" + std::to_string(chosen) + ")" : std::string()));
}

void JVPhotoPickerController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    // The item has two roles: the first tap enters selection mode with no mark added, and a tap
    // inside the mode marks everything. It does not unmark; that is left to single taps and
    // Cancel.
    if (!m_selecting) {
        setSelecting(true);
        m_grid->reloadData();
        return;
    }
    for (auto& item : m_resources)
        item.isSelected = true;
    updateDeleteButton();
    m_grid->reloadData();
}

void JVPhotoPickerController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // In selection mode the back item is Cancel, so the page stays. Marks are cleared before
    // setSelecting, which counts them for the delete button and would otherwise leave them to
    // reappear the next time the mode is entered.
    if (m_selecting) {
        for (auto& item : m_resources)
            item.isSelected = false;
        setSelecting(false);
        m_grid->reloadData();
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVPhotoPickerController::deleteAction()
{
    bool any = std::any_of(m_resources.begin(), m_resources.end(), [](const auto& item) { return item.isSelected; });
    // Asks nothing when nothing is marked, whatever the button's state.
    if (!any)
        return;
    // The question may outlast the page, so its handler holds the controller weakly and does
    // nothing once it is gone.
    std::weak_ptr<JVPhotoPickerController> weak = sharedFromThis<JVPhotoPickerController>();
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_album_delete_hint"), "", nullptr, JVAlertViewStyle::Alert, { jv_localized("jv_delete") },
        jv_localized("action_cancel"), [weak](const JVAlertView::Ptr&, long index) {
            // Index 1 is the one answer that deletes; any other leaves the mode and the marks as
            // they were.
            if (auto self = weak.lock(); self && index == 1)
                self->deleteSelected();
        });
}

void JVPhotoPickerController::deleteSelected()
{
    // Copied out first: the paths are still needed for the caches after the files are removed, and
    // fetchAssetModels replaces m_resources at the end.
    std::vector<JarvoCameraPhotoItem> chosen;
    for (const auto& item : m_resources)
        if (item.isSelected)
            chosen.push_back(item);
    JarvoCameraPhotoStorage::sharedStorage().removeItemsInArray(chosen);
    // A later item given a freed name must not show an old frame.
    auto images = JVWebImageManager::sharedManager();
    std::vector<std::string> keys;
    // Recordings are cached under filePath itself, photos under their absolute path, so these keys
    // match the recordings' entries alone.
    for (const auto& item : chosen)
        if (item.isVideo)
            keys.push_back(item.filePath);
    // The disk cache is cleaned off the main queue, and the closure has its own copy of the keys
    // because this method returns first.
    if (!keys.empty())
        DispatchQueue::global()->async([images, keys] {
            for (const auto& key : keys) {
                images->memoryCache()->removeImage(key);
                images->diskCache()->removeData(key);
            }
        });
    // The mode is left before the reload, since cells are rendered with m_selecting and should
    // come back without their selection marks.
    setSelecting(false);
    fetchAssetModels();
}

long JVPhotoPickerController::numberOfSectionsInCollectionView(UICollectionView&) { return long(m_sections.size()); }

long JVPhotoPickerController::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    // A section past the end counts as empty, so the lookup does not read beyond m_sections.
    return section < long(m_sections.size()) ? long(m_sections[std::size_t(section)].dataItems.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> JVPhotoPickerController::collectionView_cellForItemAtIndexPath(UICollectionView& grid,
    const NSIndexPath& ip)
{
    auto cell = grid.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCell, ip);
    std::size_t index = flatIndex(ip);
    // A cell of another class, or an index past the list, is returned undecorated, because the
    // grid must be given a cell in any case.
    if (auto item = std::dynamic_pointer_cast<JVCameraResourceItemCell>(cell); item && index < m_resources.size()) {
        const auto& resource = m_resources[index];
        std::string thumbnail = resource.thumbnail.empty()
            ? std::string()
            : JarvoCameraPhotoStorage::sharedStorage().absolutePath(resource.thumbnail);
        // Rendering goes before the fetch: on a memory cache hit the fetch sets the picture at
        // once, and it has to land on a cell that already belongs to this item.
        item->render(resource, thumbnail, m_selecting);
        fetchThumbnailWithData(resource, item);
        std::weak_ptr<JVPhotoPickerController> weak = sharedFromThis<JVPhotoPickerController>();
        // The closures keep the path and not the index, which a reload could shift. They are
        // assigned anew at each binding, so a reused cell reports its present item.
        std::string key = resource.filePath;
        item->didLongPressPhotoBlock = [weak, key] {
            if (auto self = weak.lock())
                self->longPressItem(key);
        };
        item->didSelectPhotoBlock = [weak, key](bool chosen) {
            if (auto self = weak.lock())
                self->chooseItem(key, chosen);
        };
    }
    return cell;
}

void JVPhotoPickerController::longPressItem(const std::string& filePath)
{
    if (m_selecting)
        return;
    // This already runs updateDeleteButton, but before the item is marked, hence the second call
    // below.
    setSelecting(true);
    for (auto& item : m_resources)
        if (item.filePath == filePath)
            item.isSelected = true;
    updateDeleteButton();
    m_grid->reloadData();
}

UIImagePtr jv_album_gridPicture(const std::string& photoPath)
{
    // The kit keeps a thumbnail beside each photo, but at JPEG quality 0.05
    // it shows blocks: the grid draws the photo itself, made small.
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(photoPath);
    auto photo = bytes ? UIImage::imageWithData(*bytes) : nullptr;
    if (!photo)
        return nullptr;
    CGSize size = photo->size();
    double longest = std::max(size.width, size.height);
    // Small photos are returned as they are, never enlarged. It also means the division below has
    // a divisor above 480, not zero.
    if (longest <= kGridPictureSide)
        return photo;
    // One factor for both sides keeps the proportions: 4000 x 3000 gives 480 / 4000 = 0.12 and so
    // 480 x 360.
    double k = kGridPictureSide / longest;
    return photo->imageByResizingToSize({ std::round(size.width * k), std::round(size.height * k) });
}

// Looks in the memory cache on the calling thread and goes to a global queue only on a miss. Two
// names are in play: key tells the cell which item a picture belongs to, cacheKey is where the
// caches hold it. If no picture can be had, the cell keeps what render gave it.
void JVPhotoPickerController::fetchThumbnailWithData(const JarvoCameraPhotoItem& item,
    const std::shared_ptr<JVCameraResourceItemCell>& cell)
{
    std::string key = item.filePath;
    std::string path = JarvoCameraPhotoStorage::sharedStorage().absolutePath(item.filePath);
    if (path.empty())
        return;
    bool video = item.isVideo;
    // A photo's picture is kept by its whole path: a name alone may come
    // again in another album folder.
    std::string cacheKey = video ? key : path;
    auto images = JVWebImageManager::sharedManager();
    if (auto kept = images->memoryCache()->image(cacheKey)) {
        cell->setThumbnailForItem(key, kept);
        return;
    }
    // Weak, so that a decode still waiting does not keep a cell alive after the grid has dropped
    // it.
    std::weak_ptr<JVCameraResourceItemCell> weakCell = cell;
    // Decoding is slow: it runs off the main queue once, and the shared
    // cache keeps the picture for every later scroll and visit.
    DispatchQueue::global()->async([images, key, cacheKey, path, weakCell, video] {
        // Asked again, as another request for the same item may have filled the cache while this
        // one waited in the queue.
        UIImagePtr image = images->memoryCache()->image(cacheKey);
        if (!image)
            if (auto bytes = images->diskCache()->data(cacheKey)) {
                image = UIImage::imageWithData(*bytes);
                // Disk bytes that do not decode leave image null, so the picture is made again
                // below and the entry on disk is overwritten.
                if (image)
                    images->memoryCache()->setImage(cacheKey, image);
            }
        if (!image) {
            image = video ? JarvoCameraPhotoStorage::thumbnailImageForVideo(path, 0) : jv_album_gridPicture(path);
            // Nothing is stored on failure, so the next time the item is shown it is tried again.
            if (!image)
                return;
            images->memoryCache()->setImage(cacheKey, image);
            if (auto jpeg = UIImageJPEGRepresentation(*image, 0.8))
                (void)images->diskCache()->setData(cacheKey, *jpeg);
        }
        // Views may be changed on the main queue only. By now the cell may have been reused, so
        // the key goes along with the picture.
        DispatchQueue::main()->async([weakCell, key, image] {
            if (auto cell = weakCell.lock())
                cell->setThumbnailForItem(key, image);
        });
    });
}

std::shared_ptr<UICollectionReusableView> JVPhotoPickerController::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    UICollectionView& grid, const std::string& kind, const NSIndexPath& ip)
{
    auto view = grid.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind, kHeader, ip);
    // Headers are reused, so text and colour are both set each time one is handed out.
    if (auto header = std::dynamic_pointer_cast<JVCameraResourceViewHeader>(view); header && ip.section() < long(m_sections.size())) {
        header->titleLabel()->setText(m_sections[std::size_t(ip.section())].dateString);
        header->titleLabel()->setTextColor(m_dark ? UIColor::whiteColor() : JV_HexColor(0x333333));
    }
    return view;
}

void JVPhotoPickerController::collectionView_didSelectItemAtIndexPath(UICollectionView& grid, const NSIndexPath& ip)
{
    // The grid's own selection is dropped at once; what counts as chosen is isSelected in
    // m_resources, so the same tile can be tapped again to unmark it.
    grid.deselectItemAtIndexPath_animated(ip, false);
    if (m_selecting) {
        toggleItem(flatIndex(ip));
        return;
    }
    openPreview(flatIndex(ip));
}

void JVPhotoPickerController::openPreview(std::size_t flatIndex)
{
    if (flatIndex >= m_resources.size())
        return;
    // The pager gets the whole flat list, not one day's items, so the flat index is also its
    // starting page.
    auto pager = std::make_shared<JVImagePreviewController>(m_resources, long(flatIndex));
    // Loads the picture from the file at the given path, not the reduced one the grid keeps in its
    // caches.
    pager->setImageWithURLBlock = [](const std::string& path, UIImageView& view, std::function<void()>) {
        view.setImage(UIImage::imageWithContentsOfFile(path));
    };
    if (auto nav = navigationController())
        nav->pushViewController(pager, true);
}
