#pragma once
// JVSelectNotifyManager: the notice ways the picker offers and what the
// cloud says of them: push always; phone call and SMS when the value-added
// list names their services, each with its own quota (calls or SMS left)
// and, for a saved rule, its receivers and the account whose package pays.
//
//   manager->setRefresh([weak](const auto& list) { ... reload ... });
//   manager->refreshServiceInfo(ruleId);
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

class JarvoSmartRequest;

struct JVSceneNotityModel {
    // 0 push, 1 phone call, 2 SMS.
    unsigned type { 0 };
    std::string notifyName;
    std::string serviceInfoUrl;
    std::uint64_t remainingTimes { 0 };
    Value userList = Value::array();
    std::string packageUser;
    std::int64_t expireDate { 0 };
    std::int64_t packageStatus { 0 };
};

class JVSelectNotifyManager : public std::enable_shared_from_this<JVSelectNotifyManager> {
public:
    using ModelPtr = std::shared_ptr<JVSceneNotityModel>;
    using Refresh = std::function<void(const std::vector<ModelPtr>&)>;

    JVSelectNotifyManager();

    void setRefresh(Refresh refresh) { m_refresh = std::move(refresh); }
    // Push first, then the paid ways in the order the list names them.
    const std::vector<ModelPtr>& notifyList() const { return m_list; }
    ModelPtr model(unsigned type) const;
    bool enableStatusLoaded() const { return m_statusLoaded; }

    void refreshServiceInfo(const std::string& ruleId);
    // Runs `then` once the list is known (at once when asked before).
    void requestCallServiceIsOpenComplete(std::function<void()> then);
    void requestCounts(const std::string& ruleId);
    // The receiver line under a checked row: "<to>:<name>,<name>".
    static std::string receiverLine(const JVSceneNotityModel& model);

private:
    void takeServiceList(const Value& list);
    void tell();

    std::vector<ModelPtr> m_list;
    ModelPtr m_push, m_call, m_sms;
    bool m_statusLoaded { false };
    Refresh m_refresh;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
