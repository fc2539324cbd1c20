#pragma once
// JVImagePreviewController: the camera album's full-screen pager over its
// snapshots and recordings, from the tapped one. A snapshot shows on a
// zoomable photo page, a recording (".mp4" and the other video names) on
// the video page. The top bar shows the item's day and time and a back
// button; the bottom bar shares the file (the share sheet) and deletes it
// from the album after a question. A tap on a photo, and play or pause on
// a video, hide or show both bars. After a delete the index stays within
// the list and the bars name the page now shown; the last delete leaves.
//
//   auto pager = std::make_shared<JVImagePreviewController>(resources, index);
//   pager->setImageWithURLBlock = [](const std::string& path, UIImageView& view, auto) { ... };
//   nav->pushViewController(pager, true);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"
#include "uikit/base/JXBaseViewController.h"

// Paging stops while a finger is on a slider, so a video's slider drags.
class JVCameraResourcePreviewCollectionView : public UICollectionView {
    JV_CLASS(JVCameraResourcePreviewCollectionView, UICollectionView)
public:
    using UICollectionView::UICollectionView;
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;
};

class JVImagePreviewController : public JXBaseViewController,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVImagePreviewController, JXBaseViewController)
public:
    using ImageBlock = std::function<void(const std::string& path, UIImageView& view, std::function<void()> completion)>;

    JVImagePreviewController(std::vector<JarvoCameraPhotoItem> photos, long currentIndex);

    ImageBlock setImageWithURLBlock;
    std::function<void()> backButtonClickBlock;

    const std::vector<JarvoCameraPhotoItem>& photos() const { return m_photos; }
    long currentIndex() const { return m_index; }
    bool isHideNaviBar() const { return m_hideBars; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_pager; }
    const std::shared_ptr<UIView>& naviBar() const { return m_naviBar; }
    const std::shared_ptr<UIView>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<UILabel>& dateLabel() const { return m_dateLabel; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<UIButton>& backButton() const { return m_backButton; }
    const std::shared_ptr<UIButton>& shareBtn() const { return m_shareBtn; }
    const std::shared_ptr<UIButton>& deleteBtn() const { return m_deleteBtn; }
    // The extensions shown on the video page, compared in lower case.
    static const std::vector<std::string>& videoSuffixs();
    // Whether the file name reads as a video (the extension, any case).
    static bool isVideoName(const std::string& path);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;
    bool prefersStatusBarHidden() const override { return true; }

    // A phone held upright or on its side is ordered back to portrait, so
    // the pager opens upright; face up or down, or unknown, is left alone.
    void checkCurrentOrientation();
    void portraitAction();
    void didTapPreviewCell();
    void backButtonClick();
    void shareAction();
    void deleteAction();
    // After the question's "Delete".
    void deleteCurrent();

    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&, UICollectionViewCell& cell, const NSIndexPath&) override;
    void collectionView_didEndDisplayingCell_forItemAtIndexPath(UICollectionView&, UICollectionViewCell& cell,
        const NSIndexPath&) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void configCollectionView();
    void configCustomNaviBar();
    void configBottomToolBar();
    void refreshNaviBarAndBottomBarState();
    void dismiss();
    double pageWidth() const;

    std::vector<JarvoCameraPhotoItem> m_photos;
    long m_index { 0 };
    bool m_hideBars { false };
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_pager;
    std::shared_ptr<UIView> m_naviBar, m_toolBar;
    std::shared_ptr<UIButton> m_backButton, m_shareBtn, m_deleteBtn;
    std::shared_ptr<UILabel> m_dateLabel, m_timeLabel;
};
