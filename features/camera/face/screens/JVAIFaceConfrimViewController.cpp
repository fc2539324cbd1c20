#include "features/camera/face/screens/JVAIFaceConfrimViewController.h"

#include <cmath>

#include "features/camera/face/views/JVFaceCardCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVAIFaceConfrimViewController);
JV_INSTANCE_VARIABLES(JVAIFaceConfrimViewController, m_close, m_cards, m_mark)

namespace {
constexpr const char* kCard = "JVFaceCardCell";

// Shows the reload's progress on the key window and its error, whoever is on top then.
void reloadAquaintances(const std::shared_ptr<JVAIFacePresenter>& presenter)
{
    if (!presenter)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    presenter->fetchAllAquaintanceFaces([](const std::optional<NSError>& error) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        if (error)
            JXProgressUtils::showError(*error);
    });
}

} // namespace

JVAIFaceConfrimViewController::JVAIFaceConfrimViewController()
{
    setModalPresentationStyle(UIModalPresentationStyle::OverCurrentContext);
}

CGSize JVAIFaceConfrimViewController::cardSizeForScreenWidth(double width)
{
    double w = width / 375 * 290;
    return { w, w * 1.0344827586206897 };
}

void JVAIFaceConfrimViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    double W = JV_ScreenWidth(), H = JV_ScreenHeight();
    CGSize card = cardSizeForScreenWidth(W);
    auto blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
    blur->setFrame(view()->bounds());
    view()->addSubview(blur);

    m_close = std::make_shared<UIButton>();
    m_close->setFrame({ 4, JV_StatusBarHeight(), 40, 44 });
    m_close->setImage(UIImage::imageNamed("jv_aiface_close"), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("jarvo_ai_face_confirm_close");
    view()->addSubview(m_close);

    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setItemSize(card);
    m_layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    m_layout->setMinimumInteritemSpacing(W - card.width);
    m_layout->setMinimumLineSpacing(W - card.width);
    m_layout->setSectionInset({ 0, (W - card.width) / 2, 0, (W - card.width) / 2 });
    m_cards = std::make_shared<UICollectionView>(CGRect { 0, 95, W, card.height }, m_layout);
    m_cards->setShowsHorizontalScrollIndicator(false);
    m_cards->setShowsVerticalScrollIndicator(false);
    m_cards->setBackgroundColor(UIColor::clearColor());
    m_cards->setPagingEnabled(true);
    m_cards->setScrollEnabled(false);
    m_cards->registerClass<JVFaceCardCell>(kCard);
    m_cards->setDataSource(sharedFromThis<JVAIFaceConfrimViewController>());
    m_cards->setDelegate(sharedFromThis<JVAIFaceConfrimViewController>());
    view()->addSubview(m_cards);

    double top = jv_bottom(*m_cards) + 31;
    m_mark = std::make_shared<JVFaceConfirmView>(CGRect { 0, top, W, H - top });
    view()->addSubview(m_mark);

    std::weak_ptr<JVAIFaceConfrimViewController> weak = sharedFromThis<JVAIFaceConfrimViewController>();
    m_close->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->closeAction();
    }, UIControlEventTouchUpInside);
    m_mark->addTarget_forReject([weak] {
        if (auto s = weak.lock())
            s->rejectAction();
    });
    m_mark->addTarget_forAccept([weak] {
        if (auto s = weak.lock())
            s->acceptAction();
    });
    m_mark->setConfirmedCount(m_presenter ? m_presenter->confirmedCount() : 0);
    m_mark->setCurrentIndex(1);
    if (!m_presenter)
        return;
    observePresenter();
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    m_presenter->fetchNewFaceInfo([](const std::optional<NSError>& error) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        if (error)
            JXProgressUtils::showError(*error);
    });
}

void JVAIFaceConfrimViewController::observePresenter()
{
    std::weak_ptr<JVAIFaceConfrimViewController> weak = sharedFromThis<JVAIFaceConfrimViewController>();
    m_presenter->observeUnconfirmCount([weak](std::int64_t count) {
        if (auto s = weak.lock()) {
            s->m_cards->reloadData();
            s->m_mark->setTotalCount(count);
        }
    });
}

void JVAIFaceConfrimViewController::confirm(bool accept)
{
    std::int64_t n = m_mark->currentIndex();
    // No card to answer: an empty list has no index to address.
    if (!m_presenter || n < 1 || std::size_t(n) > m_presenter->strangerModels().size())
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<JVAIFaceConfrimViewController> weak = sharedFromThis<JVAIFaceConfrimViewController>();
    m_presenter->confirmFace(accept, std::size_t(n - 1), [weak](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JXProgressUtils::hideHUDForView(self->view(), true);
        if (error) {
            JXProgressUtils::showError(*error);
            return;
        }
        self->m_mark->setConfirmedCount(self->m_presenter->confirmedCount());
        self->nextFace();
    });
}

void JVAIFaceConfrimViewController::nextFace()
{
    std::int64_t n = m_mark->currentIndex();
    std::int64_t c = m_presenter ? m_presenter->unconfirmCount() : 0;
    if (n < c) {
        m_cards->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(long(n), 0),
            UICollectionViewScrollPositionCenteredHorizontally, true);
        return;
    }
    leave();
}

void JVAIFaceConfrimViewController::closeAction() { leave(); }

void JVAIFaceConfrimViewController::leave()
{
    auto presenter = m_presenter;
    dismissViewControllerAnimated(true, [presenter] { reloadAquaintances(presenter); });
}

long JVAIFaceConfrimViewController::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return m_presenter ? long(m_presenter->unconfirmCount()) : 0;
}

std::shared_ptr<UICollectionViewCell> JVAIFaceConfrimViewController::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& ip)
{
    auto cell = view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCard, ip);
    if (auto card = std::dynamic_pointer_cast<JVFaceCardCell>(cell); card && m_presenter && ip.item() >= 0)
        m_presenter->presentStrangerCell(*card, std::size_t(ip.item()));
    return cell;
}

void JVAIFaceConfrimViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    double width = jv_width(scrollView);
    if (width > 0 && m_mark)
        m_mark->setCurrentIndex(std::int64_t(scrollView.contentOffset().x / width) + 1);
}
