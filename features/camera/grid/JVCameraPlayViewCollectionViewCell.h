#pragma once
// JVCameraPlayViewCollectionViewCell: the cell that borrows a tile while it
// is on screen. A border over the content shows the selection; a double
// tap calls the owner's block. Reuse gives the tile back unless another
// cell has taken it meanwhile.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVCameraPlayViewCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVCameraPlayViewCollectionViewCell, UICollectionViewCell)
public:
    static constexpr const char* kReuseIdentifier = "playView";
    static constexpr std::uint32_t kSelectedBorder = 0xFF4800;

    JVCameraPlayViewCollectionViewCell();
    // The multi-camera pages' tile at `ip` of `grid`: the view `playView()`
    // gives, then `placed()`, the selection border of a page of `pageSize`
    // tiles and `doubleTap`; a plain cell where the grid holds another kind.
    static std::shared_ptr<UICollectionViewCell> tileAt(UICollectionView& grid, const NSIndexPath& ip,
        const std::function<std::shared_ptr<UIView>()>& playView, const std::function<void()>& placed,
        std::size_t pageSize, std::function<void()> doubleTap);

    std::shared_ptr<UIView> playView() const { return m_playView; }
    void setPlayView(const std::shared_ptr<UIView>& view);
    UIColorPtr selectedBorderColor() const { return m_selectedBorderColor; }
    void setSelectedBorderColor(UIColorPtr color);
    void setDoubleClickBlock(std::function<void()> block) { m_doubleClick = std::move(block); }
    const std::shared_ptr<UIView>& borderView() const { return m_borderView; }
    void doubleTapAction();

    void setSelected(bool selected) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_playView;
    std::shared_ptr<UIView> m_borderView;
    UIColorPtr m_selectedBorderColor;
    std::function<void()> m_doubleClick;
    bool m_doubleTapAttached { false };
};
