#pragma once
// JVSceneCoverViewController: a pushed screen of the cloud's default cover
// pictures, two a line. A tap marks the picture, hands its URL to the
// opener and goes back. It asks the cloud at every opening; a failed load
// leaves the grid empty.
//
//   auto chooser = std::make_shared<JVSceneCoverViewController>();
//   chooser->setSelectedCover([](const std::string& url) { session->setBackground(url); });
//   nav->pushViewController(chooser, true);
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/collection/JVSHCollectionViewItems.h"

class JVSHCollectionViewManager;
class JVSceneStyleDataSource;
class UICollectionView;
class UIImageView;

// One picture of the grid: its URL, and whether it was tapped.
class JVSceneCoverCollectionViewCellItem : public JVSHCollectionViewCellItem {
    JV_CLASS(JVSceneCoverCollectionViewCellItem, JVSHCollectionViewCellItem)
public:
    explicit JVSceneCoverCollectionViewCellItem(std::string url);
    const std::string& url() const { return m_url; }
    bool isSelected { false };

private:
    std::string m_url;
};

class JVSceneCoverCollectionViewCell : public JVSHCollectionViewCell {
    JV_CLASS(JVSceneCoverCollectionViewCell, JVSHCollectionViewCell)
public:
    JVSceneCoverCollectionViewCell();
    void cellWillAppear() override;
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return m_background; }
    const std::shared_ptr<UIImageView>& selectImageView() const { return m_select; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_select;
};

class JVSceneCoverViewController : public JXBaseViewController {
    JV_CLASS(JVSceneCoverViewController, JXBaseViewController)
public:
    void setSelectedCover(std::function<void(const std::string&)> selected) { m_selected = std::move(selected); }
    void viewDidLoad() override;

    // A picture's size on a screen `screenWidth` wide: half the width the
    // margins leave, at the covers' 375:66 proportion.
    static CGSize cellSize(double screenWidth);
    // The URLs the grid shows, in its order.
    std::vector<std::string> covers() const;

    const std::shared_ptr<JVSceneStyleDataSource>& coverModel();
    const std::shared_ptr<UICollectionView>& collectionView();
    const std::shared_ptr<JVSHCollectionViewManager>& collectionViewManager();

private:
    void loadData();
    void choose(const std::shared_ptr<JVSceneCoverCollectionViewCellItem>& item);

    std::function<void(const std::string&)> m_selected;
    std::shared_ptr<JVSceneStyleDataSource> m_coverModel;
    std::shared_ptr<UICollectionView> m_collectionView;
    std::shared_ptr<JVSHCollectionViewManager> m_collectionViewManager;
};
