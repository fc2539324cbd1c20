/*
 * Answers a collection view's questions about counts, cells, supplementary views and layout out of
 * one vector of sections. Callers register class names and fill the vector, and the grid then
 * pulls what it needs through the overridden callbacks. Grid and manager refer to each other
 * weakly, so both need an owner elsewhere. Descriptions are shared and read at each callback, so
 * an edit shows once the grid asks again.
 */
#pragma once
// JVSHCollectionViewManager: the data source, delegate and flow-layout
// delegate of a grid described as sections of items. Sizes, spacings,
// insets and header and footer heights all come from the descriptions.
//
//   auto manager = JVSHCollectionViewManager::initWithCollectionView(grid);
//   manager->registerCellClass("CoverCell");
//   manager->addSection(section);
//   grid->reloadData();
//
// An unknown class name is a logged error; the item shows an empty cell.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/collection/JVSHCollectionViewItems.h"

class JVSHCollectionViewManager : public NSObject, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVSHCollectionViewManager, NSObject)
public:
    JVSHCollectionViewManager() = default;
    // Use this rather than the constructor, which leaves the manager attached to no grid.
    static std::shared_ptr<JVSHCollectionViewManager> initWithCollectionView(const std::shared_ptr<UICollectionView>& view);

    // Null once the grid is gone; otherwise the result keeps it alive while held.
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView.lock(); }
    // The live vector, so edits bypass the null check in addSection. A null entry behaves as a
    // section without items, header or footer.
    std::vector<std::shared_ptr<JVSHCollectionViewSection>>& sections() { return m_sections; }

    void addSection(const std::shared_ptr<JVSHCollectionViewSection>& section);
    std::shared_ptr<JVSHCollectionViewSection> sectionAtIndex(long index) const;
    // Clears the list only. Reload the grid afterwards, or the counts it already fetched no longer
    // match.
    void removeAllSections() { m_sections.clear(); }
    // Has to succeed before a cell of this class is dequeued; false means the name was logged and
    // not registered.
    bool registerCellClass(const std::string& className);
    bool registeredSectonHeaderClass(const std::string& className);
    bool registeredSectonFooterClass(const std::string& className);

    long numberOfSectionsInCollectionView(UICollectionView& view) override;
    long collectionView_numberOfItemsInSection(UICollectionView& view, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip) override;
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(UICollectionView& view,
        const std::string& kind, const NSIndexPath& ip) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& ip) override;
    std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView& view, UICollectionViewLayout& layout,
        long section) override;
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<CGSize> collectionView_layout_referenceSizeForFooterInSection(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip) override;

private:
    // Null when either the section or the item index is out of range.
    std::shared_ptr<JVSHCollectionViewCellItem> itemAt(const NSIndexPath& ip) const;

    std::weak_ptr<UICollectionView> m_collectionView;
    // Position in this vector is the section number the grid uses.
    std::vector<std::shared_ptr<JVSHCollectionViewSection>> m_sections;
};
