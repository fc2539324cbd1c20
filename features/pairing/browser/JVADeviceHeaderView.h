#pragma once
// JVADeviceHeaderView: the title of a group of products in the browser's
// grid, centred (two lines at most, at most 169/375 of the screen wide)
// between two hairlines that reach to 20/375 of the width from each edge
// and keep 10/375 from the title.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UICollectionReusableView.h"

class UICollectionView;

class JVADeviceHeaderView : public UICollectionReusableView {
    JV_CLASS(JVADeviceHeaderView, UICollectionReusableView)
public:
    explicit JVADeviceHeaderView(const CGRect& frame = CGRect::zero());
    // A section header of the grid, dequeued under this class's name (the
    // grid registers it so).
    static std::shared_ptr<JVADeviceHeaderView> headerView_forIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath);

    void updateTitleText(const std::string& title);
    std::shared_ptr<UIView> leftLineView() const { return m_leftLine; }
    std::shared_ptr<UIView> rightLineView() const { return m_rightLine; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;

private:
    void setupUI();

    std::shared_ptr<UIView> m_leftLine;
    std::shared_ptr<UIView> m_rightLine;
    std::shared_ptr<UILabel> m_titleLabel;
};
