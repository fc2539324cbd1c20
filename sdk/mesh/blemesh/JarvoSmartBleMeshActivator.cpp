#include "sdk/mesh/blemesh/JarvoSmartBleMeshActivator.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "sdk/mesh/blemesh/JVBLEMeshActions.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"

JarvoSmartBleMeshActivator::JarvoSmartBleMeshActivator()
    : m_channel(JarvoSmartBleMeshChannel::create())
{
    m_log.setEventType(kMeshActivationDefaultType);
}

JarvoSmartBleMeshActivator::~JarvoSmartBleMeshActivator()
{
    for (auto& action : m_actions)
        action->cancel();
}

std::vector<std::string> JarvoSmartBleMeshActivator::actionNames(unsigned type)
{
    if (type == Pair || type == PairGateway)
        return { "JVBLEMeshLoginAction", "JVBLEMeshRequestAuthKey", "JVBLEMeshModifyAddress", "JVBLEMeshSetNewMesh" };
    if (type == Login)
        return { "JVBLEMeshLoginAction" };
    return {};
}

void JarvoSmartBleMeshActivator::startActiveWithDevList(const std::vector<std::shared_ptr<JVBleMeshDeviceModel>>& nodes)
{
    stop();
    m_list.assign(nodes.begin(), nodes.end());
    start();
}

void JarvoSmartBleMeshActivator::stop()
{
    ++m_run;
    for (auto& action : m_actions)
        action->cancel();
    m_actions.clear();
    m_list.clear();
    m_current.reset();
}

void JarvoSmartBleMeshActivator::start()
{
    m_channel->cancel();
    for (auto& action : m_actions)
        action->cancel();
    m_actions.clear();
    JV_BLEMESH_LOG_INFO("activator run type " + std::to_string(m_type));
    if (m_list.empty()) {
        m_current.reset();
        if (m_type != Login) {
            std::weak_ptr<JarvoSmartBleMeshActivator> weak = weak_from_this();
            std::uint64_t run = m_run;
            DispatchQueue::main()->async([weak, run] {
                auto self = weak.lock();
                if (self && self->m_run == run)
                    if (auto d = self->delegate())
                        d->activatorDidFinishList();
            });
        }
        return;
    }
    m_current = m_list.front();
    m_list.pop_front();
    for (const auto& name : actionNames(m_type))
        if (auto action = JVBLEMeshAction::make(name)) {
            action->setActivator(weak_from_this());
            m_actions.push_back(action);
        }
    if (m_type != Login)
        m_log.setFreeDate(NSDate::now().timeIntervalSince1970());
    std::weak_ptr<JarvoSmartBleMeshActivator> weak = weak_from_this();
    std::uint64_t run = m_run;
    auto node = m_current;
    m_channel->connect(node, [weak, run, node](const std::optional<NSError>& e) {
        auto self = weak.lock();
        if (!self || self->m_run != run || self->m_current != node)
            return;
        if (e)
            self->finishActiveWithError(*e, "ble_connect");
        else
            self->executeAction();
    });
}

void JarvoSmartBleMeshActivator::executeAction()
{
    if (!m_actions.empty()) {
        auto action = m_actions.front();
        action->execute();
        return;
    }
    if (m_type == Login)
        return;
    auto node = m_current;
    m_log.setIsSuccess(true);
    m_log.logEvent();
    JV_BLEMESH_LOG_INFO("Active a device finished，will do next");
    if (auto d = delegate())
        d->activatorDidActiveDevice(node);
    start();
}

void JarvoSmartBleMeshActivator::handleMessage(unsigned message)
{
    std::uint64_t run = m_run;
    auto node = m_current;
    if (auto d = delegate())
        d->activatorDidReceiveMessage(message);
    // The delegate may have started another run.
    if (m_run != run || m_current != node)
        return;
    if (!m_actions.empty())
        m_actions.pop_front();
    executeAction();
}

void JarvoSmartBleMeshActivator::finishActiveWithErrorCode(long code, const std::string& step)
{
    finishActiveWithError(NSError(kBLEMeshActivatorErrorDomain, code, "activator recive error."), step);
}

void JarvoSmartBleMeshActivator::finishActiveWithError(const NSError& error, const std::string& step)
{
    if (m_type != Login) {
        m_log.setStep(step);
        m_log.setErrorMsg("errorCode: " + std::to_string(error.code()) + " - des: " + error.message());
        m_log.setIsSuccess(false);
        m_log.logEvent();
    }
    for (auto& action : m_actions)
        action->cancel();
    m_actions.clear();
    auto node = m_current;
    JV_BLEMESH_LOG_ERROR("activation failed at " + step + ": " + std::to_string(error.code()));
    std::uint64_t run = m_run;
    if (node)
        if (auto d = delegate())
            d->activatorDidFailToActiveDevice(node, error);
    if (m_run == run)
        start();
}

std::shared_ptr<JarvoSmartBleMeshActivator> JarvoSmartBleMeshLander::activator()
{
    if (!m_activator)
        m_activator = std::make_shared<JarvoSmartBleMeshActivator>();
    return m_activator;
}

void JarvoSmartBleMeshLander::landWithDeviceModel(const std::shared_ptr<JVBleMeshDeviceModel>& node,
    const std::string& meshName, const std::string& meshPassword)
{
    m_landDevice = node;
    JarvoSmartBleMeshActivatorModel model;
    model.meshNameForActivator = meshName;
    model.meshPasswordForActivator = meshPassword;
    auto a = activator();
    a->setActivatorModel(model);
    a->setActivatorType(JarvoSmartBleMeshActivator::Login);
    a->setDelegate(weak_from_this());
    a->startActiveWithDevList({ node });
}

void JarvoSmartBleMeshLander::activatorDidReceiveMessage(unsigned message)
{
    // Landing is a login: it is done once the node let the phone in.
    if (message != 0)
        return;
    if (auto d = m_delegate.lock())
        d->landerDidLandDevice(m_landDevice);
}

void JarvoSmartBleMeshLander::activatorDidFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>&,
    const NSError& error)
{
    if (auto d = m_delegate.lock())
        d->landerDidFailToLandDevice(m_landDevice, error);
}
