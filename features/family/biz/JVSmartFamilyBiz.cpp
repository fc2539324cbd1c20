#include "features/family/biz/JVSmartFamilyBiz.h"

#include <mutex>
#include <type_traits>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilyHeld.h"
#include "features/family/biz/JVFamilyNames.h"
#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/biz/JVSHDefaultRoomModel.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"
#include "sdk/device/Service/JVOnceOnMain.h"

JV_REGISTER_CLASS(JVSmartFamilyBiz);

namespace {

using Failure = JVSmartFamilyBiz::FailureBlock;


std::string signedInUid()
{
    auto user = JarvoSmartUser::sharedInstance();
    return user ? user->uid() : std::string();
}

} // namespace

std::shared_ptr<JVSmartFamilyBiz> JVSmartFamilyBiz::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<JVSmartFamilyBiz>& instance = *new std::shared_ptr<JVSmartFamilyBiz>();
    std::call_once(once, [] {
        instance = std::make_shared<JVSmartFamilyBiz>();
        instance->observeHomeChanges();
    });
    return instance;
}

void JVSmartFamilyBiz::observeHomeChanges()
{
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<JVSmartFamilyBiz> weak = std::static_pointer_cast<JVSmartFamilyBiz>(shared_from_this());
    for (const char* name : { JVFamilyNotifications::kHomeAdded, JVFamilyNotifications::kHomeAcceptAdd,
             JVFamilyNotifications::kHomeRemoved })
        center.addObserver(shared_from_this(), name, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshHomeManagementList();
        });
}

void JVSmartFamilyBiz::refreshHomeManagementList()
{
    if (auto delegate = m_homeManagementDelegate.lock())
        delegate->homeManagementListShouldRefresh();
}

void JVSmartFamilyBiz::postNotificationFinishAddHome()
{
    NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kFinishAddHomeDismiss, shared_from_this());
}

void JVSmartFamilyBiz::postNotificationUpdateDefaultHome()
{
    NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kUpdateDefaultHome, shared_from_this());
}

void JVSmartFamilyBiz::notificationFinishRemoveHome()
{
    NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kFinishRemoveHomeDismiss, shared_from_this());
}

// Each operation gets kit objects of its own, held until it is answered:
// two calls at once never share a request.
std::shared_ptr<JarvoSmartHomeManager> JVSmartFamilyBiz::homeManager()
{
    return std::make_shared<JarvoSmartHomeManager>();
}

std::shared_ptr<JarvoSmartRequest> JVSmartFamilyBiz::serviceRequest()
{
    return std::make_shared<JarvoSmartRequest>();
}

std::shared_ptr<JVSHDefaultRoomModel> JVSmartFamilyBiz::model()
{
    return std::make_shared<JVSHDefaultRoomModel>();
}

std::vector<JVSmartFamilyBiz::Home> JVSmartFamilyBiz::cachedHomes()
{
    return homeManager()->homes();
}

void JVSmartFamilyBiz::fetchHomeListWithSuccess(std::function<void(const std::vector<Home>&)> success,
    FailureBlock failure)
{
    auto manager = homeManager();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeManager, std::vector<Home>>(manager,
        [success](std::vector<Home> homes) {
            if (success)
                success(homes);
        },
        failure);
    manager->getHomeListWithSuccess([ok](const std::vector<Home>& homes) { ok(homes); }, bad);
}

void JVSmartFamilyBiz::addHomeWithName(const std::string& name, const std::string& geoName,
    const std::vector<std::string>& rooms, double latitude, double longitude,
    std::function<void(std::int64_t)> success, FailureBlock failure)
{
    auto checked = JVFamilyNames::checked(name);
    if (!checked)
        return JVOnceOnMain::fail(failure, checked.error());
    std::vector<std::string> roomNames;
    for (const auto& room : rooms) {
        auto roomName = JVFamilyNames::checked(room);
        if (!roomName)
            return JVOnceOnMain::fail(failure, roomName.error());
        roomNames.push_back(*roomName);
    }
    auto manager = homeManager();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeManager, std::int64_t>(manager, std::move(success), failure);
    manager->addHomeWithName(*checked, geoName, roomNames, latitude, longitude, ok, bad);
}

void JVSmartFamilyBiz::updateFamilyWithHomeId(std::int64_t homeId, const std::string& familyName,
    const std::string& geoName, double latitude, double longitude, const std::vector<std::string>& rooms,
    SuccessBlock success, FailureBlock failure)
{
    auto checked = JVFamilyNames::checked(familyName);
    if (!checked)
        return JVOnceOnMain::fail(failure, checked.error());
    std::vector<std::string> roomNames;
    for (const auto& room : rooms) {
        auto roomName = JVFamilyNames::checked(room);
        if (!roomName)
            return JVOnceOnMain::fail(failure, roomName.error());
        roomNames.push_back(*roomName);
    }
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home, std::move(success), failure);
    home->updateHomeInfoWithName(*checked, geoName, latitude, longitude, roomNames, true, ok, bad);
}

void JVSmartFamilyBiz::renameHomeWithHomeId(std::int64_t homeId, const std::string& name,
    std::function<void(const std::string&)> success, FailureBlock failure)
{
    auto checked = JVFamilyNames::checked(name);
    if (!checked)
        return JVOnceOnMain::fail(failure, checked.error());
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto record = home->homeModel();
    if (!record)
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kHomeNotLoaded, "the home is not loaded"));
    std::string kept = *checked;
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home, std::function<void()>([success, kept] {
        if (success)
            success(kept);
    }), failure);
    home->updateHomeInfoWithName(kept, record->geoName(), record->latitude(), record->longitude(), ok, bad);
}

void JVSmartFamilyBiz::updateHomeLocationWithHomeId(std::int64_t homeId, const std::string& geoName, double latitude,
    double longitude, SuccessBlock success, FailureBlock failure)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto record = home->homeModel();
    if (!record)
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kHomeNotLoaded, "the home is not loaded"));
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home, std::move(success), failure);
    home->updateHomeInfoWithName(record->name(), geoName, latitude, longitude, ok, bad);
}

void JVSmartFamilyBiz::fetchRoomCountWithHomeId(std::int64_t homeId, ValueSuccess success, FailureBlock failure)
{
    auto request = serviceRequest();
    auto [ok, bad] = jvfamily_answered<JarvoSmartRequest, Value>(request, std::move(success), failure);
    request->requestWithApiName("jarvo.m.location.get", Value::dict({ { "gid", homeId } }), "3.0",
        [ok](const Value& result) { ok(result); }, bad);
}

void JVSmartFamilyBiz::getDefaultRoomInfoWithSuccess(ValueSuccess success, FailureBlock failure)
{
    auto request = model();
    auto [ok, bad] = jvfamily_answered<JVSHDefaultRoomModel, Value>(request, std::move(success), failure);
    request->getDefaultRoomInfo([ok, bad](const Value& result, const std::optional<NSError>& error) {
        if (error)
            bad(*error);
        else
            ok(result);
    });
}

std::vector<std::string> JVSmartFamilyBiz::selectDefaultRoomSel(std::size_t index, Value& roomData)
{
    if (roomData.isArray() && index < roomData.count()) {
        Value rebuilt = Value::array();
        for (std::size_t i = 0; i < roomData.count(); ++i) {
            Value entry = roomData[i];
            if (i == index) {
                if (!entry.isDictionary())
                    entry = Value::dict();
                entry.set("sel", entry["sel"].boolValue() ? 0 : 1);
            }
            rebuilt.append(entry);
        }
        roomData = rebuilt;
    }
    std::vector<std::string> names;
    for (const auto& entry : roomData.arrayValue())
        if (auto room = JVRoomItem::fromJSON(entry); room.sel)
            names.push_back(room.name);
    return names;
}

void JVSmartFamilyBiz::fetchHomeMemberListWithHomeId(std::int64_t homeId,
    std::function<void(const std::vector<Member>&)> success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember, std::vector<Member>>(members,
        [success](std::vector<Member> list) {
            if (success)
                success(list);
        },
        failure);
    members->getHomeMemberListWithHomeId(homeId, [ok](const std::vector<Member>& list) { ok(list); }, bad);
}

void JVSmartFamilyBiz::updateHomeMemberRoleWithMemberId(std::int64_t memberId, std::int64_t role,
    SuccessBlock success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    JarvoSmartHomeMemberRequestModel request;
    request.memberId = memberId;
    request.role = role;
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember>(members, std::move(success), failure);
    members->updateHomeMemberInfoWithMemberRequestModel(request, ok, bad);
}

void JVSmartFamilyBiz::getFamilyCustomRoleStatusWithSuccess(BoolSuccess success, FailureBlock failure)
{
    auto request = serviceRequest();
    auto [ok, bad] = jvfamily_answered<JarvoSmartRequest, bool>(request, std::move(success), failure);
    request->requestWithApiName("jarvo.m.app.family.edit.get", Value(), "1.0",
        [ok](const Value& result) { ok(result.boolValue()); }, bad);
}

void JVSmartFamilyBiz::leaveFamilyWithFamilyMemberList(const std::vector<Member>& members, std::int64_t role,
    std::int64_t homeId, FailureBlock failure)
{
    std::string uid = signedInUid();
    const Member* own = nullptr;
    for (const auto& member : members)
        if (!uid.empty() && member.uid == uid) {
            own = &member;
            break;
        }
    if (!own)
        return JVOnceOnMain::fail(failure,
            JVFamilyErrors::make(JVFamilyErrors::kNoOwnMember, "this account is not a member of the home"));
    auto delegate = m_familyManagementDelegate.lock();
    if (!delegate)
        return;
    if (role == kOwner)
        delegate->showDismissFamilyAlertActionSheetWithMemberId_homeId(own->memberId, homeId);
    else
        delegate->showLeaveFamilyAlertActionSheetWithMemberId_homeId(own->memberId, homeId);
}

void JVSmartFamilyBiz::markRemoving(std::int64_t homeId)
{
    JVSLKVOperator::setNumberValue(Value(homeId), JVFamilyNotifications::kDefaultHomeRemove);
}

void JVSmartFamilyBiz::unmarkRemoving(std::int64_t homeId)
{
    // Only our own mark: the home screen may have moved on.
    if (JVSLKVOperator::longLongValueForKey(JVFamilyNotifications::kDefaultHomeRemove).intValue() == homeId)
        JVSLKVOperator::setNumberValue(Value(0), JVFamilyNotifications::kDefaultHomeRemove);
}

void JVSmartFamilyBiz::leaveFamilyWithMemberId(std::int64_t memberId, std::int64_t homeId, SuccessBlock success,
    FailureBlock failure)
{
    markRemoving(homeId);
    std::weak_ptr<JVSmartFamilyBiz> weak = std::static_pointer_cast<JVSmartFamilyBiz>(shared_from_this());
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember>(members,
        std::function<void()>([weak, success] {
            if (auto self = weak.lock())
                self->notificationFinishRemoveHome();
            if (success)
                success();
        }),
        [homeId, failure](const NSError& error) {
            unmarkRemoving(homeId);
            if (failure)
                failure(error);
        });
    members->removeHomeMemberWithMemberId(memberId, ok, bad);
}

void JVSmartFamilyBiz::dismissFamilyWithMemberId(std::int64_t, std::int64_t homeId, SuccessBlock success,
    FailureBlock failure)
{
    markRemoving(homeId);
    std::weak_ptr<JVSmartFamilyBiz> weak = std::static_pointer_cast<JVSmartFamilyBiz>(shared_from_this());
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home,
        std::function<void()>([weak, success] {
            if (auto self = weak.lock())
                self->notificationFinishRemoveHome();
            if (success)
                success();
        }),
        [homeId, failure](const NSError& error) {
            unmarkRemoving(homeId);
            if (failure)
                failure(error);
        });
    home->dismissHomeWithSuccess(ok, bad);
}

void JVSmartFamilyBiz::joinFamilyWithHomeId(std::int64_t homeId, bool action, BoolSuccess success, FailureBlock failure)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome, bool>(home, std::move(success), failure);
    home->joinFamilyWithAccept(action, ok, bad);
}

void JVSmartFamilyBiz::acceptFamilyInvitationWithHomeId(std::int64_t homeId, SuccessBlock success, FailureBlock failure)
{
    std::weak_ptr<JVSmartFamilyBiz> weak = std::static_pointer_cast<JVSmartFamilyBiz>(shared_from_this());
    joinFamilyWithHomeId(homeId, true,
        [weak, success](bool) {
            NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kAcceptFamily);
            if (auto self = weak.lock())
                self->refreshHomeManagementList();
            if (success)
                success();
        },
        failure);
}

void JVSmartFamilyBiz::refuseFamilyInvitationWithHomeId(std::int64_t homeId, SuccessBlock success, FailureBlock failure)
{
    std::weak_ptr<JVSmartFamilyBiz> weak = std::static_pointer_cast<JVSmartFamilyBiz>(shared_from_this());
    joinFamilyWithHomeId(homeId, false,
        [weak, success](bool) {
            if (auto self = weak.lock())
                self->refreshHomeManagementList();
            if (success)
                success();
        },
        failure);
}
