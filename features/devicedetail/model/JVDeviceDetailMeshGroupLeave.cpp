/*
 * Sends the commands that take a group's address off its mesh nodes and reports one outcome. tell
 * parses the address, wraps the caller's callback so that the first answer wins, arms a timeout
 * and then picks the SIG or the proprietary route by group type. Both routes prefer the phone's
 * own mesh link and fall back to a gateway. The answers they give go through answerLater, so none
 * of them runs inside the call.
 */
#include "features/devicedetail/model/JVDeviceDetailMeshGroupLeave.h"

#include <charconv>
#include <cstdio>
#include <utility>
#include <memory>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

namespace {

using Done = std::function<void(std::optional<NSError>)>;

// The cache keeps a mesh group's address in decimal.
std::optional<std::uint32_t> addressOf(const JarvoSmartGroupModel& group)
{
    const std::string& text = group.localId();
    std::uint32_t value = 0;
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // trailing text. "32771" gives 0x8003, while "32771x", an empty string, "0" and "65536" give
    // no address.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF)
        return std::nullopt;
    return value;
}

// Posts even when already on the main queue, so the caller's own code has returned before its
// callback runs.
void answerLater(Done done, std::optional<NSError> error)
{
    DispatchQueue::main()->async([done = std::move(done), error] { done(error); });
}

void leaveSigMesh(const JarvoSmartGroupModel& group, std::uint32_t address, Done done)
{
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> viaGateway;
    for (const auto& member : JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group.groupIdValue())) {
        if (!member->isOnline())
            continue;
        // A direct delete is sent without a callback, so it has no part in the answer. Only the
        // members collected for the gateway can report an error.
        if (member->isMeshBleOnline() && manager->isLogin())
            manager->deleteDeviceToGroup(member->devId(), address);
        else
            viaGateway.push_back(member);
    }
    if (viaGateway.empty())
        return answerLater(std::move(done), std::nullopt);
    // The group object lives until its gateways' publishes answered.
    auto meshGroup = JarvoSmartBleMeshGroup::meshGroupWithGroupId(group.groupIdValue());
    meshGroup->removeSubDeviceWithSubList(
        viaGateway, [meshGroup, done] { answerLater(done, std::nullopt); },
        [meshGroup, done](const NSError& e) { answerLater(done, e); });
}

void leaveProprietaryMesh(const JarvoSmartGroupModel& group, std::uint32_t address, Done done)
{
    JVBLEMeshCommand command;
    command.commandType = 171;
    command.address = 0xFFFF;
    command.pcc = group.pcc();
    // The group's address travels in the parameters, low byte first: 0x8003 becomes "03", "80".
    // The masks keep each value to two hex digits, which with the terminator exactly fill these
    // buffers.
    char low[3], high[3];
    std::snprintf(low, sizeof low, "%02x", address & 0xFF);
    std::snprintf(high, sizeof high, "%02x", (address >> 8) & 0xFF);
    command.dataParams = { "00", low, high };
    command.logDescription = "handle group";
    if (auto link = JVBLEMeshLink::current(); link && link->isLogin()) {
        link->sendCommand(command);
        return answerLater(std::move(done), std::nullopt);
    }
    auto road = JVCurrentMesh::rawRoad();
    if (!road)
        return answerLater(std::move(done), NSError::errorWithDomain(JVDeviceDetailMeshGroupLeave::kErrorDomain,
            JVDeviceDetailMeshGroupLeave::kNoMeshRoad, "no mesh link and no gateway to reach the group's nodes"));
    // Both publish callbacks share this flag, so whichever comes first is passed on and a later
    // one is dropped.
    auto once = std::make_shared<bool>(false);
    auto answer = [once, done](std::optional<NSError> error) {
        if (std::exchange(*once, true))
            return;
        answerLater(done, std::move(error));
    };
    road->publishRawDataWithRaw(command.raw(), group.pcc(), [answer] { answer(std::nullopt); },
        [answer](const NSError& e) { answer(e); });
}

} // namespace

bool JVDeviceDetailMeshGroupLeave::concerns(const JarvoSmartGroupModel& group)
{
    return (group.type() == 1 || group.type() == 3) && addressOf(group).has_value();
}

void JVDeviceDetailMeshGroupLeave::tell(const JarvoSmartGroupModel& group, std::function<void(std::optional<NSError>)> done)
{
    auto address = addressOf(group);
    if (!concerns(group) || !address)
        return answerLater(std::move(done), std::nullopt);
    // A gateway's publish may never be answered; the bound ends the wait.
    auto once = std::make_shared<Done>(std::move(done));
    // Taking the callback out of the shared slot lets the first answer win and releases what the
    // callback captured. The timer and the chosen route hold copies of this wrapper, so the later
    // of the two finds the slot empty and does nothing.
    done = [once](std::optional<NSError> error) {
        if (auto answer = std::exchange(*once, nullptr))
            answer(std::move(error));
    };
    DispatchQueue::main()->after(kAnswerBound, [done] {
        done(NSError::errorWithDomain(kErrorDomain, kNodesSilent, "the group's nodes did not answer in time"));
    });
    if (group.type() == 3)
        leaveSigMesh(group, *address, std::move(done));
    else
        leaveProprietaryMesh(group, *address, std::move(done));
}
