#pragma once
// JVSplashModel: one splash advertisement, as the cloud's list and the
// cache file "splash.json" hold it (the same keys both ways).
//
//   auto ad = JVSplashModel::fromValue(entry);
//   bool due = ad.inForceDate <= nowMs && nowMs < ad.expireDate;

#include <string>

#include "platform/foundation/Value.h"

struct JVSplashModel {
    std::string identifier;   // "id"
    std::string targetUser;   // "uid": only this user sees it when set
    std::string resourceUrl;  // "uri": the media
    double duration { 0 };    // "duration", seconds
    std::string action;       // "jumpLink": route or URL opened on a tap
    double width { 0 };       // "width"
    double height { 0 };      // "height"
    double inForceDate { 0 }; // "startTime", ms since 1970
    double expireDate { 0 };  // "endTime", ms since 1970, exclusive
    unsigned long type { 0 }; // "contentType": 2 is marketing
    // Set on the device: the media's file in the cache.
    std::string localUrl;

    bool isMarketingSplash() const { return type == 2; }
    static JVSplashModel fromValue(const Value& value);
    Value toValue() const;
};
