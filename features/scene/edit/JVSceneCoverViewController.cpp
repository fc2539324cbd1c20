/*
 * Shows the cloud's cover pictures in a two-column grid and returns the tapped URL to the opener.
 * viewDidLoad builds the grid and its manager, then loadData asks the shared data source and turns
 * the answer into one section with an item per URL. The manager, grid and data source are created
 * on first use through their accessors, so the order in which they are first asked for does not
 * matter. A tap runs the item's selectBlock, which leads to choose: mark, report, go back.
 */
#include "features/scene/edit/JVSceneCoverViewController.h"

#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/collection/JVSHCollectionViewManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/theme/JVSmartTheme.h"

// The class is also named as a string in the item's cellClass and in registerCellClass; a rename
// has to reach all three.
JV_REGISTER_CLASS(JVSceneCoverCollectionViewCell);

namespace {
// Serves as outer margin, row gap and column gap alike, and cellSize subtracts it three times:
// left, middle and right. Changing one use alone breaks the two-column fit.
constexpr double kGap = 16;
constexpr double kMark = 22;
constexpr double kMarkInset = 10;
constexpr const char* kIdentifier = "setscene_cover_item";
}

JVSceneCoverCollectionViewCellItem::JVSceneCoverCollectionViewCellItem(std::string url)
    : m_url(std::move(url))
{
    rawModel = m_url;
    // Worked out once, from the screen width at the moment the item is made.
    cellSize = JVSceneCoverViewController::cellSize(JV_ScreenWidth());
    cellClass = "JVSceneCoverCollectionViewCell";
}

JVSceneCoverCollectionViewCell::JVSceneCoverCollectionViewCell()
{
    auto content = contentView();
    content->layer()->setCornerRadius(4);
    // Without clipping, the picture would cover the rounded corners with its square ones.
    content->setClipsToBounds(true);
    content->setAccessibilityIdentifier(kIdentifier);
    m_background = std::make_shared<UIImageView>();
    // Stretches a picture to the cell, so one of another proportion is distorted rather than
    // cropped.
    m_background->setContentMode(UIViewContentMode::ScaleToFill);
    content->addSubview(m_background);
    m_select = std::make_shared<UIImageView>();
    m_select->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_item_selected"));
    m_select->setHidden(true);
    // Added after the picture, so the mark draws on top of it.
    content->addSubview(m_select);
}

void JVSceneCoverCollectionViewCell::layoutSubviews()
{
    JVSHCollectionViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    m_background->setFrame(bounds);
    // Bottom right corner: in a cell of 163.5 by 66 the mark's origin is 131.5, 34.
    m_select->setFrame(CGRect::make(bounds.size.width - kMarkInset - kMark, bounds.size.height - kMarkInset - kMark, kMark, kMark));
}

void JVSceneCoverCollectionViewCell::cellWillAppear()
{
    auto cover = std::dynamic_pointer_cast<JVSceneCoverCollectionViewCellItem>(item);
    if (!cover)
        return;
    jv_setImageWithURL(m_background, cover->url(), UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_empty_item"));
    // Set both ways, since a reused cell may still show the mark of the item it held before.
    m_select->setHidden(!cover->isSelected);
}

CGSize JVSceneCoverViewController::cellSize(double screenWidth)
{
    // On a width of 375 this gives 163.5 by 66; on 390, 171 by 68.64.
    return { (screenWidth - 3 * kGap) * 0.5, screenWidth * 66 / 375 };
}

std::vector<std::string> JVSceneCoverViewController::covers() const
{
    std::vector<std::string> urls;
    // Reads the member, not the accessor: this method is const and must not build the grid just to
    // report that it is empty.
    if (!m_collectionViewManager)
        return urls;
    for (const auto& section : m_collectionViewManager->sections())
        for (const auto& item : section->items)
            if (auto cover = std::dynamic_pointer_cast<JVSceneCoverCollectionViewCellItem>(item))
                urls.push_back(cover->url());
    return urls;
}

const std::shared_ptr<JVSceneStyleDataSource>& JVSceneCoverViewController::coverModel()
{
    if (!m_coverModel)
        m_coverModel = JVSceneStyleDataSource::sharedInstance();
    return m_coverModel;
}

const std::shared_ptr<UICollectionView>& JVSceneCoverViewController::collectionView()
{
    if (!m_collectionView)
        m_collectionView = std::make_shared<UICollectionView>(CGRect {}, std::make_shared<UICollectionViewFlowLayout>());
    return m_collectionView;
}

const std::shared_ptr<JVSHCollectionViewManager>& JVSceneCoverViewController::collectionViewManager()
{
    if (!m_collectionViewManager) {
        // Asking for the manager also creates the grid it drives.
        m_collectionViewManager = JVSHCollectionViewManager::initWithCollectionView(collectionView());
        m_collectionViewManager->registerCellClass("JVSceneCoverCollectionViewCell");
    }
    return m_collectionViewManager;
}

void JVSceneCoverViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setTitle(jv_localized("jv_set_cover"));
    auto background = JVSmartTheme::sharedInstance()->listBgColor();
    view()->setBackgroundColor(background);
    auto grid = collectionView();
    // Called for its effect: the manager is attached and the cell class registered before the grid
    // goes on screen.
    collectionViewManager();
    double top = JV_NaviBarHeight();
    grid->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    grid->setContentInset({ kGap, kGap, kGap, kGap });
    // At rest the grid starts above its inset, so the margin shows.
    grid->setContentOffset({ -kGap, -kGap });
    grid->setBackgroundColor(background);
    grid->setAccessibilityIdentifier(kIdentifier);
    view()->addSubview(grid);
    loadData();
}

void JVSceneCoverViewController::loadData()
{
    std::weak_ptr<JVSceneCoverViewController> weak = weakFromThis<JVSceneCoverViewController>();
    // Holds the screen weakly, so an answer arriving after it has closed is dropped.
    coverModel()->reloadCovers([weak](const std::vector<std::string>& covers, const std::optional<NSError>&) {
        auto self = weak.lock();
        if (!self)
            return;
        // A failed load shows an empty grid, and says nothing.
        auto& manager = self->collectionViewManager();
        // Clearing first makes a repeated answer replace the pictures instead of adding them
        // again.
        manager->removeAllSections();
        auto section = std::make_shared<JVSHCollectionViewSection>();
        section->rowSpace = kGap;
        section->columnSpace = kGap;
        for (const auto& url : covers) {
            auto item = std::make_shared<JVSceneCoverCollectionViewCellItem>(url);
            // The item owns its selectBlock; a strong capture of the item there would form a cycle
            // and neither would be freed.
            std::weak_ptr<JVSceneCoverCollectionViewCellItem> weakItem = item;
            item->selectBlock = [weak, weakItem](const std::shared_ptr<JVSHCollectionViewCellItem>&) {
                auto self = weak.lock();
                auto cover = weakItem.lock();
                if (self && cover)
                    self->choose(cover);
            };
            section->addItem(item);
        }
        manager->addSection(section);
        self->collectionView()->reloadData();
    });
}

void JVSceneCoverViewController::choose(const std::shared_ptr<JVSceneCoverCollectionViewCellItem>& item)
{
    // Must come before cellWillAppear, which reads the flag to show the mark. The cell is held
    // weakly and may be absent, in which case the flag alone changes.
    item->isSelected = true;
    if (auto cell = item->collectionViewCell.lock())
        cell->cellWillAppear();
    // The local copy keeps the callback alive while it runs, even if it replaces m_selected or
    // releases this screen.
    auto selected = m_selected;
    if (selected)
        selected(item->url());
    auto top = JV_TopViewController();
    // Without a top screen or a navigation controller nothing is popped, though the URL has
    // already been delivered.
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->popViewControllerAnimated(true);
}
