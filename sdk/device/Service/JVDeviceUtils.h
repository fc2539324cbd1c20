#pragma once
// JVDeviceUtils: the posts of the most common cache notifications, each
// with exactly its keys, and the key of the home cache's archives.
//
//   JVDeviceUtils::deviceDpsUpdate(devId, devId, filteredDps);
//
// Every post is queued on the main queue (JVSDKNotification), so observers
// see the cache already changed.
//
// The archives' key is random, made once per installation
// (JVInstallKey). Archives of earlier versions were sealed under a text
// built into the program; that text is now a setting (the brand may give
// its own), read only to open such an archive once before it is rewritten.
//
// Thread-safety: every call is safe from any thread.

#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class JVDeviceUtils {
public:
    static void gatewayAdded(const std::string& devId);
    static void gatewayRemoved(const std::string& devId, const std::string& homeId);
    static void gatewayInfoUpdate(const std::string& devId);
    // Nil data points post an empty dictionary.
    static void deviceDpsUpdate(const std::string& gwId, const std::string& devId, const Value& dps);
    static void groupAdded(const std::string& groupId);
    static void groupRemoved(const std::string& groupId, const std::string& homeId);
    static void groupUpdate(const std::string& groupId);
    static void groupUpdate_panelChanged(const std::string& groupId, bool panelChanged);
    static void groupDpsUpdate(const std::string& groupId, const Value& dps);

    // The AES-256 key of "home/list313" and "home/detail314"; empty when
    // the installation's key cannot be made or read.
    static Bytes getDeviceCacheLocalKey();
    // The key archives of earlier versions were sealed under; an empty text
    // restores the default.
    static Bytes legacyDeviceCacheLocalKey();
    static void setLegacyDeviceCacheLocalKey(std::string_view text);
};
