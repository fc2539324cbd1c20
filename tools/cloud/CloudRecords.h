#pragma once
// The records the local cloud keeps: apps, accounts, sessions, homes,
// devices, HTTP-DNS answers and pinned certificates. Plain values; the
// store (CloudStore) persists them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

struct CloudApp {
    std::string appKey;
    std::string appSecret;
    std::string bundleId;
    // The 32 bytes the app's security image carries.
    Bytes imageSecret;
};

struct CloudAccount {
    std::string uid;
    std::string username;
    std::string countryCode { "86" };
    std::string email;
    std::string mobile;
    std::string nickname;
    std::string headPic;
    std::string timezoneId { "Asia/Shanghai" };
    std::string regionCode { "AY" };
    std::string partnerIdentity;
    std::int64_t tempUnit { 1 };
    std::int64_t dataVersion { 1 };
};

struct CloudSession {
    std::string sid;
    std::string ecode;
    std::string uid;
    std::string appKey;
    double created { 0 };
    bool revoked { false };
};

struct CloudHome {
    std::int64_t homeId { 0 };
    std::string ownerUid;
    std::string name;
    std::string geoName;
    double lon { 0 };
    double lat { 0 };
};

struct CloudDevice {
    std::string devId;
    std::int64_t homeId { 0 };
    std::string name;
    std::string productId;
    std::string localKey;
    bool online { true };
    Value dps { Value::Dictionary {} };
};

struct CloudDnsRecord {
    std::string host;
    std::vector<std::string> ips;
    std::int64_t ttl { 600 };
};

struct CloudPinnedCertificate {
    std::string sha256;
    double eTime { 0 };
};

struct CloudPinEntry {
    std::string domain;
    std::vector<CloudPinnedCertificate> certs;
};
