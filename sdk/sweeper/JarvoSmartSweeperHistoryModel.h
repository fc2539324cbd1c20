#pragma once
// JarvoSmartSweeperHistoryModel: one stored file of a robot's cleaning
// history, as "jarvo.m.dev.common.file.list" lists it ("id" is fileId).
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartSweeperHistoryModel {
    std::string fileId;
    std::int64_t time { 0 };
    std::string extend;
    std::string bucket;
    std::string file;

    static JarvoSmartSweeperHistoryModel fromValue(const Value& value);
    static std::vector<JarvoSmartSweeperHistoryModel> listFromValue(const Value& list);
};
