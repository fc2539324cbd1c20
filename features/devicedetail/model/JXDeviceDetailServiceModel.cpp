/*
 * Gathers what the app knows about one device or group and keeps the sections built from it. setup
 * stores the ids, facts reads the cache, the current home and the configuration afresh, and
 * rebuild turns those facts into sections. load asks the cloud who shared the record and which
 * partner services exist, and rebuilds as usable answers arrive. Cloud answers live in members,
 * since facts cannot read them from the cache. The callbacks hold the model weakly, so it must be
 * owned by a shared_ptr before load is called.
 */
#include "features/devicedetail/model/JXDeviceDetailServiceModel.h"

#include <algorithm>
#include <charconv>

#include "features/devicedetail/JVDeviceDetailModuleConfigProtocol.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Accepts the value as a number or as decimal text. "68719476736" is 2 to the power 36, so it sets
// bit 36, which the sync row tests. Text with other characters in it, or too large for 64 bits,
// gives 0 and so no bits.
std::uint64_t unsignedOf(const Value& v)
{
    if (v.isString()) {
        const std::string s = v.stringValue();
        std::uint64_t out = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() ? out : 0;
    }
    if (v.isNumber())
        return static_cast<std::uint64_t>(v.intValue());
    return 0;
}

// Returns 0 for an empty, partly numeric or overflowing id. group() reads 0 as "no group" and
// skips the cache lookup.
std::int64_t groupNumber(const std::string& groupId)
{
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(groupId.data(), groupId.data() + groupId.size(), out);
    return ec == std::errc() && end == groupId.data() + groupId.size() ? out : 0;
}

} // namespace

JXDeviceDetailServiceModel::JXDeviceDetailServiceModel() = default;
JXDeviceDetailServiceModel::~JXDeviceDetailServiceModel() = default;

// Only stores the ids. The sections stay as they were until load or rebuild runs.
void JXDeviceDetailServiceModel::setup(const std::string& devId, const std::string& groupId, bool meshPage)
{
    m_devId = devId;
    m_groupId = groupId;
    m_meshPage = meshPage;
}

// Looks the device up on each call instead of holding it, so the result follows the cache. It may
// be null, and callers here test it.
std::shared_ptr<JarvoSmartDeviceModel> JXDeviceDetailServiceModel::device() const
{
    return m_devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
}

std::shared_ptr<JarvoSmartGroupModel> JXDeviceDetailServiceModel::group() const
{
    std::int64_t id = groupNumber(m_groupId);
    return id == 0 ? nullptr : JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(id);
}

std::shared_ptr<JarvoSmartHomeModel> JXDeviceDetailServiceModel::currentHome() const
{
    return JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
}

std::shared_ptr<JarvoSmartHomeDeviceShare> JXDeviceDetailServiceModel::shareService()
{
    if (!m_share)
        m_share = std::make_shared<JarvoSmartHomeDeviceShare>();
    return m_share;
}

bool JXDeviceDetailServiceModel::isManager() const
{
    auto home = currentHome();
    return home && (home->role() == 1 || home->role() == 2);
}

// A non-empty group id decides which list is searched, even when a device id is set too. Without a
// current home the answer is false, so a record with its share flag set is then laid out as
// shared.
bool JXDeviceDetailServiceModel::inCurrentHome() const
{
    auto home = currentHome();
    if (!home)
        return false;
    auto cache = JVHomeCacheService::sharedInstance();
    if (!m_groupId.empty()) {
        auto groups = cache->getGroupListWithHomeId(home->homeId());
        return std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g->groupId() == m_groupId; });
    }
    auto devices = cache->getDeviceListWithHomeId(home->homeId());
    return std::any_of(devices.begin(), devices.end(), [&](const auto& d) { return d->devId() == m_devId; });
}

// Works from fresh facts and not from the stored sections, so it can be asked before the first
// rebuild.
bool JXDeviceDetailServiceModel::isSharedPage() const
{
    auto layout = JVDeviceDetailRows::layout(facts());
    return layout == JVDeviceDetailRows::Layout::SharedDevice || layout == JVDeviceDetailRows::Layout::SharedGroup;
}

JVDeviceDetailFacts JXDeviceDetailServiceModel::facts() const
{
    JVDeviceDetailFacts f;
    f.isGroupPage = !m_groupId.empty();
    f.manager = isManager();
    auto config = JVCustomConfig::sharedInstance();
    // Without a configuration object the scenes row stays allowed.
    f.needScene = config ? config->needScene() : true;
    f.showOffline = m_showOffline;
    f.meshPage = m_meshPage;
    f.inCurrentHome = inCurrentHome();
    auto hide = JVModule::serviceOfProtocol<JVDeviceDetailModuleConfigProtocol>();
    f.hideShareByConfig = hide && hide->hideDeviceShareElement();
    if (auto d = device()) {
        f.hasDevice = true;
        f.deviceName = d->name();
        f.deviceType = d->deviceType();
        f.deviceShared = d->isShare();
        // The raw and the decoded attribute are kept apart because the row rules test different
        // bits in each: 32 and 36 in the raw one, 12 and 29 in the decoded one.
        f.rawAttribute = unsignedOf(d->originJson()["attribute"]);
        f.attribute = d->attribute();
        f.capability = d->capability();
        f.supportGroup = d->supportGroup();
        f.gwType = d->gwType();
        if (!d->parentId().empty()) {
            // A parent id alone is not enough. If the cache does not know the parent, hasParent
            // stays false, and device types 5 and 10 lose the create-group row.
            if (auto parent = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(d->parentId())) {
                f.hasParent = true;
                f.parentDeviceType = parent->deviceType();
                auto wifi = parent->moduleMap().wifi;
                // An empty version is left unset, so offersCreateGroup treats it like a missing
                // one and does not compare it.
                if (wifi && !wifi->cadv.empty())
                    f.parentCadv = wifi->cadv;
            }
        }
    }
    if (auto g = group()) {
        f.hasGroup = true;
        f.groupShared = g->isShare();
        f.groupType = g->type();
        f.groupDeviceCount = static_cast<std::int64_t>(
            JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(g->groupIdValue()).size());
    }
    f.sharedBy = m_sharedBy;
    f.partners = m_partners;
    return f;
}

// Carries over the two results that come from the cloud, so a new model can show them before its
// own requests answer. The sections do not change until rebuild runs.
void JXDeviceDetailServiceModel::adoptAnswersFrom(const JXDeviceDetailServiceModel& earlier)
{
    m_sharedBy = earlier.m_sharedBy;
    m_partners = earlier.m_partners;
}

void JXDeviceDetailServiceModel::rebuild()
{
    m_sections = JVDeviceDetailRows::build(facts());
}

// The pointer leads into m_sections, so it is valid only until the next rebuild replaces them.
// Copy the item if it has to outlive that. An index out of range gives null.
const JVDeviceDetailItem* JXDeviceDetailServiceModel::item(std::size_t section, std::size_t row) const
{
    if (section >= m_sections.size() || row >= m_sections[section].items.size())
        return nullptr;
    return &m_sections[section].items[row];
}

// done can run twice: after the sharing step and again after the partner list. For a record that
// is not shared the first run happens inside this call, before load returns, so the caller must be
// ready for that.
void JXDeviceDetailServiceModel::load(std::function<void()> done)
{
    std::weak_ptr<JXDeviceDetailServiceModel> weak = weak_from_this();
    // A null argument means there is no new name: the stored one is kept and the rows are still
    // rebuilt. A failed share query therefore ends in a usable page too.
    auto finish = [weak, done](const std::string* sharedBy) {
        auto self = weak.lock();
        if (!self)
            return;
        if (sharedBy)
            self->m_sharedBy = *sharedBy;
        self->rebuild();
        if (done)
            done();
    };
    // The name wins, then the mobile number, then the e-mail. If all three are empty the result is
    // empty.
    auto pick = [](const std::string& name, const std::string& mobile, const std::string& email) {
        std::string contact = !mobile.empty() ? mobile : email;
        return !name.empty() ? name : contact;
    };
    auto d = device();
    auto g = group();
    if (m_groupId.empty() && d && d->isShare()) {
        shareService()->getShareInfoWithDevId(m_devId,
            [finish, pick](const JarvoSmartReceivedShareUserModel& who) {
                std::string name = pick(who.name, who.mobile, who.email);
                finish(&name);
            },
            [finish](const NSError&) { finish(nullptr); });
    } else if (!m_groupId.empty() && g && g->isShare()) {
        shareService()->getShareGroupFromInfoWithGroupId(m_groupId,
            [finish, pick](const Value& who) {
                std::string name = pick(who["name"].stringValue(), who["mobile"].stringValue(), who["email"].stringValue());
                finish(&name);
            },
            [finish](const NSError&) { finish(nullptr); });
    } else {
        finish(nullptr);
    }
    // Starts without waiting for the share query, so the two answers may come in either order.
    // Each one changes its own member and rebuilds from both.
    loadPartners(done);
}

void JXDeviceDetailServiceModel::loadPartners(std::function<void()> done)
{
    // Held in a member so that the request object outlives this function. A further load replaces
    // it.
    m_request = std::make_shared<JarvoSmartRequest>();
    m_partners.clear();
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config && config->jvAppKey() ? *config->jvAppKey() : "";
    std::weak_ptr<JXDeviceDetailServiceModel> weak = weak_from_this();
    m_request->requestWithApiName("jarvo.m.app.third.party.info",
        Value::dict({ { "appVersion", JV_MainBundleVersion() }, { "appId", appKey } }), "2.0",
        [weak, done](const Value& result) {
            auto self = weak.lock();
            // A result that is not an array ends here, with no rebuild and no call to done.
            if (!self || !result.isArray())
                return;
            auto d = self->device();
            std::vector<JVDeviceDetailItem> partners;
            // A group page without a device has no partner services.
            for (std::size_t i = 0; d && i < result.count(); ++i) {
                const Value& entry = result[i];
                if (!entry.isDictionary())
                    continue;
                // The sign is the number of the attribute bit the device must support. A negative
                // one is refused before the cast, which would turn -1 into a huge bit number.
                std::int64_t sign = entry["attributeSign"].intValue();
                if (sign < 0 || !d->attributeIsSupport(static_cast<unsigned>(sign)))
                    continue;
                // The item id stays 0, which is kPartner, so partner entries differ by url and
                // attributeKey and not by id.
                JVDeviceDetailItem item;
                item.name = entry["remark"].stringValue();
                item.imageKey = entry["iconV2"].stringValue();
                item.url = entry["url"].stringValue();
                item.attributeKey = entry["attributeKey"].stringValue();
                partners.push_back(std::move(item));
            }
            // The list is built aside and swapped in whole. Without a device it is empty, but the
            // rebuild and done still follow.
            self->m_partners = std::move(partners);
            self->rebuild();
            if (done)
                done();
        },
        // The page keeps its rows, without partner services.
        [](const NSError&) {});
}
