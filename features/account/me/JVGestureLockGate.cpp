#include "features/account/me/JVGestureLockGate.h"

#include <cmath>

#include "features/account/me/JVGesturePasswdService.h"
#include "features/account/me/JVMeClock.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoApi.h"

std::shared_ptr<JVGestureLockGate> JVGestureLockGate::sharedInstance()
{
    static const auto& instance = *new auto(std::make_shared<JVGestureLockGate>());
    return instance;
}

void JVGestureLockGate::setPresenter(std::function<void()> present, std::function<void()> dismiss)
{
    m_present = std::move(present);
    m_dismiss = std::move(dismiss);
}

void JVGestureLockGate::start()
{
    stop();
    m_observerOwner = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<JVGestureLockGate> weak = weak_from_this();
    center.addObserver(m_observerOwner, UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->show();
    });
    center.addObserver(m_observerOwner, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->applicationDidEnterBackground();
    });
    center.addObserver(m_observerOwner, JarvoSmartUserNotificationUserSessionInvalid, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->sessionInvalid();
    });
}

void JVGestureLockGate::stop()
{
    m_observerOwner.reset();
}

bool JVGestureLockGate::lockCondition() const
{
    return JarvoSmartUser::sharedInstance()->isLogin() && JVGesturePasswdService::enableGesturePasswd()
        && JVGesturePasswdService::hasGesturePasswd() && !m_locked && jv_meNowSeconds() - m_lastTime >= kLockAfterSeconds;
}

bool JVGestureLockGate::show()
{
    if (!lockCondition())
        return false;
    m_lastTime = jv_meNowSeconds();
    m_locked = true;
    if (m_present)
        m_present();
    return true;
}

bool JVGestureLockGate::enableGesture()
{
    if (!lockCondition())
        return false;
    m_lastTime = jv_meNowSeconds();
    m_locked = true;
    start();
    return true;
}

void JVGestureLockGate::unlocked()
{
    if (!m_locked)
        return;
    m_locked = false;
    // Away time counts from here, so the next foreground does not lock again.
    m_lastTime = jv_meNowSeconds();
    std::weak_ptr<JVGestureLockGate> weak = weak_from_this();
    DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_dismiss)
            self->m_dismiss();
        if (auto task = std::exchange(self->m_task, nullptr))
            task();
    });
}

void JVGestureLockGate::applicationDidEnterBackground()
{
    m_lastTime = jv_meNowSeconds();
}

void JVGestureLockGate::sessionInvalid()
{
    if (m_locked)
        unlocked();
}

void JVGestureLockGate::reset()
{
    stop();
    m_locked = false;
    m_lastTime = 0;
    m_task = nullptr;
    m_present = nullptr;
    m_dismiss = nullptr;
}
