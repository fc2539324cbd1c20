/*
 * Draws the tab strip of the paged dialog, with an icon, a title and a small bar under the
 * selected tab. The strip owns the model list and the selected index, and the cell method derives
 * each tab's look by comparing its position with that index. A tap repaints the old and new tabs,
 * stores the new index and finally hands index and model to the click block. Setting the index
 * from code changes the look but does not call the block.
 */
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"

#include <algorithm>

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogTopCollectionViewCell);
JV_REGISTER_CLASS(JVSmartActionDialogCollectionTopView);

namespace {
const std::string kTabId = "JVDFTopCollectionViewCell";
// A null colour means the model has no preference, and the given default is used.
UIColorPtr orDefault(const UIColorPtr& c, std::uint32_t hex) { return c ? c : JV_HexColor(hex); }
} // namespace

JVSmartActionDialogTopCollectionViewCell::JVSmartActionDialogTopCollectionViewCell()
{
    setAccessibilityIdentifier("homepage_fold_switch");
    m_iconLabel = std::make_shared<UILabel>();
    // Icons are glyphs of this font, so the model's icon name is set as label text and not loaded
    // as an image.
    m_iconLabel->setFont(UIFont::fontWithName("iconfont", JV_ScreenAdaptionLength(20)));
    m_iconLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_iconLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize_weight(JV_ScreenAdaptionLength(12), UIFontWeight::Semibold));
    m_titleLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_selectView = std::make_shared<UIView>();
    m_selectView->layer()->setCornerRadius(JV_ScreenAdaptionLength(3));
    m_selectView->setHidden(true);
    contentView()->addSubview(m_iconLabel);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_selectView);
}

void JVSmartActionDialogTopCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = bounds();
    const double icon = JV_ScreenAdaptionLength(20);
    m_iconLabel->setFrame(CGRect::make((b.size.width - icon) / 2, JV_ScreenAdaptionLength(19), icon, icon));
    // Leaves 5 scaled units free on each side, and stops at 0 for a cell narrower than that.
    const double maxW = std::max(0.0, b.size.width - JV_ScreenAdaptionLength(10));
    CGSize t = m_titleLabel->sizeThatFits({ maxW, b.size.height });
    t.width = std::min(t.width, maxW);
    // Frames chain downward, icon to title to bar, so their order matters. With a scale of 1, a
    // cell 70 wide and a title of 48 by 15, the icon ends at y 39, the title sits at x 11, y 45
    // and the bar at x 30, y 64.
    m_titleLabel->setFrame(CGRect::make((b.size.width - t.width) / 2, m_iconLabel->frame().maxY() + JV_ScreenAdaptionLength(6),
        t.width, t.height));
    const double barW = JV_ScreenAdaptionLength(10);
    m_selectView->setFrame(CGRect::make((b.size.width - barW) / 2, m_titleLabel->frame().maxY() + JV_ScreenAdaptionLength(4), barW,
        JV_ScreenAdaptionLength(3)));
}

void JVSmartActionDialogTopCollectionViewCell::setItemData(const JVSmartActionDialogModelPtr& model)
{
    m_itemData = model;
    if (!model)
        return;
    m_iconLabel->setText(model->dialogIconName());
    m_titleLabel->setText(model->dialogTitle());
    m_selectView->setBackgroundColor(orDefault(model->selectColor(), 0xFF4800));
    // Applies the unselected colour, so setSelectCell has to follow for a selected tab to look
    // right.
    const auto text = orDefault(model->normalTitleColor(), 0xA2A3AA);
    m_iconLabel->setTextColor(text);
    m_titleLabel->setTextColor(text);
    setNeedsLayout();
}

void JVSmartActionDialogTopCollectionViewCell::setSelectCell(bool selected)
{
    m_selectCell = selected;
    m_selectView->setHidden(!selected);
    auto model = m_itemData.lock();
    // The model is held weakly; if it has gone, both states fall back to the default colours.
    const auto text = selected ? orDefault(model ? model->selectTitleColor() : nullptr, 0x495054)
                               : orDefault(model ? model->normalTitleColor() : nullptr, 0xA2A3AA);
    m_iconLabel->setTextColor(text);
    m_titleLabel->setTextColor(text);
    m_titleLabel->setFont(UIFont::systemFontOfSize_weight(JV_ScreenAdaptionLength(12),
        selected ? UIFontWeight::Semibold : UIFontWeight::Regular));
    // The weight changes the measured width of the title, so the frames have to be worked out
    // again.
    setNeedsLayout();
}

std::shared_ptr<JVSmartActionDialogCollectionTopView> JVSmartActionDialogCollectionTopView::make()
{
    auto v = std::make_shared<JVSmartActionDialogCollectionTopView>();
    v->initView();
    return v;
}

void JVSmartActionDialogCollectionTopView::initView()
{
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // The tab width calculation subtracts these same side insets, so the two must change together.
    layout->setSectionInset({ 0, JV_ScreenAdaptionLength(30), 0, JV_ScreenAdaptionLength(30) });
    m_collectionView = std::make_shared<UICollectionView>(CGRect::make(0, 0, 0, 0), layout);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setBackgroundColor(UIColor::clearColor());
    m_collectionView->registerClass<JVSmartActionDialogTopCollectionViewCell>(kTabId);
    m_collectionView->setDataSource(weakFromThis<JVSmartActionDialogCollectionTopView>());
    m_collectionView->setDelegate(weakFromThis<JVSmartActionDialogCollectionTopView>());
    addSubview(m_collectionView);
}

void JVSmartActionDialogCollectionTopView::layoutSubviews()
{
    m_collectionView->setFrame(bounds());
}

void JVSmartActionDialogCollectionTopView::setModels(JVSmartActionDialogModelList models)
{
    // The selected index is left alone, so a new list shows the same position as selected.
    m_models = std::move(models);
    m_collectionView->reloadData();
}

void JVSmartActionDialogCollectionTopView::setSelectIndex(std::int64_t index)
{
    // No range check is made: an index that matches no tab leaves the strip with none selected.
    m_selectIndex = index;
    m_collectionView->reloadData();
}

long JVSmartActionDialogCollectionTopView::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return m_models ? long(m_models->size()) : 0;
}

std::optional<CGSize> JVSmartActionDialogCollectionTopView::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
    UICollectionViewLayout&, const NSIndexPath&)
{
    const size_t n = m_models ? m_models->size() : 0;
    const double h = bounds().size.height;
    // Returning here also keeps the division below away from zero.
    if (n == 0)
        return CGSize { 0, 0 };
    // Up to four tabs share the width between the insets; more get a fixed 70 and scroll. With a
    // scale of 1 and a width of 360, three tabs get 100 each. The clamp covers the time before
    // layout, when the width is 0.
    if (n <= 4)
        return CGSize { std::max(0.0, bounds().size.width - 2 * JV_ScreenAdaptionLength(30)) / double(n), h };
    return CGSize { JV_ScreenAdaptionLength(70), h };
}

std::shared_ptr<UICollectionViewCell> JVSmartActionDialogCollectionTopView::collectionView_cellForItemAtIndexPath(
    UICollectionView& cv, const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVSmartActionDialogTopCollectionViewCell>(
        cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(kTabId, ip));
    if (!cell)
        return std::make_shared<UICollectionViewCell>();
    if (m_models && ip.item() >= 0 && size_t(ip.item()) < m_models->size())
        cell->setItemData((*m_models)[size_t(ip.item())]);
    // Comes after setItemData, whose colours it overrides. Both outcomes are written, since a
    // reused cell may still look selected.
    cell->setSelectCell(ip.item() == m_selectIndex);
    return cell;
}

void JVSmartActionDialogCollectionTopView::collectionView_didSelectItemAtIndexPath(UICollectionView& cv, const NSIndexPath& ip)
{
    // The click block may drop the dialog, so the strip holds itself until the method ends.
    auto keep = sharedFromThis<JVSmartActionDialogCollectionTopView>();
    cv.deselectItemAtIndexPath_animated(ip, true);
    // Must run while m_selectIndex still names the old tab. A tab that is off screen has no cell
    // and is skipped. Tapping the selected tab turns it off here and on again below.
    if (auto old = std::dynamic_pointer_cast<JVSmartActionDialogTopCollectionViewCell>(
            cv.cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(long(m_selectIndex), 0))))
        old->setSelectCell(false);
    if (auto tapped = std::dynamic_pointer_cast<JVSmartActionDialogTopCollectionViewCell>(cv.cellForItemAtIndexPath(ip)))
        tapped->setSelectCell(true);
    setSelectIndex(ip.item());
    // Called last, so the block already sees the new index. A repeated tap on the selected tab
    // calls it again.
    if (m_clickBlock && m_models && size_t(ip.item()) < m_models->size())
        m_clickBlock(ip.item(), (*m_models)[size_t(ip.item())]);
}
