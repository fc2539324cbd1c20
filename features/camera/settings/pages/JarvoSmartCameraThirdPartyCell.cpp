#include "features/camera/settings/pages/JarvoSmartCameraThirdPartyCell.h"

#include <cmath>

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"
#include "foundation/blocks/UIControlBlocksKit.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIPageControl.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartCameraThirdPartyCell);
JV_REGISTER_CLASS(JarvoSmartCameraThirdPartyItemCell);
JV_REGISTER_CLASS(JarvoSmartCameraThirdPartyEmptyView);

JarvoSmartCameraThirdPartyEmptyView::JarvoSmartCameraThirdPartyEmptyView() { initViews(); }

void JarvoSmartCameraThirdPartyEmptyView::initViews()
{
    setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor());
    m_image = std::make_shared<UIImageView>();
    m_image->setImage(ipc_setting_imageNamed("ipc_thirdparty_empty"));
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(10));
    m_title->setTextColor(JV_HexColor(0x999999));
    m_title->setText(jv_localized("jv_device_detail_section_control_empty"));
    addSubview(m_image);
    addSubview(m_title);
}

void JarvoSmartCameraThirdPartyEmptyView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize picture = m_image->image() ? m_image->image()->size() : CGSize { 40, 40 };
    double centreX = bounds().size.width / 2;
    m_image->setFrame(CGRect { centreX - picture.width / 2, 42 - picture.height / 2, picture.width, picture.height });
    m_title->sizeToFit();
    CGSize text = m_title->frame().size;
    double bottom = 42 + picture.height / 2;
    m_title->setFrame(CGRect { centreX - text.width / 2, bottom + 14 - text.height / 2, text.width, text.height });
}

JarvoSmartCameraThirdPartyItemCell::JarvoSmartCameraThirdPartyItemCell()
{
    setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor());
    m_image = std::make_shared<UIImageView>();
    m_image->setBackgroundColor(UIColor::clearColor());
    m_image->setContentMode(UIViewContentMode::ScaleAspectFit);
    contentView()->addSubview(m_image);
}

void JarvoSmartCameraThirdPartyItemCell::setThirdPartyInfo(const Value& service)
{
    m_image->setImage(ipc_setting_imageNamed(service["iconMini"].stringValue()));
}

void JarvoSmartCameraThirdPartyItemCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double side = b.size.height;
    m_image->setFrame(CGRect { (b.size.width - side) / 2, 0, side, side });
}

JarvoSmartCameraThirdPartyCell::JarvoSmartCameraThirdPartyCell() { initView(); }

void JarvoSmartCameraThirdPartyCell::initView()
{
    auto content = JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor();
    setBackgroundColor(content);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setClipsToBounds(true);
    double side = JV_ScreenWidth() / kPerScreen;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setItemSize(CGSize { side, side });
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset(UIEdgeInsets {});
    m_collectionView = std::make_shared<UICollectionView>(CGRect::make(0, 0, 0, 0), layout);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setScrollsToTop(false);
    m_collectionView->setBackgroundColor(content);
    m_collectionView->registerClass<JarvoSmartCameraThirdPartyItemCell>(JarvoSmartCameraThirdPartyItemCell::kClassName);
    contentView()->addSubview(m_collectionView);
    m_emptyView = std::make_shared<JarvoSmartCameraThirdPartyEmptyView>();
    contentView()->addSubview(m_emptyView);
}

void JarvoSmartCameraThirdPartyCell::attachStrip()
{
    // The strip learns its source once the cell is owned (not in the constructor).
    if (m_attached)
        return;
    m_attached = true;
    m_collectionView->setDataSource(weakFromThis<JarvoSmartCameraThirdPartyCell>());
    m_collectionView->setDelegate(weakFromThis<JarvoSmartCameraThirdPartyCell>());
}

void JarvoSmartCameraThirdPartyCell::setDataSource(const Value& services)
{
    attachStrip();
    m_dataSource = services.isArray() ? services : Value(Value::Array {});
    // The strip ends on a whole screen, so paging reaches the last icons and
    // the last dot (five icons would otherwise stop a quarter screen on).
    long count = long(m_dataSource.arrayValue().size());
    long screens = (count + kPerScreen - 1) / kPerScreen;
    double side = JV_ScreenWidth() / kPerScreen;
    if (auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(m_collectionView->collectionViewLayout()))
        layout->setSectionInset(UIEdgeInsets { 0, 0, 0, double(screens * kPerScreen - count) * side });
    bool any = count > 0;
    m_emptyView->setHidden(any);
    m_collectionView->setHidden(!any);
    if (any)
        m_collectionView->reloadData();
    setNeedsLayout();
}

void JarvoSmartCameraThirdPartyCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_collectionView->setFrame(b);
    long count = long(m_dataSource.arrayValue().size());
    if (count > kPerScreen) {
        double width = JV_ScreenWidth();
        CGRect strip = m_collectionView->frame();
        strip.origin.y = (width / kPerScreen - 117) / 2;
        m_collectionView->setFrame(strip);
        if (!m_pageControl) {
            m_pageControl = std::make_shared<UIPageControl>();
            m_pageControl->setPageIndicatorTintColor(JV_HexColor(0xD8D8D8));
            m_pageControl->setCurrentPageIndicatorTintColor(JV_HexColor(0xA3A3A3));
            m_pageControl->setUserInteractionEnabled(true);
            std::weak_ptr<JarvoSmartCameraThirdPartyCell> weak = weakFromThis<JarvoSmartCameraThirdPartyCell>();
            bk_addEventHandler(*m_pageControl, [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->pageTapped();
            }, UIControlEventTouchUpInside);
            m_pageControl->setNumberOfPages(int((count + kPerScreen - 1) / kPerScreen));
            m_pageControl->setCurrentPage(0);
            contentView()->addSubview(m_pageControl);
        }
        m_pageControl->setNumberOfPages(int((count + kPerScreen - 1) / kPerScreen));
        m_pageControl->setFrame(CGRect { 0, strip.size.height - 20, width, 20 });
        m_pageControl->setHidden(false);
    } else if (m_pageControl) {
        m_pageControl->setHidden(true);
    }
    m_emptyView->setFrame(b);
}

long JarvoSmartCameraThirdPartyCell::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_dataSource.arrayValue().size());
}

std::shared_ptr<UICollectionViewCell> JarvoSmartCameraThirdPartyCell::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JarvoSmartCameraThirdPartyItemCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(JarvoSmartCameraThirdPartyItemCell::kClassName, indexPath));
    if (!cell)
        return std::make_shared<UICollectionViewCell>();
    const auto& items = m_dataSource.arrayValue();
    if (indexPath.item() >= 0 && std::size_t(indexPath.item()) < items.size())
        cell->setThirdPartyInfo(items[std::size_t(indexPath.item())]);
    return cell;
}

void JarvoSmartCameraThirdPartyCell::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    const auto& items = m_dataSource.arrayValue();
    if (indexPath.item() < 0 || std::size_t(indexPath.item()) >= items.size())
        return;
    gotoWebView(items[std::size_t(indexPath.item())]);
}

void JarvoSmartCameraThirdPartyCell::gotoWebView(const Value& service)
{
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config && config->jvAppKey() ? *config->jvAppKey() : "";
    auto delegate = JarvoSmartCameraSettingManager::sharedManager()->delegate();
    JarvoSmartCameraThirdPartySection::open(service, delegate.get(), appKey, JV_SystemLanguageCode().value_or(""));
}

void JarvoSmartCameraThirdPartyCell::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    double width = scrollView.frame().size.width;
    if (m_pageControl && width > 0)
        m_pageControl->setCurrentPage(int(scrollView.contentOffset().x / width));
}

void JarvoSmartCameraThirdPartyCell::pageTapped()
{
    CGRect strip = m_collectionView->frame();
    m_collectionView->scrollRectToVisible(
        CGRect { m_pageControl->currentPage() * strip.size.width, 0, strip.size.width, strip.size.height }, true);
}
