#pragma once
// JVFaceCollectionView: the grid of a home's people, four to a row under an
// optional grey title bar (48 pt), with an empty-state text in place of the
// grid when there is nobody. The grid owns no data: its data source counts
// and fills the cells, its delegate decides what a tap does and whether the
// tapped cell is redrawn.
//
//   grid->setDataSource(self); grid->setDelegate(self);
//   grid->reloadData(presenter->faceCount() == 0);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/camera/face/views/JVFaceCollectionViewCell.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

class JVFaceCollectionView;

class JVFaceCollectionViewDataSource {
public:
    virtual ~JVFaceCollectionViewDataSource() = default;
    virtual long numberOfSectionsInFaceView(JVFaceCollectionView& view) = 0;
    virtual long faceView_numberOfItemsInSection(JVFaceCollectionView& view, long section) = 0;
    virtual void faceView_presentCell_atIndexPath(JVFaceCollectionView& view, JVFaceCollectionViewCell& cell,
        const NSIndexPath& indexPath) = 0;
    // Nothing when the source has no title.
    virtual std::optional<std::string> titleOfFaceView(JVFaceCollectionView&) { return std::nullopt; }
};

class JVFaceCollectionViewDelegate {
public:
    virtual ~JVFaceCollectionViewDelegate() = default;
    // True asks the grid to redraw the item; nothing means the delegate does not answer taps.
    virtual std::optional<bool> faceView_didSelectedItemAtIndexPath(JVFaceCollectionView&, const NSIndexPath&)
    {
        return std::nullopt;
    }
};

class JVFaceCollectionView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVFaceCollectionView, UIView)
public:
    static constexpr double kTitleHeight = 48;

    static std::shared_ptr<JVFaceCollectionView> create(const CGRect& frame = {});
    explicit JVFaceCollectionView(const CGRect& frame = {});

    bool showTitle() const { return m_showTitle; }
    void setShowTitle(bool show);
    void setDataSource(std::weak_ptr<JVFaceCollectionViewDataSource> source) { m_dataSource = std::move(source); }
    void setDelegate(std::weak_ptr<JVFaceCollectionViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void reloadTitle();
    void reloadData(bool empty);
    std::string title();

    const std::shared_ptr<UIView>& titleView() const { return m_titleView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_grid; }
    const std::shared_ptr<UIView>& emptyView() const { return m_emptyView; }
    const std::shared_ptr<UILabel>& emptyLabel() const { return m_emptyLabel; }
    // The grid's item size for a screen of this width.
    static CGSize itemSizeForScreenWidth(double width);

    void layoutSubviews() override;

    long numberOfSectionsInCollectionView(UICollectionView&) override;
    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;

private:
    void setUpUI();

    bool m_showTitle { true };
    std::weak_ptr<JVFaceCollectionViewDataSource> m_dataSource;
    std::weak_ptr<JVFaceCollectionViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_grid;
    std::shared_ptr<UIView> m_emptyView;
    std::shared_ptr<UILabel> m_emptyLabel;
};
