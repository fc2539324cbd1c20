#include "features/camera/face/views/JVFaceCollectionView.h"

#include <algorithm>

#include "features/camera/face/views/JVFaceStyle.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVFaceCollectionView);

namespace {
constexpr const char* kCell = "faceCell";
}

std::shared_ptr<JVFaceCollectionView> JVFaceCollectionView::create(const CGRect& frame)
{
    auto view = std::make_shared<JVFaceCollectionView>(frame);
    view->m_grid->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(view));
    view->m_grid->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(view));
    return view;
}

JVFaceCollectionView::JVFaceCollectionView(const CGRect& frame)
    : UIView(frame)
{
    setUpUI();
}

CGSize JVFaceCollectionView::itemSizeForScreenWidth(double width) { return { (width - 32 - 48) / 4, 96 }; }

void JVFaceCollectionView::setUpUI()
{
    m_titleView = std::make_shared<UIView>();
    m_titleView->setBackgroundColor(JV_HexColor(0xF5F5F5));
    m_titleLabel = jvFaceLabel(12, 0x989898);
    m_titleView->addSubview(m_titleLabel);
    addSubview(m_titleView);
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setItemSize(itemSizeForScreenWidth(UIScreen::mainScreen()->bounds().size.width));
    m_layout->setMinimumLineSpacing(12);
    m_layout->setMinimumInteritemSpacing(16);
    m_layout->setSectionInset({ 18, 16, 18, 16 });
    m_grid = std::make_shared<UICollectionView>(CGRect {}, m_layout);
    m_grid->setBackgroundColor(UIColor::whiteColor());
    m_grid->registerClass<JVFaceCollectionViewCell>(kCell);
    addSubview(m_grid);
    m_emptyView = std::make_shared<UIView>();
    m_emptyView->setBackgroundColor(UIColor::whiteColor());
    m_emptyView->setHidden(true);
    m_emptyLabel = jvFaceLabel(15, 0x8A8E91, jv_localized("ipc_ai_fr_list_empty"));
    m_emptyLabel->setTextAlignment(NSTextAlignment::Center);
    m_emptyView->addSubview(m_emptyLabel);
    addSubview(m_emptyView);
}

void JVFaceCollectionView::setShowTitle(bool show)
{
    m_showTitle = show;
    setNeedsLayout();
}

void JVFaceCollectionView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    double bar = m_showTitle ? kTitleHeight : 0;
    m_titleView->setFrame({ 0, 0, b.size.width, bar });
    m_titleView->setClipsToBounds(true);
    CGSize t = m_titleLabel->sizeThatFits({ b.size.width - 32, bar });
    m_titleLabel->setFrame({ 16, (bar - std::min(t.height, bar)) / 2, std::max(0.0, b.size.width - 32), std::min(t.height, bar) });
    m_grid->setFrame({ 0, bar, b.size.width, std::max(0.0, b.size.height - bar) });
    CGSize label = m_emptyLabel->sizeThatFits({ b.size.width, b.size.height });
    label.width = std::min(label.width, b.size.width);
    label.height = std::min(label.height, b.size.height);
    m_emptyView->setFrame({ (b.size.width - label.width) / 2, (b.size.height - label.height) / 2, label.width, label.height });
    m_emptyLabel->setFrame({ 0, 0, label.width, label.height });
}

std::string JVFaceCollectionView::title()
{
    auto source = m_dataSource.lock();
    return source ? source->titleOfFaceView(*this).value_or("") : std::string();
}

void JVFaceCollectionView::reloadTitle()
{
    if (m_showTitle)
        m_titleLabel->setText(title());
}

void JVFaceCollectionView::reloadData(bool empty)
{
    reloadTitle();
    m_grid->setHidden(empty);
    m_emptyView->setHidden(!empty);
    m_grid->reloadData();
}

long JVFaceCollectionView::numberOfSectionsInCollectionView(UICollectionView&)
{
    auto source = m_dataSource.lock();
    return source ? source->numberOfSectionsInFaceView(*this) : 0;
}

long JVFaceCollectionView::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    auto source = m_dataSource.lock();
    return source ? source->faceView_numberOfItemsInSection(*this, section) : 0;
}

std::shared_ptr<UICollectionViewCell> JVFaceCollectionView::collectionView_cellForItemAtIndexPath(UICollectionView& grid,
    const NSIndexPath& ip)
{
    auto cell = grid.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCell, ip);
    if (auto face = std::dynamic_pointer_cast<JVFaceCollectionViewCell>(cell))
        if (auto source = m_dataSource.lock())
            source->faceView_presentCell_atIndexPath(*this, *face, ip);
    return cell;
}

void JVFaceCollectionView::collectionView_didSelectItemAtIndexPath(UICollectionView& grid, const NSIndexPath& ip)
{
    grid.deselectItemAtIndexPath_animated(ip, false);
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (delegate->faceView_didSelectedItemAtIndexPath(*this, ip).value_or(false))
        grid.reloadItemsAtIndexPaths({ ip });
}
