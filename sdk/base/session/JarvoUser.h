#pragma once
// JarvoUser: the signed-in account as the device keeps it: the session id
// and its encryption code, the profile, the login source and the account's
// endpoint record. A session exists when `sid` is non-empty.
//
// The class operations work on one process-wide current record, loaded on
// first use from user defaults, where it lives encrypted
// ("kDefaultJarvoUserV4", mirrored into the app group). The host app writes
// it; extensions read the app group's copy and reload when the app posts
// kNotificationUserSynchronize across processes.
//
//   JarvoUser::resetWithUserInfo(loginResult, 6);      // stores the session
//   if (JarvoUser::isLogin()) use(JarvoUser::sharedInstance()->uid());
//   JarvoUser::sharedInstance()->setNickname("Ann");
//   JarvoUser::synchronize();                            // after single-field changes
//   JarvoUser::clearUserInfo();                          // posts kNotificationLogout later
//
// The current record's endpoint record is handed to the environment tables
// (JVEnvConfig::setSignedInDomain) whenever the record is loaded, replaced,
// cleared or its domain changes; the tables never read the session.
//
// Older stored forms ("kDefaultJarvoUserV2" and "kDefaultJarvoUserV3", plain
// JSON) are moved to the current form on the first load, and no plain copy
// is left behind.
//
// Thread-safety: every call is safe from any thread. Record fields are read
// and written under the record's own lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/base/env/JVDomainModel.h"

inline constexpr const char* kNotificationLoginSuccess = "kNotificationLoginSuccess";
inline constexpr const char* kNotificationLogout = "kNotificationLogout";
// Cross-process: the host app posts it after every session write.
inline constexpr const char* kNotificationUserSynchronize = "kNotificationUserSynchronize";

class JarvoUser : public NSObject {
    JV_CLASS(JarvoUser, NSObject)
public:
    static constexpr const char* kStoreKeyV4 = "kDefaultJarvoUserV4";
    static constexpr const char* kStoreKeyV3 = "kDefaultJarvoUserV3";
    static constexpr const char* kStoreKeyV2 = "kDefaultJarvoUserV2";

    // The current record, loaded while none is held; nullptr when nothing
    // could be read.
    static std::shared_ptr<JarvoUser> sharedInstance();
    static bool isLogin();
    // Replaces the record with one read from a login reply, with `source`
    // and the current environment string, and stores it. A reply that is
    // not a dictionary leaves no record.
    static void resetWithUserInfo(const Value& userInfo, std::uint64_t source);
    // Copies the profile fields of a user-info reply (username, mobile,
    // email, nickname, domain, timezoneId, tempUnit, headPic, snsNickname,
    // regFrom; missing ones are emptied) into the record and stores it.
    static void updateUserInfo(const Value& userInfo);
    // Ends the session: the stored record, the held record and the country
    // code go; kNotificationLogout follows on the main queue.
    static void clearUserInfo();
    // Writes the record (an empty object without one); host app only.
    static void synchronize();
    // Drops the record, loads it again and posts kNotificationLoginSuccess
    // or kNotificationLogout synchronously.
    static void resetInstance();
    static void setup() { }
    static void upgradeV2ToV3();
    static void upgradeV3ToV4();

    // A record read from JSON (keys are the field names); nullptr unless
    // `value` is a dictionary.
    static std::shared_ptr<JarvoUser> fromValue(const Value& value);
    // The JSON form; empty texts are left out, numbers always written.
    Value toValue() const;

    std::string sid() const;
    void setSid(std::string value);
    std::string ecode() const;
    void setEcode(std::string value);
    std::string nickname() const;
    void setNickname(std::string value);
    std::string username() const;
    void setUsername(std::string value);
    std::string mobile() const;
    void setMobile(std::string value);
    std::string headPic() const;
    void setHeadPic(std::string value);
    std::string uid() const;
    void setUid(std::string value);
    std::string phoneCode() const;
    void setPhoneCode(std::string value);
    std::string partnerIdentity() const;
    void setPartnerIdentity(std::string value);
    std::string email() const;
    void setEmail(std::string value);
    std::string timezoneId() const;
    void setTimezoneId(std::string value);
    std::int64_t tempUnit() const;
    void setTempUnit(std::int64_t value);
    std::uint64_t source() const;
    void setSource(std::uint64_t value);
    // A present record counts even when all its fields are empty.
    std::optional<JVDomainModel> domain() const;
    void setDomain(std::optional<JVDomainModel> value);
    std::string env() const;
    void setEnv(std::string value);
    std::int32_t dataVersion() const;
    void setDataVersion(std::int32_t value);
    std::int64_t regFrom() const;
    void setRegFrom(std::int64_t value);
    std::string snsNickname() const;
    void setSnsNickname(std::string value);

    struct Fields {
        std::string sid;
        std::string ecode;
        std::string nickname;
        std::string username;
        std::string mobile;
        std::string headPic;
        std::string uid;
        std::string phoneCode;
        std::string partnerIdentity;
        std::string email;
        std::string timezoneId;
        std::int64_t tempUnit { 0 };
        std::uint64_t source { 0 };
        std::optional<JVDomainModel> domain;
        std::string env;
        std::int32_t dataVersion { 0 };
        std::int64_t regFrom { 0 };
        std::string snsNickname;
    };
    Fields fields() const;

    JarvoUser() = default;
    explicit JarvoUser(Fields fields) : m_fields(std::move(fields)) { }

private:
    template<class T> T get(T Fields::*field) const;
    template<class T> void set(T Fields::*field, T value);

    mutable std::mutex m_lock;
    Fields m_fields;
};
