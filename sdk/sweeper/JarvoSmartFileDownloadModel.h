#pragma once
// The file packs (voice packs) a robot can load, and the state of the pack
// it is loading ("jarvo.m.product.voice.list" and ".rate"; "id" is fileId).
//
// Thread-safety: plain values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartFileDownloadModel {
    std::string fileId;
    std::string productId;
    std::string name;
    std::string desc;
    std::string auditionUrl;
    std::string officialUrl;
    std::string imgUrl;
    std::vector<std::string> region;

    static std::vector<JarvoSmartFileDownloadModel> listFromValue(const Value& list);
};

struct JarvoSmartFileDownloadRateModel {
    std::string fileId;
    std::string deviceId;
    std::int64_t status { 0 };
    std::int32_t rate { 0 };

    static JarvoSmartFileDownloadRateModel fromValue(const Value& value);
};
