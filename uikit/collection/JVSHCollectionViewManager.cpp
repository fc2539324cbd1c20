/*
 * Feeds a collection view from a list of sections that hold items. Setup attaches the manager as
 * data source and delegate, and class names are registered as their own reuse identifiers. The
 * grid's callbacks then find their section or item by index through sectionAtIndex and itemAt,
 * which return null for an index outside the lists, so a stale index gets an empty answer. Nothing
 * here tells the grid to reload; the caller does that after changing sections, items or folding.
 */
#include "uikit/collection/JVSHCollectionViewManager.h"

#include "foundation/log/JVLogger.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHCollectionViewCellItem);
JV_REGISTER_CLASS(JVSHCollectionViewReusableViewItem);
JV_REGISTER_CLASS(JVSHCollectionViewSection);
JV_REGISTER_CLASS(JVSHCollectionViewCell);
JV_REGISTER_CLASS(JVSHCollectionViewReusableView);
JV_REGISTER_CLASS(JVSHCollectionViewManager);

void JVSHCollectionViewSection::addItem(const std::shared_ptr<NSObject>& item)
{
    // The cast yields null both for a null pointer and for an object of another class, so one
    // check filters both.
    if (auto it = std::dynamic_pointer_cast<JVSHCollectionViewCellItem>(item))
        items.push_back(std::move(it));
}

void JVSHCollectionViewSection::addItems(const std::vector<std::shared_ptr<NSObject>>& list)
{
    for (const auto& item : list)
        addItem(item);
}

// The grid receives weak pointers only, so the caller must keep the returned manager alive for the
// grid to have a source. A null view still gives a manager, but every registration on it fails.
std::shared_ptr<JVSHCollectionViewManager> JVSHCollectionViewManager::initWithCollectionView(const std::shared_ptr<UICollectionView>& view)
{
    auto manager = std::make_shared<JVSHCollectionViewManager>();
    manager->m_collectionView = view;
    if (view) {
        view->setDataSource(std::weak_ptr<UICollectionViewDataSource>(manager));
        view->setDelegate(std::weak_ptr<UICollectionViewDelegate>(manager));
    }
    return manager;
}

void JVSHCollectionViewManager::addSection(const std::shared_ptr<JVSHCollectionViewSection>& section)
{
    if (section)
        m_sections.push_back(section);
}

std::shared_ptr<JVSHCollectionViewSection> JVSHCollectionViewManager::sectionAtIndex(long index) const
{
    // The sign is checked before the cast to std::size_t, where -1 would become a huge index.
    if (index < 0 || index >= long(m_sections.size()))
        return nullptr;
    return m_sections[std::size_t(index)];
}

std::shared_ptr<JVSHCollectionViewCellItem> JVSHCollectionViewManager::itemAt(const NSIndexPath& ip) const
{
    auto section = sectionAtIndex(ip.section());
    // Folding is not looked at here: the items of a folded section still resolve, and only the
    // item count and the insets change.
    if (!section || ip.item() < 0 || ip.item() >= long(section->items.size()))
        return nullptr;
    return section->items[std::size_t(ip.item())];
}

namespace {
// Hands ok straight back, so a caller can log and return in one expression.
bool logUnknown(bool ok, const std::string& name)
{
    if (!ok)
        JVLogger_impl(3, "OtherModule", __FILE__, __func__, __LINE__, "no collection view class named \"%s\"", name.c_str());
    return ok;
}
} // namespace

bool JVSHCollectionViewManager::registerCellClass(const std::string& className)
{
    auto view = collectionView();
    // The chain stops at the first failure: the grid is gone, the name is not a known cell
    // subclass, or the grid refuses it. All three log the same line and return false. Using the
    // class name as the identifier is what lets the cell callback dequeue by item->cellClass.
    return logUnknown(view && ClassRegistry::shared().isSubclass(className, JVSHCollectionViewCell::kClassName)
            && view->registerClass_forCellWithReuseIdentifier(className, className),
        className);
}

bool JVSHCollectionViewManager::registeredSectonHeaderClass(const std::string& className)
{
    auto view = collectionView();
    // Registration is per kind, so a class used for both headers and footers has to be registered
    // through both methods.
    return logUnknown(view && ClassRegistry::shared().isSubclass(className, JVSHCollectionViewReusableView::kClassName)
            && view->registerClass_forSupplementaryViewOfKind_withReuseIdentifier(className, UICollectionElementKindSectionHeader, className),
        className);
}

bool JVSHCollectionViewManager::registeredSectonFooterClass(const std::string& className)
{
    auto view = collectionView();
    return logUnknown(view && ClassRegistry::shared().isSubclass(className, JVSHCollectionViewReusableView::kClassName)
            && view->registerClass_forSupplementaryViewOfKind_withReuseIdentifier(className, UICollectionElementKindSectionFooter, className),
        className);
}

long JVSHCollectionViewManager::numberOfSectionsInCollectionView(UICollectionView&)
{
    return long(m_sections.size());
}

long JVSHCollectionViewManager::collectionView_numberOfItemsInSection(UICollectionView&, long s)
{
    auto section = sectionAtIndex(s);
    // A folded section keeps its place and index in the grid; its header and footer are still
    // sized and built.
    if (!section || section->isFolding)
        return 0;
    return long(section->items.size());
}

std::shared_ptr<UICollectionViewCell> JVSHCollectionViewManager::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& ip)
{
    auto item = itemAt(ip);
    if (!item)
        return std::make_shared<UICollectionViewCell>();
    // The path is refreshed only when a cell is made, so after sections or items move it is as old
    // as the last display.
    item->indexPath = ip;
    auto cell = std::dynamic_pointer_cast<JVSHCollectionViewCell>(view.dequeueReusableCellWithReuseIdentifier_forIndexPath(item->cellClass, ip));
    // The cast fails for null and for a cell of another class; a plain cell stands in for both.
    if (!cell) {
        logUnknown(false, item->cellClass);
        return std::make_shared<UICollectionViewCell>();
    }
    cell->item = item;
    // The cell owns its item and the item points back weakly, which avoids an ownership cycle.
    // Both links are set before cellWillAppear so that an override can use them.
    item->collectionViewCell = cell;
    cell->cellWillAppear();
    return cell;
}

std::shared_ptr<UICollectionReusableView> JVSHCollectionViewManager::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    UICollectionView& view, const std::string& kind, const NSIndexPath& ip)
{
    auto section = sectionAtIndex(ip.section());
    if (!section)
        return nullptr;
    // Any kind other than the header kind is taken as a footer.
    const bool header = kind == UICollectionElementKindSectionHeader;
    auto viewItem = header ? section->sectionHeaderViewItem : section->sectionFootViewItem;
    if (!viewItem)
        return nullptr;
    auto reusable = std::dynamic_pointer_cast<JVSHCollectionViewReusableView>(
        view.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind, viewItem->reusableViewClass, ip));
    if (!reusable) {
        logUnknown(false, viewItem->reusableViewClass);
        return std::make_shared<UICollectionReusableView>();
    }
    // Runs on every dequeue, before the item is assigned, so an override must not rely on item
    // here. By reusableViewWillAppear both item and its sectionIndex are current.
    reusable->reusableViewDidLoad();
    reusable->item = viewItem;
    viewItem->sectionIndex = ip.section();
    reusable->reusableViewWillAppear();
    reusable->reusableViewWillEndDisplay();
    return reusable;
}

std::optional<CGSize> JVSHCollectionViewManager::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
    const NSIndexPath& ip)
{
    auto item = itemAt(ip);
    return item ? item->cellSize : CGSizeMake(0, 0.001);
}

std::optional<UIEdgeInsets> JVSHCollectionViewManager::collectionView_layout_insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
    long s)
{
    auto section = sectionAtIndex(s);
    // Insets go to zero with the cells, so folding leaves no blank band between header and footer.
    if (!section || section->isFolding)
        return UIEdgeInsets {};
    return section->sectionInsets;
}

std::optional<double> JVSHCollectionViewManager::collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
    UICollectionViewLayout&, long s)
{
    auto section = sectionAtIndex(s);
    return section ? section->rowSpace : 0;
}

std::optional<double> JVSHCollectionViewManager::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
    UICollectionViewLayout&, long s)
{
    auto section = sectionAtIndex(s);
    return section ? section->columnSpace : 0;
}

std::optional<CGSize> JVSHCollectionViewManager::collectionView_layout_referenceSizeForHeaderInSection(UICollectionView&,
    UICollectionViewLayout&, long s)
{
    auto section = sectionAtIndex(s);
    if (!section || !section->sectionHeaderViewItem)
        return CGSizeMake(0, 0);
    return CGSizeMake(JV_ScreenWidth(), section->sectionHeaderViewItem->height);
}

std::optional<CGSize> JVSHCollectionViewManager::collectionView_layout_referenceSizeForFooterInSection(UICollectionView&,
    UICollectionViewLayout&, long s)
{
    auto section = sectionAtIndex(s);
    if (!section || !section->sectionFootViewItem)
        return CGSizeMake(0, 0);
    return CGSizeMake(JV_ScreenWidth(), section->sectionFootViewItem->height);
}

void JVSHCollectionViewManager::collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip)
{
    // Deselecting first leaves no lasting selection behind the tap. The local shared pointer below
    // keeps the item alive even if its block removes the section it came from.
    view.deselectItemAtIndexPath_animated(ip, false);
    if (auto item = itemAt(ip); item && item->selectBlock)
        item->selectBlock(item);
}
