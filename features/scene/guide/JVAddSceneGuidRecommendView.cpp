#include "features/scene/guide/JVAddSceneGuidRecommendView.h"

#include "features/scene/tab/JVSceneIndexAutoCell.h"
#include "features/scene/tab/JVSceneIndexSceneCell.h"

#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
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
#include "platform/uikit/scroll/UIScrollView.h"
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

    m_content = std::make_shared<UIScrollView>();
    m_content->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_content->setShowsVerticalScrollIndicator(false);
    m_content->setFrame(CGRect::make(0, kHandleHeight, width, std::max(0.0, JV_ScreenHeight() - JV_NaviBarHeight() - kHandleHeight)));
    addSubview(m_content);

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
    reloadData();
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
    return JVSceneLists::sections(JVSceneListStore::shared()->pages().scenes, true).recommended;
}

JVAddSceneGuidRecommendView::SceneList JVAddSceneGuidRecommendView::recommendAutoArr()
{
    return JVSceneLists::sections(JVSceneListStore::shared()->pages().automations, false).recommended;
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

void JVAddSceneGuidRecommendView::reloadData()
{
    for (const auto& v : m_contentViews)
        v->removeFromSuperview();
    m_contentViews.clear();
    m_cards.clear();
    auto scenes = recommendSceneArr();
    auto autos = recommendAutoArr();
    double width = JV_ScreenWidth();
    double y = 0;
    std::size_t sections = (scenes.empty() ? 0 : 1) + (autos.empty() ? 0 : 1);
    for (std::size_t s = 0; s < sections; ++s) {
        const SceneList& list = *listOf(s, scenes, autos);
        bool sceneSection = &list == &scenes;
        auto header = std::make_shared<UILabel>(CGRect::make(16, y + 56 - 10 - 20, width - 32, 20));
        header->setText(jv_localized(sceneSection ? "jv_smart_scene" : "jv_automatic"));
        header->setFont(UIFont::boldSystemFontOfSize(14));
        header->setTextColor(JV_HexColor(0x22242C));
        m_content->addSubview(header);
        m_contentViews.push_back(header);
        y += 56;
        auto size = sceneSection ? JVSceneLists::sceneCardSize(width) : JVSceneLists::autoCardSize(width);
        for (std::size_t r = 0; r < list.size(); ++r) {
            const auto& scene = list[r];
            double x = sceneSection && r % 2 == 1 ? 16 + size.width + 10 : 16;
            // The tab's template cards: picture, colour, icon, count and strip.
            std::shared_ptr<UIControl> card;
            std::shared_ptr<UIButton> add;
            if (sceneSection) {
                auto cell = std::make_shared<JVSceneIndexSceneCell>(JVSceneIndexSceneCell::Style::Recommendation);
                cell->setFrame(CGRect::make(x, y, size.width, size.height));
                cell->setSceneModel(scene);
                cell->setCornerTapped([this, scene] { addRecommendSceneInModel(scene); });
                add = cell->topRightButton();
                card = cell;
            } else {
                auto cell = std::make_shared<JVSceneIndexAutoCell>(JVSceneIndexAutoCell::Style::Recommendation);
                cell->setFrame(CGRect::make(x, y, size.width, size.height));
                cell->setSceneModel(scene);
                cell->setCornerTapped([this, scene] { addRecommendSceneInModel(scene); });
                add = cell->topRightButton();
                card = cell;
            }
            card->setAccessibilityIdentifier("guide_recom_" + std::to_string(s) + "_" + std::to_string(r));
            add->setAccessibilityIdentifier("guide_recom_add_" + std::to_string(s) + "_" + std::to_string(r));
            card->addTarget(
                [this, s, r](UIControl& c) {
                    jv_cardClickedAnimatedWithStart(c, nullptr, [this, s, r](UIView&) { selectIndexPath(s, r); });
                },
                UIControlEventTouchUpInside);
            m_content->addSubview(card);
            m_contentViews.push_back(card);
            m_cards.push_back(card);
            if (!sceneSection || r % 2 == 1 || r + 1 == list.size())
                y += size.height + 10;
        }
    }
    m_content->setContentSize({ width, y });
    m_content->setContentInset({ 0, 0, 64, 0 });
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
        std::make_shared<JVSmartSceneProtocolImpl>()->editScene(scene);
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
