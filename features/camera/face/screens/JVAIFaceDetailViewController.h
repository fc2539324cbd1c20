#pragma once
// JVAIFaceDetailViewController: one acquaintance: the face and name, and
// the person's sightings as thumbnails by day, 30 a page. The menu renames
// or deletes the person (the delete entry only for edit type 0) or enters
// edit mode, where marked sightings are deleted in the cloud; the paging
// offset then drops by as many, so the next page skips nothing. A tap
// outside edit mode opens the sighting's detail.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/face/JVAIFaceMarkPresenter.h"
#include "features/camera/face/JVAIFaceRecognitionModel.h"
#include "features/camera/face/screens/JVFaceRecordEditing.h"
#include "features/camera/face/screens/JVFaceRecordPager.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAIFaceDetailViewController : public JXBaseViewController,
                                     public JVNavigationBarScreenProtocol,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVAIFaceDetailViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Pager = JVFaceRecordPager<JVAIFaceRecognitionModel>;
    using Days = JVFaceDayList<JVAIFaceRecognitionModel>;

    JVAIFaceDetailViewController();
    void setPresenter(std::shared_ptr<JVAIFaceMarkPresenter> presenter) { m_presenter = std::move(presenter); }
    const std::shared_ptr<JVAIFaceMarkPresenter>& presenter() const { return m_presenter; }
    void setEditType(std::uint64_t type) { m_editType = type; }

    void viewDidLoad() override;

    // The day list: sightings by day, days in the order of their first sighting.
    const Days& modelArr() const { return m_pager.days(); }
    std::uint64_t offset() const { return m_pager.offset(); }
    bool isEdittingMode() const { return m_edit.editing(); }
    bool isFullSelectMode() const { return m_edit.fullSelect(); }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UIImageView>& faceImageView() const { return m_face; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_grid; }
    const std::shared_ptr<UIButton>& confirmDeleteBtn() const { return m_confirmDelete; }
    const UIImagePtr& placeholderImage() const { return m_placeholder; }
    std::uint64_t editType() const { return m_editType; }

    // The bar items while browsing and while editing.
    JVNavigationBarItemPtr leftBackItemWhenNormal() const;
    JVNavigationBarItemPtr rightTitleItemWhenNormal() const;
    JVNavigationBarItemPtr leftBackItemWhileEditting() const;
    JVNavigationBarItemPtr rightTitleItemWhileEditting() const;
    JVNavigationBarItemPtr rightTitleItemWhileEdittingClicked() const;

    void initReload();
    void loadMore();
    void rightItemAction();
    void editRecordAction();
    void editItemClicked();
    void edittingRightBtnClickAction();
    void fullSelectAction();
    void unfullSelectAction();
    void renameAction();
    void renameActionWithName(const std::optional<std::string>& name);
    void deleteFaceAction();
    void deleteActionClicked();
    void confirmDeleteBtnClicked();

    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    long numberOfSectionsInCollectionView(UICollectionView&) override { return long(m_pager.days().days().size()); }
    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(UICollectionView&,
        const std::string& kind, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;

private:
    void setUpNav();
    void setUpUI();
    void requestData();
    void handleData(const Value& answer);
    void reloadDeleteBtn();

    std::shared_ptr<JVAIFaceMarkPresenter> m_presenter;
    std::uint64_t m_editType { 0 };
    Pager m_pager;
    UIImagePtr m_placeholder;
    JVFaceRecordEditing m_edit;
    std::shared_ptr<UIImageView> m_face;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_grid;
    std::shared_ptr<UIButton> m_confirmDelete;
};
