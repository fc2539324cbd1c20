#pragma once
// JVPhotoPickerController: a camera's local album: its snapshots and
// recordings in a four-column grid, a section per day, newest first. The
// right item enters selection mode (then selects all); the delete bar
// removes the chosen items after a question; Cancel leaves the mode. A tap
// outside selection mode opens the pager (JVImagePreviewController) there;
// a long press enters selection mode with its item chosen. Recordings show
// a frame of their own, made once off the main queue and kept in the
// web-image loader's shared cache.
//
// The camera module's route opens it by class name with the device id and
// the theme (dark for the camera pages).
//
// Thread-safety: main thread only (the frame grabs run on a global queue
// and land on the main one).

#include <memory>
#include <string>
#include <vector>

#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

// A photo's picture for the grid: the photo file drawn at most
// kGridPictureSide pixels on its longer side (nullptr when unreadable).
inline constexpr double kGridPictureSide = 480;
UIImagePtr jv_album_gridPicture(const std::string& photoPath);

class JVPhotoPickerController : public JXBaseViewController,
                                public JVPanelScreenSetters,
                                public JVCameraPageSetters,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegateFlowLayout,
                                public JVNavigationBarScreenProtocol {
    JV_CLASS(JVPhotoPickerController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr long kColumns = 4;
    static constexpr double kSpace = 5;

    JVPhotoPickerController() = default;
    void setDevId(const std::string& devId) override { m_devId = devId; }
    void setIsBlackTheme(bool black) override { m_dark = black; }
    bool isBlackTheme() const { return m_dark; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The bar sends its right item's taps only to a page that says it takes them.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    void fetchAssetModels();
    void deleteAction();
    // After the question's "Delete".
    void deleteSelected();
    void toggleItem(std::size_t flatIndex);
    void chooseItem(const std::string& filePath, bool chosen);
    // Outside selection mode a tap opens the pager at the item.
    void openPreview(std::size_t flatIndex);
    // A long press outside selection mode enters it with that item chosen.
    void longPressItem(const std::string& filePath);

    const std::vector<JarvoCameraPhotoDateItem>& sections() const { return m_sections; }
    const std::vector<JarvoCameraPhotoItem>& resources() const { return m_resources; }
    bool isInSelectionMode() const { return m_selecting; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_grid; }
    const std::shared_ptr<UILabel>& noDataLabel() const { return m_noData; }
    const std::shared_ptr<UIView>& bottomToolBar() const { return m_bar; }
    const std::shared_ptr<UIButton>& deleteButton() const { return m_delete; }

    long numberOfSectionsInCollectionView(UICollectionView&) override;
    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(UICollectionView&,
        const std::string& kind, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;

private:
    // A recording's frame, from the shared image cache or made off the main
    // queue and kept there under the item's file name.
    void fetchThumbnailWithData(const JarvoCameraPhotoItem& item, const std::shared_ptr<class JVCameraResourceItemCell>& cell);
    void setUpNav();
    void setSelecting(bool selecting);
    void updateDeleteButton();
    std::size_t flatIndex(const NSIndexPath& ip) const;

    std::string m_devId;
    bool m_dark { false };
    bool m_selecting { false };
    std::vector<JarvoCameraPhotoDateItem> m_sections;
    std::vector<JarvoCameraPhotoItem> m_resources;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_grid;
    std::shared_ptr<UILabel> m_noData;
    std::shared_ptr<UIView> m_bar;
    std::shared_ptr<UIButton> m_delete;
    // The plain back item, in place again when a selection ends.
    JVNavigationBarItemPtr m_backItem;
};
