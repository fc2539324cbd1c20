#pragma once
// The descriptions of a described grid (JVSHCollectionViewManager): an
// item (size, cell class name, model, tap block), a section (items,
// spacings, insets, folding, header and footer) and a header or footer.
// Cells and reusable views are made by registered class name.
//
// Thread-safety: main thread only.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UICollectionReusableView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVSHCollectionViewCell;

class JVSHCollectionViewCellItem : public NSObject {
    JV_CLASS(JVSHCollectionViewCellItem, NSObject)
public:
    using ItemBlock = std::function<void(const std::shared_ptr<JVSHCollectionViewCellItem>&)>;
    JVSHCollectionViewCellItem() = default;

    std::optional<NSIndexPath> indexPath;
    CGSize cellSize;
    std::string cellClass;
    ItemBlock selectBlock;
    std::any rawModel;
    std::weak_ptr<JVSHCollectionViewCell> collectionViewCell;
};

class JVSHCollectionViewReusableViewItem : public NSObject {
    JV_CLASS(JVSHCollectionViewReusableViewItem, NSObject)
public:
    JVSHCollectionViewReusableViewItem() = default;

    long sectionIndex { 0 };
    double height { 0 };
    std::string reusableViewClass;
    // For the view class to call on a tap; the manager never calls it.
    std::function<void()> clickBlock;
    std::any rawModel;
};

class JVSHCollectionViewSection : public NSObject {
    JV_CLASS(JVSHCollectionViewSection, NSObject)
public:
    JVSHCollectionViewSection() = default;

    // Appends only item descriptions; nulls and other objects are dropped.
    void addItem(const std::shared_ptr<NSObject>& item);
    void addItems(const std::vector<std::shared_ptr<NSObject>>& items);
    void removeAllItems() { items.clear(); }

    std::string name;
    std::vector<std::shared_ptr<JVSHCollectionViewCellItem>> items;
    double rowSpace { 0 };
    double columnSpace { 0 };
    UIEdgeInsets sectionInsets;
    // Kept for the screen; sizes come from the items.
    long column { 1 };
    bool isFolding { false };
    std::shared_ptr<JVSHCollectionViewReusableViewItem> sectionHeaderViewItem;
    std::shared_ptr<JVSHCollectionViewReusableViewItem> sectionFootViewItem;
};

class JVSHCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVSHCollectionViewCell, UICollectionViewCell)
public:
    JVSHCollectionViewCell() = default;
    std::shared_ptr<JVSHCollectionViewCellItem> item;
    virtual void cellWillAppear() {}
};

class JVSHCollectionViewReusableView : public UICollectionReusableView {
    JV_CLASS(JVSHCollectionViewReusableView, UICollectionReusableView)
public:
    JVSHCollectionViewReusableView() = default;
    std::shared_ptr<JVSHCollectionViewReusableViewItem> item;
    virtual void reusableViewDidLoad() {}
    virtual void reusableViewWillAppear() {}
    virtual void reusableViewWillEndDisplay() {}
};
