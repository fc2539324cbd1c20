#pragma once
// The row of pages of the paged value dialog: page i shows model i and
// reports to the delegate with page index i, so a value always lands on
// the data point of its own tab. Pages change only through selectIndex
// (a tab tap), never by a swipe. A model of no page kind gets an empty
// page that reports nothing. A multi-slider page reports all its values
// whenever one moves; starting a countdown turns its page into the running
// countdown of the same model.
//
// It holds the model array and the delegate weakly; the tab strip keeps
// the array alive.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/panel/actiondialog/JVDFCompleteDialogEventDelegate.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"

class JVSmartActionDialogCenterCollectionView : public UIView, public JVActionDialogCenterViewProtocol,
                                                public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVSmartActionDialogCenterCollectionView, UIView)
public:
    static std::shared_ptr<JVSmartActionDialogCenterCollectionView> make();

    JVSmartActionDialogModelList models() const { return m_models.lock(); }
    void setModels(const JVSmartActionDialogModelList& models);
    std::shared_ptr<JVDFCompleteDialogEventDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVDFCompleteDialogEventDelegate> d) { m_delegate = std::move(d); }
    bool respondsToSetManager() const override { return true; }
    void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> m) override { m_manager = std::move(m); }
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView; }

    // Shows page i; an index out of range changes nothing.
    void selectIndex(std::int64_t index);
    // Rebuilds every page from its model.
    void refreshView();
    void layoutSubviews() override;

    long collectionView_numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&, UICollectionViewCell&, const NSIndexPath&) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
        const NSIndexPath&) override;

private:
    void initView();

    std::weak_ptr<const std::vector<JVSmartActionDialogModelPtr>> m_models;
    std::weak_ptr<JVDFCompleteDialogEventDelegate> m_delegate;
    std::weak_ptr<JVActionDialogViewManagerProtocol> m_manager;
    std::shared_ptr<UICollectionView> m_collectionView;
};
