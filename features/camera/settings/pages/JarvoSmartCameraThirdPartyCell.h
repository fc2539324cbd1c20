#pragma once
// JarvoSmartCameraThirdPartyCell: the partner-service row of the main
// settings page: a horizontally paged strip of the services' icons, four
// to a screen width, a page indicator with one dot per four services when
// there are more than four, and a picture with a line of text when there
// are none. A tapped icon opens the service's page through the setting
// manager's delegate (JarvoSmartCameraThirdPartySection::open).
//
//   cell->setDataSource(row->extData()["datas"]);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UIImageView;
class UILabel;
class UIPageControl;

class JarvoSmartCameraThirdPartyEmptyView : public UIView {
    JV_CLASS(JarvoSmartCameraThirdPartyEmptyView, UIView)
public:
    JarvoSmartCameraThirdPartyEmptyView();
    std::shared_ptr<UIImageView> emptyImageView() const { return m_image; }
    std::shared_ptr<UILabel> emptyTitle() const { return m_title; }
    void layoutSubviews() override;

private:
    void initViews();

    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_title;
};

class JarvoSmartCameraThirdPartyItemCell : public UICollectionViewCell {
    JV_CLASS(JarvoSmartCameraThirdPartyItemCell, UICollectionViewCell)
public:
    JarvoSmartCameraThirdPartyItemCell();
    void setThirdPartyInfo(const Value& service);
    std::shared_ptr<UIImageView> imageView() const { return m_image; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
};

class JarvoSmartCameraThirdPartyCell : public UITableViewCell,
                                       public UICollectionViewDataSource,
                                       public UICollectionViewDelegate {
    JV_CLASS(JarvoSmartCameraThirdPartyCell, UITableViewCell)
public:
    static constexpr int kPerScreen = 4;

    JarvoSmartCameraThirdPartyCell();
    void setDataSource(const Value& services);
    const Value& dataSource() const { return m_dataSource; }
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView; }
    std::shared_ptr<JarvoSmartCameraThirdPartyEmptyView> emptyView() const { return m_emptyView; }
    // Made on the first layout with more than four services.
    std::shared_ptr<UIPageControl> pageControl() const { return m_pageControl; }
    void layoutSubviews() override;

    long collectionView_numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    // The service's page with the app's key and language ("empty" opens nothing).
    void gotoWebView(const Value& service);
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    void initView();
    void attachStrip();
    void pageTapped();

    Value m_dataSource { Value::Array {} };
    std::shared_ptr<UICollectionView> m_collectionView;
    std::shared_ptr<JarvoSmartCameraThirdPartyEmptyView> m_emptyView;
    std::shared_ptr<UIPageControl> m_pageControl;
    bool m_attached { false };
};
