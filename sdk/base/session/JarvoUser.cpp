/*
 * Holds one account record per process and moves it between memory and encrypted user defaults. A
 * first request goes through sharedInstance(), which migrates older stored forms, decrypts the
 * JSON, builds the record and publishes it through holdRecord(). Changes travel the other way:
 * synchronize() turns the held record into JSON, seals it once and writes it out, then signals
 * other processes, where the observer drops its record and loads again. The state lock guards
 * which record is current, while each record's own lock guards its fields; where both are needed,
 * the state lock comes first.
 */
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/session/JarvoUserRestored.h"

#include <array>
#include <atomic>
#include <utility>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/helpers/NSObjectJVSDKJSON.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/interprocess/JVDarwinNotificationCenter.h"
#include "sdk/base/log/JVBaseKitLog.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"

namespace {

// loadLock is held across the whole load, and lock is taken briefly inside it by heldRecord() and
// holdRecord(). Taking them the other way round could deadlock.
struct State {
    std::mutex lock;
    std::shared_ptr<JarvoUser> current;
    // Serialises loads, so two first calls do not both migrate.
    std::mutex loadLock;
};

State& state()
{
    // Allocated once and not freed, so a thread still running during exit finds the mutexes
    // intact.
    static State& shared = *new State();
    return shared;
}

// The returned pointer shares ownership, so the caller's record stays alive even if another thread
// replaces the current one meanwhile.
std::shared_ptr<JarvoUser> heldRecord()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.current;
}

// The environment tables learn the signed-in account's endpoint record
// from here, under the state lock so that hand-overs keep their order.
void handDomainLocked(const std::shared_ptr<JarvoUser>& record)
{
    // domain() takes the record's own lock while the state lock is held. A caller that still holds
    // that record's lock would therefore deadlock on reaching this point.
    JVEnvConfig::setSignedInDomain(record ? record->domain() : std::nullopt);
}

// Swapping the pointer and handing over the domain form one locked step. If two threads replace
// the record at once, the tables end up with the domain of the record that stays current.
void holdRecord(std::shared_ptr<JarvoUser> record)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    s.current = std::move(record);
    handDomainLocked(s.current);
}

// After a change to a record's endpoint record: handed over when it is
// the current one.
void handDomainIfCurrent(const JarvoUser* record)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    // Compares identity, not content: changing a record that was already replaced, or one not yet
    // published, leaves the tables alone.
    if (s.current.get() == record)
        handDomainLocked(s.current);
}

bool isHostApp()
{
    return JVSDKUtil::jvsdk_isHostApp();
}

// Gives nullptr when no group name is configured; writers then skip the mirror and the loader
// falls back to the standard defaults.
std::shared_ptr<NSUserDefaults> appGroupDefaults()
{
    std::string group = JVEnvConfig::sharedInstance()->appGroupName();
    if (group.empty())
        return nullptr;
    return NSUserDefaults::initWithSuiteName(group);
}

// The suite older builds kept the session in: "group." + bundle identifier.
std::shared_ptr<NSUserDefaults> legacyGroupDefaults()
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle || bundle->bundleIdentifier().empty())
        return nullptr;
    return NSUserDefaults::initWithSuiteName("group." + bundle->bundleIdentifier());
}

// Byte count of a text or data value, and 0 for anything else, so the migrations treat a missing
// or oddly typed entry as nothing to move.
std::size_t lengthOf(const Value& value)
{
    if (value.isString())
        return value.asString()->size();
    if (value.isData())
        return value.dataValue().size();
    return 0;
}

// Sealing and opening both take their key from here. If the key changed, records already stored
// would no longer decrypt.
Bytes sessionKey()
{
    return JVSDKStorageKeys::keyData(JVSDKStorageKeys::sessionStorageKey());
}

// Nil stands for every failure: entry absent, not data, empty or not decryptable. A stored "{}"
// yields an empty dictionary instead, and the loader relies on that difference.
Value decodeStored(const Value& stored)
{
    if (!stored.isData() || stored.dataValue().empty())
        return Value();
    auto plain = jvsdk_aes256DecryptWithKeyData(stored.dataValue(), sessionKey());
    if (!plain)
        return Value();
    return jvsdk_objectFromJSONString(stringFromBytes(*plain));
}

// Numbers are accepted because a reply may carry an id as one: 42 becomes "42". Nil, arrays and
// dictionaries become empty text.
std::string textOf(const Value& value)
{
    if (value.isString() || value.isInteger() || value.isDouble())
        return jvsdk_toString(value).value_or("");
    return {};
}

void observeHostWrites()
{
    // The registration's owner is kept for the life of the process, so the observer is not tied to
    // any record.
    static const auto& owner = *new auto(std::make_shared<NSObject>());
    JVDarwinNotificationCenter::defaultCenter()->addObserver(
        owner, kNotificationUserSynchronize, [](const NSNotification&) { JarvoUser::resetInstance(); });
}

// In an extension the record follows the host app's writes. Checked on
// every use rather than once, as a process knows what it is only once its
// bundle is set.
void initialiseClass()
{
    static std::atomic<bool> observing { false };
    // The plain load keeps repeated calls cheap. When two threads both pass it, exchange() returns
    // false to just one of them, so the observer is added once.
    if (!observing.load() && !isHostApp() && !observing.exchange(true))
        observeHostWrites();
}

using StringField = std::string JarvoUser::Fields::*;

// Drives both fromValue() and toValue(). A new text field needs a row here, and a larger array
// size, or it is neither read nor stored.
constexpr std::array<std::pair<const char*, StringField>, 13> kStringFields { {
    { "sid", &JarvoUser::Fields::sid },
    { "ecode", &JarvoUser::Fields::ecode },
    { "nickname", &JarvoUser::Fields::nickname },
    { "username", &JarvoUser::Fields::username },
    { "mobile", &JarvoUser::Fields::mobile },
    { "headPic", &JarvoUser::Fields::headPic },
    { "uid", &JarvoUser::Fields::uid },
    { "phoneCode", &JarvoUser::Fields::phoneCode },
    { "partnerIdentity", &JarvoUser::Fields::partnerIdentity },
    { "email", &JarvoUser::Fields::email },
    { "timezoneId", &JarvoUser::Fields::timezoneId },
    { "env", &JarvoUser::Fields::env },
    { "snsNickname", &JarvoUser::Fields::snsNickname },
} };

// Set while this thread loads the record: a log observer that asks for
// the session meanwhile gets none instead of waiting on itself.
thread_local bool t_loading = false;

// The record last read from storage; never destroyed, so a worker still
// running at exit does not meet a destroyed one.
std::mutex g_restoredLock;
// Weak, so remembering the loaded record does not keep it alive once it has been replaced.
std::weak_ptr<JarvoUser>* g_restored = new std::weak_ptr<JarvoUser>();

void markRestored(const std::shared_ptr<JarvoUser>& record)
{
    std::lock_guard lock(g_restoredLock);
    *g_restored = record;
}

} // namespace

// A null outcome is not remembered, so the next call reads storage again. A non-null result does
// not mean signed in: a stored "{}" gives a record whose sid is empty.
std::shared_ptr<JarvoUser> JarvoUser::sharedInstance()
{
    initialiseClass();
    if (auto record = heldRecord())
        return record;
    if (t_loading)
        return nullptr;

    std::shared_ptr<JarvoUser> loaded;
    {
        std::lock_guard load(state().loadLock);
        t_loading = true;
        // Clears the flag on every way out, including the early return below and exceptions. Being
        // declared after the lock, it runs before loadLock is released.
        struct Done {
            ~Done() { t_loading = false; }
        } done;
        // Looked up again because another thread may have finished loading while this one waited
        // for loadLock.
        if (auto record = heldRecord())
            return record;
        // Order matters: the first step writes the V3 entry that the second consumes, so a V2
        // session reaches V4 within one load, before V4 is read below.
        upgradeV2ToV3();
        upgradeV3ToV4();
        auto defaults = isHostApp() ? NSUserDefaults::standardUserDefaults() : appGroupDefaults();
        if (!defaults)
            defaults = NSUserDefaults::standardUserDefaults();
        Value parsed = decodeStored(defaults->objectForKey(kStoreKeyV4));
        // The app's settings file damaged (moved aside, so it reads empty)
        // or its record unreadable: the app group keeps the same sealed
        // record, and the sign-in survives. A signed-out record ("{}")
        // reads as one, so this never brings back an ended session.
        if (parsed.isNil() && isHostApp() && defaults == NSUserDefaults::standardUserDefaults()) {
            if (auto group = appGroupDefaults()) {
                parsed = decodeStored(group->objectForKey(kStoreKeyV4));
                if (!parsed.isNil())
                    JV_BASE_LOG_INFO("init --- the record comes from the app group's copy");
            }
        }
        // The session id and its code are removed before the text for the log is built.
        Value logged = parsed;
        logged.remove("sid");
        logged.remove("ecode");
        JV_BASE_LOG_INFO("init --- " + (logged.isNil() ? std::string("(null)") : logged.toJSON()));
        loaded = fromValue(parsed);
        // Marked before it is published, so a thread that obtains the record from holdRecord()
        // onwards already sees it as restored.
        if (loaded)
            markRestored(loaded);
        holdRecord(loaded);
    }
    // Called once loadLock is released. In the host app it rewrites both stores, which repairs a
    // standard entry recovered from the group and writes "{}" when nothing was found.
    synchronize();
    return loaded;
}

// May trigger a load. A record alone is not enough: one read from "{}" has an empty sid and counts
// as signed out.
bool JarvoUser::isLogin()
{
    auto record = sharedInstance();
    return record && !record->sid().empty();
}

// Source and environment are set before the record is published, so no other thread sees it
// without them, and they override values in the reply. Without a dictionary, null is held and the
// host app stores "{}".
void JarvoUser::resetWithUserInfo(const Value& userInfo, std::uint64_t source)
{
    initialiseClass();
    auto record = fromValue(userInfo);
    if (record) {
        record->setSource(source);
        record->setEnv(JVEnvConfig::sharedInstance()->appEnv());
    }
    holdRecord(record);
    synchronize();
}

// The ten fields change under one lock, so fields() returns them all old or all new. Sid, ecode,
// uid and the rest of the record keep their values.
void JarvoUser::updateUserInfo(const Value& userInfo)
{
    if (auto current = sharedInstance()) {
        auto reply = fromValue(userInfo);
        Fields from = reply ? reply->fields() : Fields {};
        {
            std::lock_guard lock(current->m_lock);
            Fields& to = current->m_fields;
            to.username = from.username;
            to.mobile = from.mobile;
            to.email = from.email;
            to.nickname = from.nickname;
            to.domain = from.domain;
            to.timezoneId = from.timezoneId;
            to.tempUnit = from.tempUnit;
            to.headPic = from.headPic;
            to.snsNickname = from.snsNickname;
            to.regFrom = from.regFrom;
        }
        // Outside the block above on purpose: the hand-over locks the record again through
        // domain(), and std::mutex is not recursive.
        handDomainIfCurrent(current.get());
    }
    synchronize();
}

// The held record is dropped before synchronize(), which then writes "{}" over both stores in the
// host app. The logout notice goes last, after the session is gone.
void JarvoUser::clearUserInfo()
{
    initialiseClass();
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(kStoreKeyV4);
    holdRecord(nullptr);
    JVEnvConfig::sharedInstance()->setCountryCode({});
    synchronize();
    JVSDKNotification::jvsdk_postNotificationName(kNotificationLogout);
}

void JarvoUser::synchronize()
{
    if (!isHostApp())
        return;
    auto record = heldRecord();
    // An empty object is written rather than no entry, since it decodes as non-nil and so keeps
    // the loader from turning to the group's copy.
    Value json = record ? record->toValue() : Value(Value::Dictionary {});
    // Sealed once, so both stores receive the same bytes. If sealing fails, they keep their
    // previous contents and no notification is sent.
    auto sealed = jvsdk_aes256EncryptWithKeyData(bytesFromString(json.toJSON()), sessionKey());
    if (!sealed)
        return;
    auto standard = NSUserDefaults::standardUserDefaults();
    standard->setObject(Value(*sealed), kStoreKeyV4);
    standard->synchronize();
    if (auto group = appGroupDefaults()) {
        group->setObject(Value(*sealed), kStoreKeyV4);
        group->synchronize();
    }
    // Posted after the group write, because an extension may read the group as soon as it hears
    // this.
    JVDarwinNotificationCenter::defaultCenter()->postNotificationName(kNotificationUserSynchronize);
}

// With nothing held, isLogin() is forced to read storage again, and its answer picks the
// notification.
void JarvoUser::resetInstance()
{
    holdRecord(nullptr);
    bool loggedIn = isLogin();
    NSNotificationCenter::defaultCenter().post(loggedIn ? kNotificationLoginSuccess : kNotificationLogout);
}

// The legacy suite takes precedence. With A in the suite and B in the standard defaults, A is
// stored under V3 and both V2 entries are removed.
void JarvoUser::upgradeV2ToV3()
{
    if (!isHostApp())
        return;
    JV_BASE_LOG_INFO("upgradeV2ToV3");
    Value found;
    if (auto legacy = legacyGroupDefaults()) {
        Value value = legacy->objectForKey(kStoreKeyV2);
        if (lengthOf(value) > 0) {
            found = value;
            legacy->removeObjectForKey(kStoreKeyV2);
            legacy->synchronize();
        }
    }
    // The standard defaults' copy goes even when the suite's wins: a plain
    // session must not outlive the migration.
    auto standard = NSUserDefaults::standardUserDefaults();
    Value value = standard->objectForKey(kStoreKeyV2);
    if (lengthOf(value) > 0) {
        if (found.isNil())
            found = value;
        standard->removeObjectForKey(kStoreKeyV2);
        standard->synchronize();
    }
    if (found.isNil())
        return;
    // lengthOf() was above zero, so the value is text or data and one of the two conversions
    // applies.
    std::string text = found.isString() ? *found.asString() : stringFromBytes(found.dataValue());
    // Only the app's own defaults get the plain form, and only until the
    // next step encrypts it: the app group is readable by every extension.
    standard->setObject(Value(bytesFromString(text)), kStoreKeyV3);
    standard->synchronize();
}

// A V3 entry found in the standard defaults replaces whatever V4 held, in those defaults and in
// the app group.
void JarvoUser::upgradeV3ToV4()
{
    if (!isHostApp())
        return;
    JV_BASE_LOG_INFO("upgradeV3ToV4");
    auto standard = NSUserDefaults::standardUserDefaults();
    Value value = standard->objectForKey(kStoreKeyV3);
    if (lengthOf(value) == 0)
        return;
    standard->removeObjectForKey(kStoreKeyV3);
    standard->synchronize();
    // Plain copies that older builds left in shared suites go too.
    for (const auto& suite : { legacyGroupDefaults(), appGroupDefaults() }) {
        if (suite && lengthOf(suite->objectForKey(kStoreKeyV3)) > 0) {
            suite->removeObjectForKey(kStoreKeyV3);
            suite->synchronize();
        }
    }
    Bytes plain = value.isString() ? bytesFromString(*value.asString()) : value.dataValue();
    auto sealed = jvsdk_aes256EncryptWithKeyData(plain, sessionKey());
    if (!sealed)
        return;
    standard->setObject(Value(*sealed), kStoreKeyV4);
    standard->synchronize();
    if (auto group = appGroupDefaults()) {
        group->setObject(Value(*sealed), kStoreKeyV4);
        group->synchronize();
    }
}

// Absent keys become empty text or zero, so "{}" still produces a record.
std::shared_ptr<JarvoUser> JarvoUser::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return nullptr;
    Fields f;
    for (const auto& [key, field] : kStringFields)
        f.*field = textOf(value[key]);
    f.tempUnit = jvsdk_toInt(value["tempUnit"]);
    f.source = jvsdk_toUInt(value["source"]);
    f.domain = JVDomainModel::fromValue(value["domain"]);
    f.dataVersion = std::int32_t(jvsdk_toInt(value["dataVersion"]));
    f.regFrom = jvsdk_toInt(value["regFrom"]);
    return std::make_shared<JarvoUser>(std::move(f));
}

// Works from one snapshot, so a concurrent setter cannot mix states. With only sid "a" set, the
// result holds sid plus tempUnit, source, dataVersion and regFrom, all 0.
Value JarvoUser::toValue() const
{
    Fields f = fields();
    Value out = Value(Value::Dictionary {});
    for (const auto& [key, field] : kStringFields)
        if (!(f.*field).empty())
            out.set(key, f.*field);
    out.set("tempUnit", f.tempUnit);
    out.set("source", Value(static_cast<unsigned long long>(f.source)));
    if (f.domain)
        out.set("domain", f.domain->toValue());
    out.set("dataVersion", f.dataVersion);
    out.set("regFrom", f.regFrom);
    return out;
}

JarvoUser::Fields JarvoUser::fields() const
{
    std::lock_guard lock(m_lock);
    return m_fields;
}

// Returns a copy made under the lock, so no reference to a guarded field escapes.
template<class T> T JarvoUser::get(T Fields::*field) const
{
    std::lock_guard lock(m_lock);
    return m_fields.*field;
}

template<class T> void JarvoUser::set(T Fields::*field, T value)
{
    std::lock_guard lock(m_lock);
    m_fields.*field = std::move(value);
}

// The accessor name must equal the Fields member name. Each call locks separately; use fields()
// when several values must belong together.
#define JV_USER_ACCESSORS(Type, name, Setter)                  \
    Type JarvoUser::name() const { return get(&Fields::name); } \
    void JarvoUser::Setter(Type value) { set(&Fields::name, std::move(value)); }

JV_USER_ACCESSORS(std::string, sid, setSid)
JV_USER_ACCESSORS(std::string, ecode, setEcode)
JV_USER_ACCESSORS(std::string, nickname, setNickname)
JV_USER_ACCESSORS(std::string, username, setUsername)
JV_USER_ACCESSORS(std::string, mobile, setMobile)
JV_USER_ACCESSORS(std::string, headPic, setHeadPic)
JV_USER_ACCESSORS(std::string, uid, setUid)
JV_USER_ACCESSORS(std::string, phoneCode, setPhoneCode)
JV_USER_ACCESSORS(std::string, partnerIdentity, setPartnerIdentity)
JV_USER_ACCESSORS(std::string, email, setEmail)
JV_USER_ACCESSORS(std::string, timezoneId, setTimezoneId)
JV_USER_ACCESSORS(std::int64_t, tempUnit, setTempUnit)
JV_USER_ACCESSORS(std::uint64_t, source, setSource)
std::optional<JVDomainModel> JarvoUser::domain() const { return get(&Fields::domain); }

void JarvoUser::setDomain(std::optional<JVDomainModel> value)
{
    set(&Fields::domain, std::move(value));
    // set() has released the record's lock by now, which the hand-over needs.
    handDomainIfCurrent(this);
}

JV_USER_ACCESSORS(std::string, env, setEnv)
JV_USER_ACCESSORS(std::int32_t, dataVersion, setDataVersion)
JV_USER_ACCESSORS(std::int64_t, regFrom, setRegFrom)
JV_USER_ACCESSORS(std::string, snsNickname, setSnsNickname)

#undef JV_USER_ACCESSORS

bool JarvoUserWasRestored(const std::shared_ptr<JarvoUser>& record)
{
    if (!record)
        return false;
    std::lock_guard lock(g_restoredLock);
    // Two pointers share an owner when neither orders before the other. Editing a loaded record
    // keeps the answer true, while a record from resetWithUserInfo() has another owner and gives
    // false.
    return !g_restored->owner_before(record) && !record.owner_before(*g_restored) && !g_restored->expired();
}
