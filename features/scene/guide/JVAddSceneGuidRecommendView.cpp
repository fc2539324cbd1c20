#include "features/scene/guide/JVAddSceneGuidRecommendView.h"

#include "features/scene/guide/JVAddSmartRecommendAutoCell.h"
#include "features/scene/guide/JVAddSmartRecommendSceneCell.h"
#include "features/scene/guide/JVSceneAutoRecommendTitleResuableView.h"

#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/foundation/Dispatch.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVAddSceneGuidRecommendView);

JVAddSceneGuidRecommendView::JVAddSceneGuidRecommendView(double moveMaxY, double moveMinY, double criticalY)
    : m_maxY(moveMaxY)
    , m_minY(moveMinY)
    , m_criticalY(criticalY)
{
    setBackgroundColor(UIColor::clearColor());
    double width = JV_ScreenWidth();
    // The sheet's shadow falls above it only, over the guide it slides on.
    m_dragView = std::make_shared<JVShadowView>(CGRect::make(0, 0, width, kHandleHeight));
    m_dragView->jv_shaodwRadius(16, UIColor::colorWithWhite(0, 0.2), { 0, 0 }, JVShadowView::kSideTop);
    m_dragView->jv_cornerRadius_byRoundingCorners(16, UIRectCornerTopLeft | UIRectCornerTopRight);
    m_dragView->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_dragView->setAccessibilityIdentifier("guide_recommend_handle");
    addSubview(m_dragView);
    m_topLine = std::make_shared<UIView>(CGRect::make((width - 34) / 2, 6, 34, 5));
    m_topLine->setBackgroundColor(JV_HexColor(0xD7DBDB));
    m_topLine->layer()->setCornerRadius(2.5);
    m_dragView->addSubview(m_topLine);
    m_titleLabel = std::make_shared<UILabel>(CGRect::make(0, 6 + 5 + 13, width, 21));
    m_titleLabel->setText(jv_localized("scene_create_from_template"));
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextColor(JV_HexColor(0x81828B));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_dragView->addSubview(m_titleLabel);
    m_midLine = std::make_shared<UIView>(CGRect::make(0, kHandleHeight - 1, width, 1));
    m_midLine->setBackgroundColor(UIColor::colorWithRed(234 / 255.0, 234 / 255.0, 234 / 255.0));
    m_dragView->addSubview(m_midLine);

    // Two tap-to-run cards side by side, 10 apart; automations across.
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setSectionInset({ 0, 16, 0, 16 });
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(10);
    m_contentCollectionView = std::make_shared<UICollectionView>(
        CGRect::make(0, kHandleHeight, width, std::max(0.0, JV_ScreenHeight() - JV_NaviBarHeight() - kHandleHeight)), layout);
    m_contentCollectionView->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_contentCollectionView->setShowsVerticalScrollIndicator(false);
    m_contentCollectionView->setContentInset({ 0, 0, 64, 0 });
    m_contentCollectionView->registerClass<JVAddSmartRecommendSceneCell>(JVAddSmartRecommendSceneCell::kIdentifier);
    m_contentCollectionView->registerClass<JVAddSmartRecommendAutoCell>(JVAddSmartRecommendAutoCell::kIdentifier);
    m_contentCollectionView->registerSupplementaryClass<JVSceneAutoRecommendTitleResuableView>(
        UICollectionElementKindSectionHeader, JVSceneAutoRecommendTitleResuableView::kIdentifier);
    m_contentCollectionView->setAccessibilityIdentifier("guide_recommend_cards");
    addSubview(m_contentCollectionView);

    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([this](UIGestureRecognizer&) { tapTopView(); });
    m_dragView->addGestureRecognizer(tap);
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([this](UIGestureRecognizer& g) {
        auto& p = static_cast<UIPanGestureRecognizer&>(g);
        auto top = JV_TopViewController();
        double velocity = p.velocityInView(top ? top->view().get() : nullptr).y;
        drag(velocity, p.translationInView(m_dragView.get()).y, p.state());
        // Each event moves the sheet by the distance since the one before.
        p.setTranslation({ 0, 0 }, m_dragView.get());
    });
    m_dragView->addGestureRecognizer(pan);
    // Folded, the first cards fade into white up to the strip's edge.
    m_whiteGradient = CAGradientLayer::layer();
    m_whiteGradient->setColors({ UIColor::colorWithWhite(1, 0.2), UIColor::colorWithWhite(1, 1) });
    m_whiteGradient->setLocations({ 0, 1 });
    m_whiteGradient->setStartPoint({ 0, 0 });
    m_whiteGradient->setEndPoint({ 0, 1 });
    m_whiteGradient->setFrame(CGRect::make(0, JVAddSceneGuideManager::recommendViewHeight() - 44, width, 44));
}

void JVAddSceneGuidRecommendView::didMoveToSuperview()
{
    UIView::didMoveToSuperview();
    // Its own lists' reader once it is placed (not yet when made).
    if (!m_listsSet && superview()) {
        m_contentCollectionView->setDataSource(weakFromThis<JVAddSceneGuidRecommendView>());
        m_contentCollectionView->setDelegate(weakFromThis<JVAddSceneGuidRecommendView>());
        m_listsSet = true;
        reloadData();
    }
}

bool JVAddSceneGuidRecommendView::showsWhiteFade() const
{
    return m_whiteGradient && m_whiteGradient->superlayer() == m_dragView->layer().get();
}

void JVAddSceneGuidRecommendView::addDragViewGradientLayer()
{
    std::weak_ptr<JVAddSceneGuidRecommendView> weak = weakFromThis<JVAddSceneGuidRecommendView>();
    DispatchQueue::main()->after(0.2, [weak] {
        auto self = weak.lock();
        // Opened again meanwhile, the sheet stays clear.
        if (self && !self->showsWhiteFade() && self->frame().origin.y != self->m_minY)
            self->m_dragView->layer()->addSublayer(self->m_whiteGradient);
    });
}

void JVAddSceneGuidRecommendView::removeDragViewGradientLayer()
{
    if (showsWhiteFade())
        m_whiteGradient->removeFromSuperlayer();
}

JVAddSceneGuidRecommendView::SceneList JVAddSceneGuidRecommendView::recommendSceneArr()
{
    return JVSceneLists::sections(JVSmartSceneHomeBiz::sharedInstance()->pages().scenes, true).recommended;
}

JVAddSceneGuidRecommendView::SceneList JVAddSceneGuidRecommendView::recommendAutoArr()
{
    return JVSceneLists::sections(JVSmartSceneHomeBiz::sharedInstance()->pages().automations, false).recommended;
}

std::size_t JVAddSceneGuidRecommendView::numberOfSections() const
{
    return (hasRecommendScene() ? 1 : 0) + (hasRecommendAuto() ? 1 : 0);
}

const JVAddSceneGuidRecommendView::SceneList* JVAddSceneGuidRecommendView::listOf(std::size_t section,
    const SceneList& scenes, const SceneList& autos) const
{
    if (section == 0)
        return scenes.empty() ? &autos : &scenes;
    if (section == 1)
        return &autos;
    return nullptr;
}

void JVAddSceneGuidRecommendView::reloadData() { m_contentCollectionView->reloadData(); }

long JVAddSceneGuidRecommendView::numberOfSectionsInCollectionView(UICollectionView&) { return long(numberOfSections()); }

long JVAddSceneGuidRecommendView::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    auto scenes = recommendSceneArr();
    auto autos = recommendAutoArr();
    const SceneList* list = section < 0 ? nullptr : listOf(std::size_t(section), scenes, autos);
    return list ? long(list->size()) : 0;
}

bool JVAddSceneGuidRecommendView::isSceneSection(long section) const
{
    return section == 0 && hasRecommendScene();
}

std::shared_ptr<UICollectionViewCell> JVAddSceneGuidRecommendView::collectionView_cellForItemAtIndexPath(
    UICollectionView& view, const NSIndexPath& indexPath)
{
    auto scenes = recommendSceneArr();
    auto autos = recommendAutoArr();
    const long s = indexPath.section(), r = indexPath.item();
    const SceneList* list = s < 0 ? nullptr : listOf(std::size_t(s), scenes, autos);
    // The lists are read live: a row past a list's end shows no template.
    std::shared_ptr<JarvoSmartSceneModel> scene = list && r >= 0 && std::size_t(r) < list->size() ? (*list)[std::size_t(r)] : nullptr;
    const std::string place = std::to_string(s) + "_" + std::to_string(r);
    std::weak_ptr<JVAddSceneGuidRecommendView> weak = weakFromThis<JVAddSceneGuidRecommendView>();
    auto add = [weak, scene] {
        if (auto self = weak.lock())
            self->addRecommendSceneInModel(scene);
    };
    auto open = [weak, s, r] {
        if (auto self = weak.lock())
            self->selectIndexPath(std::size_t(s), std::size_t(r));
    };
    auto fill = [&](auto cell) -> std::shared_ptr<UICollectionViewCell> {
        if (!cell)
            return nullptr;
        cell->setSceneModel(scene);
        cell->setAddTapped(add);
        cell->setBodyTapped(open);
        cell->card()->setAccessibilityIdentifier("guide_recom_" + place);
        cell->card()->topRightButton()->setAccessibilityIdentifier("guide_recom_add_" + place);
        return cell;
    };
    if (isSceneSection(s))
        return fill(std::dynamic_pointer_cast<JVAddSmartRecommendSceneCell>(
            view.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVAddSmartRecommendSceneCell::kIdentifier, indexPath)));
    return fill(std::dynamic_pointer_cast<JVAddSmartRecommendAutoCell>(
        view.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVAddSmartRecommendAutoCell::kIdentifier, indexPath)));
}

std::shared_ptr<UICollectionReusableView> JVAddSceneGuidRecommendView::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    UICollectionView& view, const std::string& kind, const NSIndexPath& indexPath)
{
    auto header = std::dynamic_pointer_cast<JVSceneAutoRecommendTitleResuableView>(
        view.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind,
            JVSceneAutoRecommendTitleResuableView::kIdentifier, indexPath));
    if (header)
        header->recommendTitleLabel()->setText(jv_localized(isSceneSection(indexPath.section()) ? "jv_smart_scene" : "jv_automatic"));
    return header;
}

std::optional<CGSize> JVAddSceneGuidRecommendView::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
    UICollectionViewLayout&, const NSIndexPath& indexPath)
{
    return isSceneSection(indexPath.section()) ? JVAddSmartRecommendSceneCell::sceneCellSize()
                                               : JVAddSmartRecommendAutoCell::autoCellSize();
}

std::optional<CGSize> JVAddSceneGuidRecommendView::collectionView_layout_referenceSizeForHeaderInSection(UICollectionView&,
    UICollectionViewLayout&, long)
{
    return CGSize { JV_ScreenWidth() - 32, JVSceneAutoRecommendTitleResuableView::kHeight };
}

void JVAddSceneGuidRecommendView::selectIndexPath(std::size_t section, std::size_t row)
{
    auto scenes = recommendSceneArr();
    auto autos = recommendAutoArr();
    const SceneList* list = listOf(section, scenes, autos);
    // The lists are read live: a row gone meanwhile has no page to open.
    if (!list || row >= list->size() || !(*list)[row])
        return;
    if (auto routes = JVModule::routeService())
        routes->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL, Value::dict({ { "sceneModel", (*list)[row]->toJSON() } }));
}

void JVAddSceneGuidRecommendView::addRecommendSceneInModel(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    if (scene)
        JVJXHomeSceneActionUtil::sharedInstance()->editScene(scene);
}

void JVAddSceneGuidRecommendView::setTop(double y)
{
    CGRect f = frame();
    f.origin.y = y;
    setFrame(f);
}

void JVAddSceneGuidRecommendView::animateTop(double y, std::function<void()> completion)
{
    std::weak_ptr<JVAddSceneGuidRecommendView> weak = weakFromThis<JVAddSceneGuidRecommendView>();
    UIView::animateWithDuration_animations_completion(
        kAnimationSeconds,
        [weak, y] {
            if (auto self = weak.lock())
                self->setTop(y);
        },
        [completion](bool) {
            if (completion)
                completion();
        });
}

void JVAddSceneGuidRecommendView::unfoldRecommendView()
{
    animateTop(m_minY);
    showFakeBlackBack();
    removeDragViewGradientLayer();
}

void JVAddSceneGuidRecommendView::packUpRecommendView()
{
    animateTop(m_maxY);
    removeFakeBackView();
    addDragViewGradientLayer();
}

void JVAddSceneGuidRecommendView::tapTopView()
{
    double top = frame().origin.y;
    if (top == m_minY)
        packUpRecommendView();
    else if (top == m_maxY)
        unfoldRecommendView();
}

void JVAddSceneGuidRecommendView::drag(double velocityY, double translationY, UIGestureRecognizerState state)
{
    if (velocityY > kFoldVelocity) {
        packUpRecommendView();
        return;
    }
    if (velocityY < kOpenVelocity) {
        unfoldRecommendView();
        return;
    }
    switch (state) {
    case UIGestureRecognizerState::Began:
        reloadData();
        removeFakeBackView();
        break;
    case UIGestureRecognizerState::Changed:
        setTop(std::max(std::min(frame().origin.y + translationY, m_maxY), m_minY));
        break;
    case UIGestureRecognizerState::Ended: {
        if (frame().origin.y < m_criticalY) {
            std::weak_ptr<JVAddSceneGuidRecommendView> weak = weakFromThis<JVAddSceneGuidRecommendView>();
            animateTop(m_minY, [weak] {
                if (auto self = weak.lock())
                    self->showFakeBlackBack();
            });
        } else {
            animateTop(m_maxY);
        }
        break;
    }
    default:
        break;
    }
}

void JVAddSceneGuidRecommendView::showFakeBlackBack()
{
    auto d = m_delegate.lock();
    if (m_didAddFakeBack || !d)
        return;
    d->JVAddSceneGuidRecommendViewshouldShowBlackDimView(*this);
    m_didAddFakeBack = true;
}

void JVAddSceneGuidRecommendView::removeFakeBackView()
{
    auto d = m_delegate.lock();
    if (!m_didAddFakeBack || !d)
        return;
    d->JVAddSceneGuidRecommendViewshouldHideBlackDimView(*this);
    m_didAddFakeBack = false;
}
