/*
 * Sets out the collection view and the two interfaces it calls back. During layout it takes counts
 * from the data source, attributes from the layout object and then cells from the data source for
 * the elements in view. The data source must supply counts and cells, while each delegate method
 * declared here has a default body. The private state keeps the loaded counts, the views now shown
 * and the selection, all tied together by index path.
 */
#pragma once
// UICollectionView: items in sections placed by a layout object (usually
// UICollectionViewFlowLayout), asked of a data source and a delegate (both
// held weakly). As with tables, only the elements in view have views; the
// rest wait in reuse pools by identifier, and nothing is asked until the
// view lays out.
//
//   auto layout = std::make_shared<UICollectionViewFlowLayout>();
//   layout->setItemSize({ 100, 100 });
//   auto grid = std::make_shared<UICollectionView>(frame, layout);
//   grid->registerClass<TileCell>("tile");
//   grid->setDataSource(self);
//
// Item changes are checked against the data source's new counts; a
// mismatch is logged and answered with a full reload.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/ReusableViewPool.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UICollectionViewLayout.h"
#include "platform/uikit/scroll/UIScrollView.h"

// Named ahead because both interfaces below take it by reference.
class UICollectionView;

// Bit flags, so one vertical and one horizontal position can be joined: Top | Left is 1 | 8 = 9.
// None makes a scroll call merely bring the item into view, and makes a select call not scroll at
// all.
enum UICollectionViewScrollPosition : unsigned {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1 << 0,
    UICollectionViewScrollPositionCenteredVertically = 1 << 1,
    UICollectionViewScrollPositionBottom = 1 << 2,
    UICollectionViewScrollPositionLeft = 1 << 3,
    UICollectionViewScrollPositionCenteredHorizontally = 1 << 4,
    UICollectionViewScrollPositionRight = 1 << 5,
};

// Held weakly by the view, so its owner must keep it alive; once it is gone, the next load finds
// no sections.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    // Asked on a reload and again when changes are applied, so the data must already be updated by
    // then.
    virtual long collectionView_numberOfItemsInSection(UICollectionView& collectionView, long section) = 0;
    // Called for items coming into view, and usually answered with a dequeued cell. A null answer
    // is logged and leaves the item without a cell.
    virtual std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath) = 0;
    // Sources with a single section need not override this.
    virtual long numberOfSectionsInCollectionView(UICollectionView& collectionView)
    {
        (void)collectionView;
        return 1;
    }
    // Called for headers, footers and other elements that aren't cells. The default null leaves
    // the element without a view.
    virtual std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        UICollectionView& collectionView, const std::string& kind, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)kind, (void)indexPath;
        return nullptr;
    }
};

// The should methods answer with an optional: nullopt, the default, lets the action go ahead, and
// only an explicit false stops it.
class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    // Asked as a touch begins. Refusing the highlight also keeps that touch from selecting the
    // item.
    virtual std::optional<bool> collectionView_shouldHighlightItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
        return std::nullopt;
    }
    virtual void collectionView_didHighlightItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
    }
    // Sent when the touch ends or is cancelled, ahead of any selection call from the same touch.
    virtual void collectionView_didUnhighlightItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
    }
    // Asked for touches only, before any other item is deselected.
    virtual std::optional<bool> collectionView_shouldSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
        return std::nullopt;
    }
    virtual void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
    }
    // Asked when a touch toggles an item off in multiple selection, or replaces it in single
    // selection.
    virtual std::optional<bool> collectionView_shouldDeselectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
        return std::nullopt;
    }
    virtual void collectionView_didDeselectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)indexPath;
    }
    // By now the cell has its attributes and selected state and is a subview of the collection
    // view.
    virtual void collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView& collectionView, UICollectionViewCell& cell,
        const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)cell, (void)indexPath;
    }
    // The cell has left the view tree but is not yet pooled. This is also sent for visible cells
    // dropped by a reload or a change.
    virtual void collectionView_didEndDisplayingCell_forItemAtIndexPath(UICollectionView& collectionView, UICollectionViewCell& cell,
        const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)cell, (void)indexPath;
    }
    virtual void collectionView_willDisplaySupplementaryView_forElementKind_atIndexPath(UICollectionView& collectionView,
        UICollectionReusableView& view, const std::string& kind, const NSIndexPath& indexPath)
    {
        (void)collectionView, (void)view, (void)kind, (void)indexPath;
    }
};

// Must be owned by a shared_ptr for touch selection, which takes a shared pointer to the view
// while it runs callbacks.
class UICollectionView : public UIScrollView {
    JV_CLASS(UICollectionView, UIScrollView)
public:
    UICollectionView();
    UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;

    std::shared_ptr<UICollectionViewLayout> collectionViewLayout() const { return m_layout; }
    // The layout points back to one collection view at a time, so a layout object should not serve
    // two views at once.
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Marks a full reload, which also clears the selection.
    void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
    std::shared_ptr<UICollectionViewDelegate> collectionDelegate() const { return m_collectionDelegate.lock(); }
    // Also the scroll view's delegate (and the flow layout's sizing delegate).
    void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);
    std::shared_ptr<UIView> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Reuse.
    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>()>;
    using ViewFactory = std::function<std::shared_ptr<UICollectionReusableView>()>;
    void registerCellFactory(std::string identifier, CellFactory factory);
    // For a class known at compile time. It needs a default constructor and a shared_ptr that
    // converts to the cell type.
    template<class Cell> void registerClass(std::string identifier)
    {
        registerCellFactory(std::move(identifier), [] { return std::make_shared<Cell>(); });
    }
    // Takes the class by its registered name; false means it isn't a cell class and nothing was
    // registered.
    bool registerClass_forCellWithReuseIdentifier(std::string_view className, std::string identifier);
    void registerSupplementaryFactory(const std::string& kind, std::string identifier, ViewFactory factory);
    template<class View> void registerSupplementaryClass(const std::string& kind, std::string identifier)
    {
        registerSupplementaryFactory(kind, std::move(identifier), [] { return std::make_shared<View>(); });
    }
    bool registerClass_forSupplementaryViewOfKind_withReuseIdentifier(std::string_view className, const std::string& kind,
        std::string identifier);
    // A pooled view, else a new one of the registered class; nullptr (and an
    // error logged) when nothing is registered.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier_forIndexPath(const std::string& identifier,
        const NSIndexPath& indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
        const std::string& kind, const std::string& identifier, const NSIndexPath& indexPath);

    // Data.
    void reloadData();
    // Not const, because a pending reload is carried out before the answer.
    long numberOfSections();
    long numberOfItemsInSection(long section);
    // Inserted paths are positions after the change and deleted ones positions before it. Outside
    // a batch each call is checked at once, so the data source must change first.
    void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void insertSections(const std::set<long>& sections);
    void deleteSections(const std::set<long>& sections);
    // Numbers are sections before the change. The item count of a reloaded section is not checked,
    // and its items lose their selection.
    void reloadSections(const std::set<long>& sections);
    // Groups the changes made in updates into one check, so counts need to agree only at the end.
    // The completion gets true and runs later on the main queue.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion);

    // What is shown.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind_atIndexPath(const std::string& kind, const NSIndexPath& indexPath);
    // The point is in this view's own coordinates. Hidden items are passed over.
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell);
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath);
    // Takes scroll position flags. A path for which the layout has no attributes is ignored.
    void scrollToItemAtIndexPath_atScrollPosition_animated(const NSIndexPath& indexPath, unsigned position, bool animated);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    // Governs touches only: the current selection stays, and the programmatic calls still work.
    void setAllowsSelection(bool v) { m_allowsSelection = v; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    // Turning this off does not trim the present selection; surplus items are deselected with the
    // next selection.
    void setAllowsMultipleSelection(bool v) { m_allowsMultipleSelection = v; }
    // Sorted by section, then item, not by the order of selection.
    std::vector<NSIndexPath> indexPathsForSelectedItems() const { return { m_selected.begin(), m_selected.end() }; }
    // As the platform: these tell the delegate nothing.
    void selectItemAtIndexPath_animated_scrollPosition(const std::optional<NSIndexPath>& indexPath, bool animated, unsigned position);
    void deselectItemAtIndexPath_animated(const NSIndexPath& indexPath, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

    std::size_t cellsCreated() const { return m_cellPool.createdCount(); }

private:
    using SupplementaryKey = std::pair<std::string, NSIndexPath>;
    // Changes waiting to be applied. Deleted and reloaded sections and deleted items use numbers
    // from before the change, inserted ones those from after it. Being sets, they count a position
    // named twice once.
    struct Change {
        std::set<long> insertedSections, deletedSections, reloadedSections;
        std::set<NSIndexPath> insertedItems, deletedItems, reloadedItems;
    };

    void setup();
    void ensureData();
    void loadCounts();
    void ensureLayout();
    void tile();
    void enqueueCell(const NSIndexPath& ip, const std::shared_ptr<UICollectionViewCell>& cell);
    void enqueueSupplementary(const SupplementaryKey& key, const std::shared_ptr<UICollectionReusableView>& view);
    // Sends all shown views to the pools; the selection is left to the caller.
    void dropAllViews();
    void record(const std::function<void(Change&)>& change);
    void applyChange(Change change);
    void selectFromTouch(const NSIndexPath& ip);

    // Shared with the caller, while the layout's pointer back to this view is cleared in the
    // destructor.
    std::shared_ptr<UICollectionViewLayout> m_layout;
    std::weak_ptr<UICollectionViewDataSource> m_dataSource;
    // Kept beside the scroll view's own delegate pointer, so the collection methods can be called
    // without a cast.
    std::weak_ptr<UICollectionViewDelegate> m_collectionDelegate;
    std::shared_ptr<UIView> m_backgroundView;
    ReusableViewPool<UICollectionViewCell> m_cellPool;
    // Keyed by kind and reuse identifier.
    ReusableViewPool<UICollectionReusableView, std::pair<std::string, std::string>> m_supplementaryPool;
    // Items per section as last loaded. Changes are checked against these, so they must stay as
    // they were until loadCounts replaces them.
    std::vector<long> m_counts;
    // Cells now shown, by index path. A cell is either here or in the pool, and moves between them
    // through enqueueCell and the data source's dequeue.
    std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> m_visible;
    std::map<SupplementaryKey, std::shared_ptr<UICollectionReusableView>> m_supplementaries;
    // The selection, including items out of view. It is the reference from which cells take their
    // selected state.
    std::set<NSIndexPath> m_selected;
    // Set from the start of an accepted touch until it ends, is cancelled or a reload intervenes.
    std::optional<NSIndexPath> m_highlighted;
    Change m_change;
    // Above 0 while the updates of a batch run, when record only collects.
    int m_batchDepth { 0 };
    // Bounds size at the last ensureLayout, kept to tell a resize from a scroll.
    CGSize m_laidOutSize;
    // Starts true, so the first layout or count query loads the data.
    bool m_needsReload { true };
    // True while layoutSubviews tiles, to stop a nested pass.
    bool m_tiling { false };
    bool m_allowsSelection { true };
    bool m_allowsMultipleSelection { false };
};
