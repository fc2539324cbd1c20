/*
 * Connects the drop-down, the store of the current home and the screens that want to hear about a
 * switch. A picked row reaches changeCurrentHome(), which checks the id against the home list,
 * stores it, posts a notification and then calls the delegates. The manager owns the drop-down,
 * while the drop-down refers back to it weakly.
 */
#include "features/home/switcher/JVHomeDataManager.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/switcher/JVHomeManageView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"

JVHomeDataManager::JVHomeDataManager()
    : m_homeManager(std::make_shared<JarvoSmartHomeManager>())
{
}

std::shared_ptr<JVHomeDataManager> JVHomeDataManager::create()
{
    auto manager = std::shared_ptr<JVHomeDataManager>(new JVHomeDataManager());
    manager->m_homeManageView = std::make_shared<JVHomeManageView>(UIScreen::mainScreen()->bounds());
    // Done here and not in the constructor, because the view needs a shared_ptr to this object. It
    // comes before the list update so that cells can already ask for the current home.
    manager->m_homeManageView->setDataManager(manager);
    manager->m_homeManageView->updateHomeList();
    return manager;
}

std::shared_ptr<JVHomeDataManager> JVHomeDataManager::sharedInstance()
{
    // The pointer lives on the heap and is not freed, so the instance is not destroyed during
    // program exit.
    static auto& instance = *new auto(create());
    return instance;
}

std::shared_ptr<UIWindow> JVHomeDataManager::homeWindow()
{
    // The window is looked up once and then kept, unless setHomeWindow() replaces it; the first
    // window stands in when there is no key window.
    if (!m_homeWindow) {
        m_homeWindow = UIWindow::keyWindow();
        if (!m_homeWindow && !UIWindow::windows().empty())
            m_homeWindow = UIWindow::windows().front();
    }
    return m_homeWindow;
}

std::shared_ptr<JarvoSmartHomeModel> JVHomeDataManager::currentHome() const
{
    return JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
}

void JVHomeDataManager::changeCurrentHome(std::int64_t homeId)
{
    std::shared_ptr<JarvoSmartHomeModel> matched;
    for (const auto& home : m_homeManager->homes())
        if (home->homeId() == homeId) {
            matched = home;
            JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        }
    if (!matched) {
        JVSDKLogMessage(1, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "homemanger -- user don't has this home");
        return;
    }
    NSNotificationCenter::defaultCenter().post(JVSmartHouseHomeBiz::kHomeIdDidChanged);
    // Iterates over a copy, so a delegate that calls addDelegate() from its callback cannot
    // invalidate the loop.
    auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock(); delegate && delegate->respondsToChangeCurrentHome())
            delegate->homeManager_changeCurrentHome(*this, matched);
}

void JVHomeDataManager::addDelegate(const std::shared_ptr<JVHomeManagerDelegate>& delegate)
{
    // Delegates are held weakly, so dead entries are dropped here. The search below then keeps a
    // delegate from being registered, and called, twice.
    std::erase_if(m_delegates, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void JVHomeDataManager::showHomeManageView()
{
    // Attached on each opening, because hiding the view removes it from its superview.
    if (auto window = homeWindow())
        window->addSubview(m_homeManageView);
    m_homeManageView->show();
}
