/*
 * Turns each kept change to a home, group, share or device into one message through the cloud's
 * publisher. Home, group and device changes go to apps by home topic or by account, while a reset
 * goes to the device itself. Nothing is stored here, so callers pass the changed values. Without a
 * publisher the functions do nothing, and the account lookup returns an empty list.
 */
#include "tools/cloud/CloudPublisherChanges.h"

#include <charconv>

#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Shared by two shapes: a device change carries a type and a devId on the home topic, a share
// change neither, on account topics.
constexpr std::int64_t kDeviceOrShareProtocol = 0;
constexpr std::int64_t kGroupProtocol = 37;
constexpr std::int64_t kHomeProtocol = 39;
constexpr std::int64_t kHomeRenameProtocol = 40;
constexpr std::int64_t kResetOrderProtocol = 11;

} // namespace

void CloudPublisherChanges::homeRenamed(LocalCloud& cloud, const CloudHome& home)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToHome(home.homeId, kHomeRenameProtocol, "update",
            Value::dict({ { "id", home.homeId }, { "name", home.name } }));
}

void CloudPublisherChanges::homeJoined(LocalCloud& cloud, std::int64_t homeId, const std::string& uid)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToAccount(uid, kHomeProtocol, "add", Value::dict({ { "id", homeId } }));
}

void CloudPublisherChanges::homeLeft(LocalCloud& cloud, std::int64_t homeId, const std::vector<std::string>& uids)
{
    if (auto* publisher = cloud.publisher())
        for (const auto& uid : uids)
            publisher->publishToAccount(uid, kHomeProtocol, "del", Value::dict({ { "id", homeId } }));
}

// Reuses the "add" that homeJoined sends, so an app gets the same message for a home it already
// has.
void CloudPublisherChanges::homeChanged(LocalCloud& cloud, std::int64_t homeId, const std::string& exceptUid)
{
    if (auto* publisher = cloud.publisher())
        for (const auto& uid : publisher->accountsOfHome(homeId))
            if (uid != exceptUid)
                publisher->publishToAccount(uid, kHomeProtocol, "add", Value::dict({ { "id", homeId } }));
}

std::vector<std::string> CloudPublisherChanges::accountsOfHome(LocalCloud& cloud, std::int64_t homeId)
{
    auto* publisher = cloud.publisher();
    return publisher ? publisher->accountsOfHome(homeId) : std::vector<std::string> {};
}

void CloudPublisherChanges::groupChanged(LocalCloud& cloud, const std::string& type, const Value& group)
{
    auto* publisher = cloud.publisher();
    if (!publisher)
        return;
    // Group ids travel as numbers; the store keeps them as decimal text.
    std::string id = group["id"].stringValue();
    // from_chars leaves this untouched when it finds no number or one out of range, so the id sent
    // is then 0; "1024" becomes 1024.
    std::int64_t groupId = 0;
    std::from_chars(id.data(), id.data() + id.size(), groupId);
    Value body = Value::dict({ { "id", groupId } });
    // "add" and "del" carry the id alone.
    if (type == "update") {
        body.set("name", group["name"].stringValue());
        // The points travel as JSON text inside the body, not as a nested object; a group without
        // a dictionary of points sends "{}".
        body.set("dps", group["dps"].isDictionary() ? group["dps"].toJSON() : std::string("{}"));
        body.set("productId", group["productId"].stringValue());
        body.set("iconUrl", group["iconUrl"].stringValue());
    }
    // The topic comes from the group value itself, so even a "del" needs its homeId still filled
    // in.
    publisher->publishToHome(group["homeId"].intValue(), kGroupProtocol, type, body);
}

void CloudPublisherChanges::sharesChanged(LocalCloud& cloud, const std::string& receiverUid)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToAccount(receiverUid, kDeviceOrShareProtocol, {}, Value::dict());
}

void CloudPublisherChanges::deviceAdded(LocalCloud& cloud, std::int64_t homeId, const std::string& devId)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToHome(homeId, kDeviceOrShareProtocol, "add", Value::dict(), devId);
}

void CloudPublisherChanges::deviceRemoved(LocalCloud& cloud, std::int64_t homeId, const std::string& devId)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToHome(homeId, kDeviceOrShareProtocol, "del", Value::dict(), devId);
}

// Can block the caller for up to kOrderConfirmSeconds. The result is dropped, so an unconfirmed
// order does not stop the caller from removing the record.
void CloudPublisherChanges::deviceReset(LocalCloud& cloud, const CloudDevice& device)
{
    // Its rights to the topic end with the record: the broker must have
    // taken the order first.
    if (auto* publisher = cloud.publisher())
        (void)publisher->orderDevice(device, kResetOrderProtocol, Value::dict({ { "devId", device.devId } }), "2.2");
}
