#pragma once
// JVSelectNotifyManager: the notice ways the picker offers and what the
// cloud says of them: push always; phone call and SMS when the value-added
// list names their services, each with its own quota (calls or SMS left)
// and, for a saved rule, its receivers and the account whose package pays.
//
//   manager->setRefreshDelegate(self);   // JVSelectNotifyManagerRefreshDelegate
//   manager->refreshServiceInfo();       // the edited rule's ways and quotas
//
// The value-added list comes from the brand's JVValueAddedServiceProtocol
// service, else from the cloud's own list ("jarvo.m.app.third.party.info"
// 4.0); it is asked once per manager. A failed quota or receiver call
// changes nothing (the quota stays 0, so a paid way leads to its purchase
// card).
//
// Thread-safety: main thread only; answers arrive there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

// One notice way. Every way carries both the call and the SMS fields; the
// phone call fills only the call ones and the SMS only the SMS ones.
struct JVSceneNotityModel {
    std::string notifyName;
    // 0 push, 1 phone call, 2 SMS.
    unsigned type { 0 };
    std::string serviceInfoUrl;

    std::uint64_t callRemainingTimes { 0 };
    // Each receiver's name under "username".
    Value callUserList = Value::array();
    std::string callPackageUser;
    std::int64_t callExpireDate { 0 };
    std::int64_t callPackageStatus { 0 };

    std::uint64_t smsRemainingTimes { 0 };
    Value smsUserList = Value::array();
    std::string smsPackageUser;
    std::int64_t smsExpireDate { 0 };
    std::int64_t smsPackageStatus { 0 };
};

class JVSelectNotifyManager;

class JVSelectNotifyManagerRefreshDelegate {
public:
    virtual ~JVSelectNotifyManagerRefreshDelegate() = default;
    // The list or its receivers may have changed.
    virtual void JVSelectNotifyManager_shouldRefreshData(JVSelectNotifyManager&,
        const std::vector<std::shared_ptr<JVSceneNotityModel>>&)
    {
    }
};

class JVSelectNotifyManager : public std::enable_shared_from_this<JVSelectNotifyManager> {
public:
    using ModelPtr = std::shared_ptr<JVSceneNotityModel>;

    JVSelectNotifyManager();

    void setRefreshDelegate(std::weak_ptr<JVSelectNotifyManagerRefreshDelegate> delegate) { m_refreshDelegate = std::move(delegate); }
    std::shared_ptr<JVSelectNotifyManagerRefreshDelegate> refreshDelegate() const { return m_refreshDelegate.lock(); }
    // Push first, then the paid ways in the order the list names them; it only grows.
    const std::vector<ModelPtr>& notifyList() const { return m_notifyList; }
    // The way of the type when it is listed, else null.
    ModelPtr model(unsigned type) const;
    bool enableStatusLoaded() const { return m_enableStatusLoaded; }
    const ModelPtr& messageCenterModel() const { return m_messageCenterModel; }
    const ModelPtr& callServiceModel() const { return m_callServiceModel; }
    const ModelPtr& smsServiceModel() const { return m_smsServiceModel; }

    // Push at once, then the paid ways the list names with their quotas and,
    // for the edited rule once saved, their receivers.
    void refreshServiceInfo();
    // Runs `complete` once the list is known (at once when asked before);
    // not after a failed list.
    void requestCallServiceIsOpenComplete(std::function<void()> complete);
    void requestCallCount();
    void requestCallInfo();
    void requestSmsCount();
    void requestSmsInfo();

private:
    bool listed(const ModelPtr& model) const;
    void takeServiceList(const Value& list);
    void shouldRefresh();
    // After an answer: the main queue, as the screen reloads there.
    void shouldRefreshOnMain();
    // One fresh request; its answer reaches the manager while it lives.
    void send(const std::string& apiName, const Value& params, std::function<void(JVSelectNotifyManager&, const Value&)> answer);

    std::weak_ptr<JVSelectNotifyManagerRefreshDelegate> m_refreshDelegate;
    std::vector<ModelPtr> m_notifyList;
    bool m_enableStatusLoaded { false };
    ModelPtr m_messageCenterModel, m_callServiceModel, m_smsServiceModel;
};
