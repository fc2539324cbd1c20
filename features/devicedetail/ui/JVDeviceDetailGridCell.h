#pragma once
// JVDeviceDetailGridCell: the settings page's partner services as a grid
// that pages sideways, four to a page, with dots under it when there is
// more than one page, or an empty view when there are none. The row's
// custom data is {"items": [{"name", "imageKey", "url", "attributeKey"}]}.
//
// A tap on the Alexa item asks the cloud whether the account links Alexa
// in the app and then opens the app's own linking page; otherwise, and when
// the question fails, every named item opens its partner page as a link
// from outside. Blank fillers do nothing.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIPageControl.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceDetailGridEmptyView;
class JVDeviceInfoService;

class JVDeviceDetailGridCell : public JVTableViewCell,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVDeviceDetailGridCell, JVTableViewCell)
public:
    static constexpr double kItemHeight = 106;
    static constexpr const char* kAlexaBindingRoute = "jv_alexa_binding";
    static constexpr const char* kAlexaEvent = "9fe7e732bfbcbf55280542915b6229da";

    // The partner's page with the app key and language appended.
    static std::string partnerLink(const std::string& url, const std::string& clientId, const std::string& lang);
    static void openPartner(const std::string& url);
    // One page per started group of four.
    static int pagesFor(long items) { return int((items + 3) / 4); }

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void loadData(const Value& items);
    void selectItem(long index);

    const std::shared_ptr<UICollectionView>& collectionView() const { return m_collection; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return m_pageControl; }
    const std::shared_ptr<JVDeviceDetailGridEmptyView>& emptyView() const { return m_empty; }

    long collectionView_numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    Value m_items { Value::array() };
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_collection;
    std::shared_ptr<UIPageControl> m_pageControl;
    std::shared_ptr<JVDeviceDetailGridEmptyView> m_empty;
    std::shared_ptr<JVDeviceInfoService> m_service;
};
