#pragma once
// JVZigbeeAddGroupController: the page that creates a Zigbee gateway's own
// group around one of its sub-devices, or changes the members of one. The
// gateway's sub-devices of the product are listed, online ones to choose
// (section 0), offline ones only shown (section 1). "Confirm" runs the
// save in the gateway (JVZigbeeGroupRun: removals, then additions), then
// uploads to the cloud the chosen devices less those the gateway failed
// to add; a new group is named and created first. Failures end in the
// result card; a successful save closes the page, a new group announced
// with kCreateGroupComplete.
//
//   auto page = JVZigbeeAddGroupController::initWithQuery(
//       Value::dict({ { "devId", "gw-1-1a" }, { "productId", "bulb.p" }, { "groupName", "Bulbs" } }));
//
// After a successful upload the members as uploaded are the page's new
// starting point, so a second save adds nothing twice. A failed upload is
// shown; the page then stays for another try (a new group's page closes,
// the group being made). One save runs at a time.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/group/zigbee/JVZigbeeGroupPage.h"
#include "sdk/base/api/JVResendableWrite.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

class JVZigbeeAddGroupController : public JVZigbeeGroupPage {
    JV_CLASS(JVZigbeeAddGroupController, JVZigbeeGroupPage)
public:
    static std::shared_ptr<JVZigbeeAddGroupController> initWithQuery(const Value& query);

    void viewDidLoad() override;
    void loadData();
    void confirmAction();

    std::optional<std::string> titleForEmptyView() override;

    const std::string& groupId() const { return m_groupId; }
    bool isCreateGroup() const { return m_isCreateGroup; }

private:
    void showEntries(const std::vector<JarvoSmartGroupDevListModel>& list);
    void askName();
    void saveAction(const std::string& name);
    void runSave();
    void runFinished(const JVZigbeeGroupRun::Outcome& outcome);
    void upload(const JVZigbeeGroupRun::Outcome& outcome);
    void close() override;

    std::string m_devId, m_groupId, m_productId, m_groupName;
    bool m_isCreateGroup { true };
    std::shared_ptr<JarvoSmartGroup> m_smartGroup;
    JVResendableWrite m_addGroup;
};
