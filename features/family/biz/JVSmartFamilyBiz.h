#pragma once
// JVSmartFamilyBiz: the one facade of the home screens: the home list,
// creating, completing, renaming and placing homes, answering invitations,
// leaving and removing homes, the member list and roles (role 2 hands the
// home over), the default rooms and whether homes may give the custom
// role. It wraps the device kit's home objects and a few cloud calls, and
// tells the home list and the settings page through two weak delegates.
//
//   auto biz = JVSmartFamilyBiz::sharedInstance();
//   biz->fetchHomeListWithSuccess([](const auto& homes) { ... }, [](const NSError& e) { ... });
//
// Every operation with blocks ends in exactly one of them, on the main
// queue; the facade's own refusals (a blank or long name, no own member
// record, a home not loaded) are JVFamilyErrors, the cloud's come through
// unchanged. The facade shows nothing itself. Leaving or removing a home
// marks it under "kDefaultHomeRemove" first, so the home screen shows no
// "you were removed" alert, and clears the mark again when it fails.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ClockGuard.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "features/family/biz/JVSmartMemberRecords.h"
#include "platform/foundation/Bytes.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"

class JarvoSmartHomeManager;
class JarvoSmartRequest;
class JVSHDefaultRoomModel;
class UIViewController;
class JXSelectCountryViewController;
struct JXCountryModel;

// The account rows: told of the country picked in the picker the facade
// opened for them.
class JVSmartFamilyBizSelectCountryProtocol {
public:
    virtual ~JVSmartFamilyBizSelectCountryProtocol() = default;
    virtual void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) = 0;
};

// The home list: every operation optional.
class JVSmartFamilyBizHomeManagementProtocol {
public:
    virtual ~JVSmartFamilyBizHomeManagementProtocol() = default;
    virtual void homeManagementListShouldRefresh() { }
};

// The settings page: asked to confirm a leave or a removal.
class JVSmartFamilyBizFamilyManagementProtocol {
public:
    virtual ~JVSmartFamilyBizFamilyManagementProtocol() = default;
    virtual void showLeaveFamilyAlertActionSheetWithMemberId_homeId(std::int64_t /*memberId*/, std::int64_t /*homeId*/) { }
    virtual void showDismissFamilyAlertActionSheetWithMemberId_homeId(std::int64_t /*memberId*/, std::int64_t /*homeId*/) { }
};

class JVSmartFamilyBiz : public NSObject {
    JV_CLASS(JVSmartFamilyBiz, NSObject)
public:
    using Home = std::shared_ptr<JarvoSmartHomeModel>;
    using Member = JarvoSmartHomeMemberModel;
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using ValueSuccess = std::function<void(const Value& result)>;
    using BoolSuccess = std::function<void(bool result)>;

    static constexpr std::int64_t kOwner = 2, kAdmin = 1, kMember = 0, kCustom = -1;
    static constexpr std::int64_t kInvited = 1, kJoined = 2;

    static std::shared_ptr<JVSmartFamilyBiz> sharedInstance();

    void setHomeManagementDelegate(std::weak_ptr<JVSmartFamilyBizHomeManagementProtocol> delegate)
    {
        m_homeManagementDelegate = std::move(delegate);
    }
    void setFamilyManagementDelegate(std::weak_ptr<JVSmartFamilyBizFamilyManagementProtocol> delegate)
    {
        m_familyManagementDelegate = std::move(delegate);
    }

    void refreshHomeManagementList();
    void postNotificationFinishAddHome();
    void postNotificationUpdateDefaultHome();
    void notificationFinishRemoveHome();

    // Homes.
    std::vector<Home> cachedHomes();
    void fetchHomeListWithSuccess(std::function<void(const std::vector<Home>&)> success, FailureBlock failure);
    // The name is trimmed and checked (JVFamilyNames); room names too.
    void addHomeWithName(const std::string& name, const std::string& geoName, const std::vector<std::string>& rooms,
        double latitude, double longitude, std::function<void(std::int64_t homeId)> success, FailureBlock failure);
    // Completes an existing home: name, place and its rooms, replacing those it had.
    void updateFamilyWithHomeId(std::int64_t homeId, const std::string& familyName, const std::string& geoName,
        double latitude, double longitude, const std::vector<std::string>& rooms, SuccessBlock success,
        FailureBlock failure);
    // Renames, keeping the cached place; success gets the name as kept.
    void renameHomeWithHomeId(std::int64_t homeId, const std::string& name, std::function<void(const std::string&)> success,
        FailureBlock failure);
    // The rename screen, not shown; the caller pushes or presents it
    // (JVSmartFamilyRename.cpp).
    static std::shared_ptr<UIViewController> getUpdateNameViewControllerWithOriginName(const std::string& originName,
        const std::string& leftPlaceholderText, std::function<void(const std::string& name)> doneActionBlock,
        const std::string& titleForCenterItem, const std::string& titleForRightItem);
    // Renames through that screen, presented over the top-most screen in a
    // navigation stack of its own: one block in all, success with the name
    // kept (and the screen closed), or failure when the home is not cached
    // or the screen goes without a save (kCancelled). A refused name is
    // shown and the screen stays for another try.
    void updateFamilyNameWithHomeId(std::int64_t homeId, const std::string& originName, const std::string& leftPlaceholderText,
        const std::string& titleForCenterItem, const std::string& titleForRightItem,
        std::function<void(const std::string&)> success, FailureBlock failure);
    // Places, keeping the cached name; the coordinate is WGS-84.
    void updateHomeLocationWithHomeId(std::int64_t homeId, const std::string& geoName, double latitude, double longitude,
        SuccessBlock success, FailureBlock failure);
    // The home's description ("jarvo.m.location.get" 3.0); its "rooms" array counts the rooms.
    void fetchRoomCountWithHomeId(std::int64_t homeId, ValueSuccess success, FailureBlock failure);

    // Default rooms of a new home: [{"name", "sel"}].
    void getDefaultRoomInfoWithSuccess(ValueSuccess success, FailureBlock failure);
    // Toggles "sel" of the entry at `index` (in place) and returns the
    // names of the selected entries, in order. An index out of range only
    // returns the names.
    static std::vector<std::string> selectDefaultRoomSel(std::size_t index, Value& roomData);

    // Members.
    void fetchHomeMemberListWithHomeId(std::int64_t homeId, std::function<void(const std::vector<Member>&)> success,
        FailureBlock failure);
    // Role 2 hands the home to that member; the cloud lets only the owner.
    void updateHomeMemberRoleWithMemberId(std::int64_t memberId, std::int64_t role, SuccessBlock success,
        FailureBlock failure);
    void getFamilyCustomRoleStatusWithSuccess(BoolSuccess success, FailureBlock failure);

    // Members (JVSmartFamilyMembers.cpp). `panelPage` names the panel page
    // that opened an add or link screen ("" outside panel mode): only then
    // are the results posted, as kNotificationSendAddMemberInfo and
    // kNotificationSendLinkMemberInfo with {"panelPage": it, ...} in the
    // user info, for that page alone.
    static constexpr const char* kNotificationSendAddMemberInfo = "kNotificationSendAddMemberInfo";
    static constexpr const char* kNotificationSendLinkMemberInfo = "kNotificationSendLinkMemberInfo";
    // Linking answers a second call within this time with kDebounced.
    static constexpr double kLinkGuard = 0.5;
    // The member of that number; kNoSuchMember when the list lacks it.
    void fetchHomeMemberModelWithHomeId(std::int64_t homeId, std::int64_t memberId, std::function<void(const Member&)> success,
        FailureBlock failure);
    // The signed-in account's own record; kNoOwnMember when the list lacks it.
    void fetchLoginedHomeMemberInfoWithHomeId(std::int64_t homeId, std::function<void(const Member&)> success,
        FailureBlock failure);
    // An empty account adds a person the home only names. Success gets
    // {"memberId", "headPic"}.
    void addHomeMemberWithName(const std::string& name, const std::optional<Bytes>& headPic, std::int64_t homeId,
        const std::string& countryCode, const std::string& userAccount, std::int64_t role, const std::string& panelPage,
        ValueSuccess success, FailureBlock failure);
    // Links an account to a member without one; an empty account fails
    // with kAccountEmpty, a call within kLinkGuard of the last with kDebounced.
    void associateAccountWithMemberId(std::int64_t memberId, const std::string& countryCode, const std::string& userAccount,
        std::int64_t role, const std::string& panelPage, ValueSuccess success, FailureBlock failure);
    void resetLinkGuard() { m_linkGuard.reset(); }
    // Sent as typed; a blank name fails with kNameEmpty. Success gets the name.
    void updateMemberNickNameWithChangeName(const std::string& name, std::int64_t memberId, std::int64_t role,
        std::function<void(const std::string&)> success, FailureBlock failure);
    void removeHomeMemberWithMemberId(std::int64_t memberId, SuccessBlock success, FailureBlock failure);
    // A member's head picture chosen from the album and stored
    // (JVSmartFamilyImagePickerManager); `isMemberAdmin` is the member's
    // administrator flag sent with it. A viewer who may not change it
    // (`isAdmin` false) fails at once; leaving the choice fails kCancelled.
    void updateHomeMemberHeadPicWithisAdmin(bool isAdmin, std::int64_t memberId, bool isMemberAdmin, SuccessBlock success,
        FailureBlock failure);
    // The picture chosen from the album, nothing stored; a choice left
    // calls nothing.
    void showImagePickerControllerWithSuccess(std::function<void(const UIImagePtr& image)> success);
    void fetchMemberDeviceListWithMemberId(std::int64_t memberId,
        std::function<void(const std::vector<JVSmartMemberLinkDeviceListModel>&)> success, FailureBlock failure);
    // Every room (type 1 and others) and every rule with the member's grant;
    // member 0 is the offer to a member not yet added.
    void getRoomsJurisdictionListWithHomeID(std::int64_t homeId, std::int64_t memberId,
        std::function<void(const std::vector<JVSmartMemberAuthRoomModel>&)> success, FailureBlock failure);
    void getRulesJurisdictionListWithHomeID(std::int64_t homeId, std::int64_t memberId,
        std::function<void(const std::vector<JVSmartMemberAuthSceneModel>&)> success, FailureBlock failure);
    void saveRoomsJurisdictionResultWithHomeID(std::int64_t homeId, std::int64_t memberId,
        const std::vector<std::int64_t>& roomIds, SuccessBlock success, FailureBlock failure);
    void saveRulesJurisdictionResultWithHomeID(std::int64_t homeId, std::int64_t memberId,
        const std::vector<std::string>& ruleIds, SuccessBlock success, FailureBlock failure);

    // Leaving and removing: finds the signed-in account in `members` and
    // asks the settings page to confirm (removal for the owner). Failure,
    // and no question, when the account is not in the list.
    void leaveFamilyWithFamilyMemberList(const std::vector<Member>& members, std::int64_t role, std::int64_t homeId,
        FailureBlock failure);
    // The member leaves the home ("jarvo.m.group.member.remove").
    void leaveFamilyWithMemberId(std::int64_t memberId, std::int64_t homeId, SuccessBlock success, FailureBlock failure);
    // The owner removes the home ("jarvo.m.location.dismiss").
    void dismissFamilyWithMemberId(std::int64_t memberId, std::int64_t homeId, SuccessBlock success, FailureBlock failure);

    // Country and app link of the add and link screens (JVSmartFamilyInvite.cpp).
    // Pushes the country picker; its choice goes to the delegate.
    void gotoSeletContryViewController();
    void setSelectCountryDelegate(std::weak_ptr<JVSmartFamilyBizSelectCountryProtocol> delegate)
    {
        m_selectCountryDelegate = std::move(delegate);
    }
    // The app's download link for "iOS" or another platform on the
    // pasteboard, as the app's texts give it.
    static void copyTheAppDownloadLink(const std::string& platform);

    // Invitations.
    void joinFamilyWithHomeId(std::int64_t homeId, bool action, BoolSuccess success, FailureBlock failure);
    // Posts "kAcceptFamilyNotification" and refreshes the list before success.
    void acceptFamilyInvitationWithHomeId(std::int64_t homeId, SuccessBlock success, FailureBlock failure);
    void refuseFamilyInvitationWithHomeId(std::int64_t homeId, SuccessBlock success, FailureBlock failure);

private:
    void observeHomeChanges();
    std::shared_ptr<JarvoSmartHomeManager> homeManager();
    std::shared_ptr<JarvoSmartRequest> serviceRequest();
    std::shared_ptr<JVSHDefaultRoomModel> model();
    void markRemoving(std::int64_t homeId);
    static void unmarkRemoving(std::int64_t homeId);

    std::weak_ptr<JVSmartFamilyBizHomeManagementProtocol> m_homeManagementDelegate;
    std::weak_ptr<JVSmartFamilyBizFamilyManagementProtocol> m_familyManagementDelegate;
    ClockGuard m_linkGuard { kLinkGuard };
    std::weak_ptr<JVSmartFamilyBizSelectCountryProtocol> m_selectCountryDelegate;
    // The picker's delegate, passing its choice on.
    std::shared_ptr<NSObject> m_countryForwarder;
};
