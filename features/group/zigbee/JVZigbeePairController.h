#pragma once
// JVZigbeePairController: the page on which a user chooses which other
// sub-devices of a Zigbee device's gateway share its gateway-local group
// (route "zigbee_pair": "devId", "localId", "categoryCode"). The device
// itself is always in the group and never listed. "Confirm" runs the
// change in the gateway (JVZigbeeGroupRun: removals, then additions, MQTT
// 202/203 through the device's gateway, 10 s per node), then uploads the
// partners to the cloud ("jarvo.m.device.group.relations.save") and posts
// kZigbeePairSuccessNotification.
//
//   auto page = JVZigbeePairController::initWithQuery(
//       Value::dict({ { "devId", "sub-1a" }, { "localId", "7" }, { "categoryCode", "dj" } }));
//
// A device with no partner must get one before a save. When the gateway
// could not add the device itself nothing is uploaded and the page says
// which partners the gateway already took out, so the user can add them
// again. Partners the gateway failed to remove stay partners in the cloud,
// as they stay in the gateway. After an upload the saved partners are where
// the next save starts, so a second save adds nothing twice. One save runs
// at a time.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <memory>
#include <string>
#include <vector>

#include "features/group/zigbee/JVZigbeeGroupPage.h"
// The name the Zigbee panel bridge listens for; one definition, so the two cannot drift apart.
#include "features/panel/bridges/JVRCTZigbeeEventManager.h"

class JarvoSmartRequest;

class JVZigbeePairController : public JVZigbeeGroupPage {
    JV_CLASS(JVZigbeePairController, JVZigbeeGroupPage)
public:
    static std::shared_ptr<JVZigbeePairController> initWithQuery(const Value& query);

    void viewDidLoad() override;
    void loadData();
    void confirmAction();

    std::optional<std::string> titleForEmptyView() override;

    // Device ids: the group as loaded, or as last saved.
    const std::vector<std::string>& origionDevices() const { return m_origin; }

private:
    void showEntries(const std::vector<JarvoSmartGroupDevListModel>& list);
    void runFinished(const JVZigbeeGroupRun::Outcome& outcome);
    void upload(const JVZigbeeGroupRun::Outcome& outcome);
    void didSave() override;
    const JarvoSmartGroupDevListModel* entry(const std::string& devId) const override;

    std::string m_devId, m_localId, m_categoryCode;
    std::string m_gatewayId;
    std::int64_t m_homeId { 0 };
    bool m_hasCurrent { false };
    JarvoSmartGroupDevListModel m_current;
    std::vector<JVZigbeeGroupNode> m_removals;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
