#pragma once
// The tab strip of the paged value dialog: one tab per model (icon glyph,
// title, a short bar under the selected one). Up to four tabs share the
// width; more are 70 wide and the strip scrolls. A tap selects the tab and
// calls clickBlock with its index and model.
//
// It holds the dialog's model array strongly, so the pages (which hold it
// weakly) live as long as the sheet.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/dialog/JVActionDialogProtocols.h"

using JVSmartActionDialogModelList = std::shared_ptr<const std::vector<JVSmartActionDialogModelPtr>>;

class JVSmartActionDialogTopCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogTopCollectionViewCell, UICollectionViewCell)
public:
    JVSmartActionDialogTopCollectionViewCell();
    void setItemData(const JVSmartActionDialogModelPtr& model);
    bool selectCell() const { return m_selectCell; }
    void setSelectCell(bool selected);
    std::shared_ptr<UILabel> iconLabel() const { return m_iconLabel; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIView> selectView() const { return m_selectView; }
    void layoutSubviews() override;

private:
    bool m_selectCell { false };
    std::weak_ptr<JVSmartActionDialogModelProtocol> m_itemData;
    std::shared_ptr<UILabel> m_iconLabel, m_titleLabel;
    std::shared_ptr<UIView> m_selectView;
};

class JVSmartActionDialogCollectionTopView : public UIView, public JVActionDialogTopViewProtocol,
                                             public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVSmartActionDialogCollectionTopView, UIView)
public:
    static std::shared_ptr<JVSmartActionDialogCollectionTopView> make();

    double topViewHeight() const override { return m_topViewHeight; }
    void setTopViewHeight(double h) { m_topViewHeight = h; }
    const JVSmartActionDialogModelList& models() const { return m_models; }
    void setModels(JVSmartActionDialogModelList models);
    std::int64_t selectIndex() const { return m_selectIndex; }
    // Does not call clickBlock.
    void setSelectIndex(std::int64_t index);
    void setClickBlock(std::function<void(std::int64_t, const JVSmartActionDialogModelPtr&)> b) { m_clickBlock = std::move(b); }
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView; }
    void layoutSubviews() override;

    long collectionView_numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
        const NSIndexPath&) override;

private:
    void initView();

    double m_topViewHeight { 0 };
    JVSmartActionDialogModelList m_models;
    std::function<void(std::int64_t, const JVSmartActionDialogModelPtr&)> m_clickBlock;
    std::int64_t m_selectIndex { 0 };
    std::shared_ptr<UICollectionView> m_collectionView;
};
