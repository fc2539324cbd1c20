#include "uikit/refresh/JVSmartRefreshHeader.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVImpactEngine.h"

JV_REGISTER_CLASS(JVSmartRefreshHeader);

namespace {

constexpr double kAnimationWidth = 36;
constexpr double kAnimationHeight = 50;

std::shared_ptr<NSBundle> pictureBundle()
{
    auto main = NSBundle::mainBundle();
    if (!main)
        return nullptr;
    auto path = main->pathForResource("DURezadIviverirArovudeVir", "bundle");
    return path ? NSBundle::bundleWithPath(*path) : nullptr;
}

} // namespace

std::shared_ptr<JVSmartRefreshHeader> JVSmartRefreshHeader::headerWithRefreshingBlock(Block block)
{
    auto header = std::make_shared<JVSmartRefreshHeader>();
    header->setRefreshingBlock(std::move(block));
    header->ensurePrepared();
    return header;
}

void JVSmartRefreshHeader::prepare()
{
    JVRefreshHeader::prepare();
    setRefreshingTimeLimit(kRefreshingTimeLimit);
    std::weak_ptr<JVSmartRefreshHeader> weak = sharedFromThis<JVSmartRefreshHeader>();
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVSmartRefreshHeader>(),
        UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->appBecomeForground();
        });
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), kHeight));
    setBackgroundColor(UIColor::clearColor());
    m_animationView = std::make_shared<UIView>(CGRect::make(0, 0, kAnimationWidth, kAnimationHeight));
    m_animationView->setBackgroundColor(UIColor::clearColor());
    m_animationView->setClipsToBounds(true);
    addSubview(m_animationView);
    auto bundle = pictureBundle();
    m_refreshView = LOTAnimationView::animationNamed_inBundle("JVSmartRefreshHeader/fresh", bundle);
    m_refreshView->setFrame(CGRect::make(0, 0, kAnimationWidth, kAnimationHeight));
    m_refreshView->setLoopAnimation(false);
    m_refreshView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_refreshView->setAnimationSpeed(0.8);
    m_refreshView->setAlpha(0.5);
    m_refreshView->setHidden(true);
    m_pullView = LOTAnimationView::animationNamed_inBundle("JVSmartRefreshHeader/load", bundle);
    m_pullView->setFrame(CGRect::make(0, 0, kAnimationWidth, kAnimationHeight));
    m_pullView->setAlpha(0.5);
    m_pullView->setLoopAnimation(false);
    m_pullView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_animationView->addSubview(m_refreshView);
    m_animationView->addSubview(m_pullView);
}

void JVSmartRefreshHeader::placeSubviews()
{
    JVRefreshHeader::placeSubviews();
    CGRect b = bounds();
    m_animationView->setFrame(CGRect::make((b.width() - kAnimationWidth) / 2, (b.height() - kAnimationHeight) / 2,
        kAnimationWidth, kAnimationHeight));
    m_refreshView->setFrame(m_animationView->bounds());
    m_pullView->setFrame(m_animationView->bounds());
}

void JVSmartRefreshHeader::scrollViewContentOffsetDidChange(const Value& change)
{
    JVRefreshHeader::scrollViewContentOffsetDidChange(change);
    if (state() != JVRefreshState::Idle && state() != JVRefreshState::Pulling)
        return;
    double y = change["new"]["y"].doubleValue();
    if (y < -30) {
        m_refreshView->setHidden(true);
        m_pullView->setHidden(false);
        m_pullView->setAnimationProgress(std::min(1.0, (-30 - y) / 30));
    } else {
        m_pullView->setAnimationProgress(0);
    }
}

void JVSmartRefreshHeader::endRefreshing()
{
    setIsError(false);
    JVRefreshHeader::endRefreshing();
}

void JVSmartRefreshHeader::setState(JVRefreshState newState)
{
    JVRefreshState old = state();
    if (old == JVRefreshState::Refreshing && newState == JVRefreshState::Idle) {
        if (isError()) {
            m_finishing = false;
            baseSetState(JVRefreshState::Idle);
            showIdle();
            return;
        }
        if (m_finishing)
            return;
        m_finishing = true;
        m_pullView->setHidden(true);
        m_refreshView->setHidden(false);
        m_refreshView->setLoopAnimation(false);
        m_refreshView->pause();
        std::weak_ptr<JVSmartRefreshHeader> weak = sharedFromThis<JVSmartRefreshHeader>();
        m_refreshView->playToProgress_withCompletion(1.0, [weak](bool) {
            DispatchQueue::main()->after(kFinishPause, [weak] {
                auto self = weak.lock();
                if (!self || !self->m_finishing)
                    return;
                self->m_finishing = false;
                self->baseSetState(JVRefreshState::Idle);
                self->showIdle();
            });
        });
        return;
    }
    if (newState == old)
        return;
    baseSetState(newState);
    switch (newState) {
    case JVRefreshState::Idle:
    case JVRefreshState::NoMoreData: showIdle(); break;
    case JVRefreshState::Pulling:
        m_refreshView->setAnimationProgress(0);
        m_refreshView->pause();
        JVImpactEngine::impactWithStyle(0);
        break;
    case JVRefreshState::Refreshing:
        m_refreshView->setHidden(false);
        m_pullView->setHidden(true);
        m_refreshView->setLoopAnimation(true);
        if (m_refreshLabel)
            m_refreshLabel->sizeToFit();
        m_refreshView->playFromProgress_toProgress_withCompletion(0.19, 0.59, nullptr);
        break;
    case JVRefreshState::WillRefresh: m_refreshView->setAnimationProgress(0); break;
    }
}

void JVSmartRefreshHeader::showIdle()
{
    // An idle header shows the empty ring a pull fills, never the spinner
    // stopped where the refresh left it.
    m_refreshView->pause();
    m_refreshView->setHidden(true);
    m_pullView->setHidden(false);
    m_pullView->setAnimationProgress(0);
}

void JVSmartRefreshHeader::appBecomeForground()
{
    if (state() != JVRefreshState::Refreshing)
        return;
    m_refreshView->pause();
    m_refreshView->playFromProgress_toProgress_withCompletion(0.19, 0.59, nullptr);
}
