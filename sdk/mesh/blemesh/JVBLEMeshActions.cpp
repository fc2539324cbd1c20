#include "sdk/mesh/blemesh/JVBLEMeshActions.h"

#include <cstdio>
#include <cstring>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshSettings.h"
#include "sdk/mesh/blemesh/JVBleMeshParseService.h"
#include "sdk/mesh/blemesh/JVCryptoAction.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshActivator.h"

std::uint64_t JVBLEMeshAction::arm(double seconds)
{
    std::uint64_t generation = ++m_generation;
    std::weak_ptr<JVBLEMeshAction> weak = weak_from_this();
    DispatchQueue::main()->after(seconds, [weak, generation] {
        auto self = weak.lock();
        if (self && self->current(generation)) {
            self->cancel();
            self->timedOut();
        }
    });
    return generation;
}

void JVBLEMeshAction::fail(long code, const std::string& step)
{
    cancel();
    if (auto a = activator())
        a->finishActiveWithErrorCode(code, step);
}

void JVBLEMeshAction::report(unsigned message)
{
    cancel();
    if (auto a = activator())
        a->handleMessage(message);
}

namespace {

std::string pccOfNode()
{
    auto node = JVBLEMeshContext::sharedInstance()->peripheral();
    unsigned type = node ? node->type & 0xFFFF : 0;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x %02x", (type >> 8) & 0xFF, type & 0xFF);
    return buf;
}

class Login : public JVBLEMeshAction {
public:
    void execute() override
    {
        auto a = activator();
        if (!a)
            return;
        std::uint64_t g = arm(5);
        const auto& model = a->activatorModel();
        if (a->activatorType() == JarvoSmartBleMeshActivator::Login) {
            m_name = model.meshNameForActivator;
            m_password = model.meshPasswordForActivator;
        } else {
            m_name = model.defaultMeshName.empty() ? kBLEMeshUnpairedName : model.defaultMeshName;
            m_password = model.defaultMeshPassword.empty() ? JVBLEMeshSettings::factoryPassword() : model.defaultMeshPassword;
        }
        if (m_name.empty() || m_password.empty() || !JVCryptoAction::padded(m_name) || !JVCryptoAction::padded(m_password))
            return fail(3090, "mesh_login");
        Bytes request(17, 0);
        request[0] = 0x0C;
        std::uint8_t own[16] {};
        JVCryptoAction::getRandPro(m_random, 8);
        std::memcpy(own, m_random, 8);
        JVCryptoAction::encryptPair(m_name, m_password, own, request.data() + 1);
        std::weak_ptr<JVBLEMeshAction> weak = weak_from_this();
        auto channel = a->channel();
        channel->write(request, false, JarvoSmartBleMeshChannel::Pair, [weak, g, channel](const std::optional<NSError>& e) {
            auto self = std::static_pointer_cast<Login>(weak.lock());
            if (!self || !self->current(g))
                return;
            if (e) {
                self->cancel();
                if (auto act = self->activator())
                    act->finishActiveWithError(*e, "mesh_login");
                return;
            }
            channel->read(JarvoSmartBleMeshChannel::Pair, [weak, g](const Bytes& answer, const std::optional<NSError>& re) {
                auto self = std::static_pointer_cast<Login>(weak.lock());
                if (self && self->current(g))
                    self->answered(answer, re);
            });
        });
    }

private:
    void answered(const Bytes& answer, const std::optional<NSError>& e)
    {
        if (e) {
            cancel();
            if (auto a = activator())
                a->finishActiveWithError(*e, "mesh_login");
            return;
        }
        if (answer.size() < 17 || answer[0] != 0x0D)
            return fail(3091, "mesh_login");
        std::uint8_t proof[16];
        if (!JVCryptoAction::encryptPair(m_name, m_password, answer.data() + 1, proof))
            return fail(3092, "mesh_login");
        JVMeshBlock key;
        JVCryptoAction::getSectionKey(m_name, m_password, m_random, answer.data() + 1, key.data());
        JVBLEMeshContext::sharedInstance()->setSessionKey(key);
        report(0);
    }
    void timedOut() override
    {
        if (auto a = activator())
            a->finishActiveWithErrorCode(4010, "mesh_login");
    }

    std::uint8_t m_random[8] {};
    std::string m_name, m_password;
};

// A step that waits for one of the pairing parser's notifications.
class Observing : public JVBLEMeshAction {
protected:
    void observe(const char* name, std::uint64_t generation)
    {
        auto& center = NSNotificationCenter::defaultCenter();
        center.removeObserver(this);
        std::weak_ptr<JVBLEMeshAction> weak = weak_from_this();
        center.addObserver(shared_from_this(), name, [weak, generation](const NSNotification& n) {
            auto self = std::static_pointer_cast<Observing>(weak.lock());
            if (self && self->current(generation))
                self->answered(JVNotificationPayload::valueOf(n).boolValue());
        });
    }
    virtual void answered(bool yes) = 0;

public:
    ~Observing() override { NSNotificationCenter::defaultCenter().removeObserver(this); }
};

class RequestAuthKey : public Observing {
public:
    void execute() override
    {
        auto a = activator();
        if (!a)
            return;
        std::uint64_t g = arm(5);
        observe(kJVBLEMeshRequestAuthKey, g);
        JVBLEMeshContext::sharedInstance()->clearAuthKeyData();
        JVBLEMeshCommand command;
        command.commandType = 175;
        command.pcc = pccOfNode();
        command.dataParams = { "00" };
        command.logDescription = "get device authkey";
        a->channel()->write(command.command(), true, JarvoSmartBleMeshChannel::Command, nullptr);
    }

private:
    bool retry()
    {
        if (m_retried)
            return false;
        m_retried = true;
        return true;
    }
    void answered(bool yes) override
    {
        cancel();
        if (yes)
            return report(1);
        if (retry())
            return execute();
        fail(3093, "mesh_auth_key_get");
    }
    void timedOut() override
    {
        if (retry()) {
            JV_BLEMESH_LOG_INFO("re-try to reuqest auth key.");
            return execute();
        }
        if (auto a = activator())
            a->finishActiveWithErrorCode(4011, "mesh_auth_key_get");
    }
    bool m_retried { false };
};

class ModifyAddress : public Observing {
public:
    void execute() override
    {
        auto a = activator();
        if (!a)
            return;
        JV_BLEMESH_LOG_INFO("Modify Address");
        std::uint64_t g = arm(5);
        auto delegate = a->delegate();
        std::weak_ptr<JVBLEMeshAction> weak = weak_from_this();
        bool asked = delegate && delegate->fetchNodeId([weak, g](std::int64_t address, const std::optional<NSError>& e) {
            auto self = std::static_pointer_cast<ModifyAddress>(weak.lock());
            if (self && self->current(g))
                self->given(address, e, g);
        });
        if (!asked)
            fail(3095, "mesh_reset_node_id");
    }

private:
    void given(std::int64_t address, const std::optional<NSError>& e, std::uint64_t g)
    {
        if (e) {
            cancel();
            if (auto a = activator())
                a->finishActiveWithError(*e, "mesh_node_id_get");
            return;
        }
        if (address < 1 || address > 255)
            return fail(3094, "mesh_reset_node_id");
        auto a = activator();
        if (!a)
            return;
        JVBLEMeshContext::sharedInstance()->setNewAddress(std::uint32_t(address));
        observe(kJVBLEMeshModifyAddress, g);
        JVBLEMeshCommand command;
        command.commandType = 170;
        command.pcc = pccOfNode();
        char param[8];
        std::snprintf(param, sizeof param, "%02lx", static_cast<unsigned long>(address));
        command.dataParams = { param };
        command.logDescription = "Distribute_Address";
        a->channel()->write(command.command(), true, JarvoSmartBleMeshChannel::Command, nullptr);
    }
    void answered(bool yes) override
    {
        if (yes)
            report(2);
        else
            fail(3095, "mesh_reset_node_id");
    }
    void timedOut() override
    {
        if (auto a = activator())
            a->finishActiveWithErrorCode(4012, "mesh_reset_node_id");
    }
};

class SetNewMesh : public JVBLEMeshAction {
public:
    void execute() override
    {
        auto a = activator();
        if (!a)
            return;
        JV_BLEMESH_LOG_INFO("ready set new mesh");
        std::uint64_t g = arm(10);
        const auto& model = a->activatorModel();
        auto context = JVBLEMeshContext::sharedInstance();
        JVMeshBlock key = context->sessionKey();
        Bytes name(20, 0), password(20, 0), longTerm(20, 0);
        JVMeshBlock ltk = context->longTermKey();
        if (model.meshNameForActivator.empty() || model.meshPasswordForActivator.empty()
            || !JVCryptoAction::getNetworkInfo(name.data(), 4, model.meshNameForActivator, key.data())
            || !JVCryptoAction::getNetworkInfo(password.data(), 5, model.meshPasswordForActivator, key.data()))
            return fail(3097, "mesh_reset_network");
        JVCryptoAction::getNetworkInfoByte(longTerm.data(), 6, ltk.data(), key.data());
        auto channel = a->channel();
        std::weak_ptr<JVBLEMeshAction> weak = weak_from_this();
        auto step = [weak, g](auto next) {
            return [weak, g, next](const std::optional<NSError>&) {
                auto self = weak.lock();
                if (self && self->current(g))
                    next();
            };
        };
        // The node is read after its name and after its password before the
        // next write; only the read after the key says how it went.
        channel->write(name, false, JarvoSmartBleMeshChannel::Pair, step([=] {
            channel->read(JarvoSmartBleMeshChannel::Pair, nullptr);
            channel->write(password, false, JarvoSmartBleMeshChannel::Pair, step([=] {
                channel->read(JarvoSmartBleMeshChannel::Pair, nullptr);
                channel->write(longTerm, false, JarvoSmartBleMeshChannel::Pair, step([=] {
                    channel->read(JarvoSmartBleMeshChannel::Pair, [weak, g](const Bytes& answer, const std::optional<NSError>& e) {
                        auto self = std::static_pointer_cast<SetNewMesh>(weak.lock());
                        if (self && self->current(g))
                            self->answered(answer, e, g);
                    });
                }));
            }));
        }));
    }

private:
    void answered(const Bytes& answer, const std::optional<NSError>& e, std::uint64_t g)
    {
        auto a = activator();
        if (!a)
            return;
        if (e) {
            cancel();
            a->finishActiveWithError(*e, "mesh_reset_network");
            return;
        }
        if (answer.empty() || answer[0] != 7)
            return fail(3096, "mesh_reset_network");
        JV_BLEMESH_LOG_INFO("set new mesh finish.");
        auto delegate = a->delegate();
        std::weak_ptr<JVBLEMeshAction> weak = weak_from_this();
        bool registering = a->activatorType() == JarvoSmartBleMeshActivator::Pair && delegate
            && delegate->registerSubDevice(JVBLEMeshContext::sharedInstance()->peripheral(),
                JVBLEMeshContext::sharedInstance()->authKey(), [weak, g](const std::optional<NSError>& re) {
                    auto self = weak.lock();
                    if (!self || !self->current(g))
                        return;
                    self->cancel();
                    auto act = self->activator();
                    if (!act)
                        return;
                    if (re)
                        act->finishActiveWithError(*re, "mesh_register");
                    else
                        act->handleMessage(4);
                });
        if (!registering)
            report(4);
    }
    void timedOut() override
    {
        if (auto a = activator())
            a->finishActiveWithErrorCode(4013, "mesh_reset_network");
    }
};

} // namespace

std::shared_ptr<JVBLEMeshAction> JVBLEMeshAction::make(const std::string& name)
{
    if (name == "JVBLEMeshLoginAction")
        return std::make_shared<Login>();
    if (name == "JVBLEMeshRequestAuthKey")
        return std::make_shared<RequestAuthKey>();
    if (name == "JVBLEMeshModifyAddress")
        return std::make_shared<ModifyAddress>();
    if (name == "JVBLEMeshSetNewMesh")
        return std::make_shared<SetNewMesh>();
    return nullptr;
}
