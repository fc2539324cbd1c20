#pragma once
// One run of JVBLEActiveService: its blocks, whether it ended (every ending
// claims it once) and whether the device confirmed, and the device the run
// itself activated. Shared by the service's files only.
//
// Thread-safety: the flags are atomic, the id behind its lock.

#include <atomic>
#include <mutex>
#include <string>

#include "sdk/ble/kit/JVBLEActiveService.h"

struct JVBLEActiveService::Run {
    std::string uuid;
    std::string productKey;
    int family { 0 };
    std::int64_t homeId { 0 };
    Success success;
    Failure failure;
    std::atomic<bool> ended { false };
    std::atomic<bool> confirmed { false };
    bool recorded { true };
    std::mutex lock;
    // The device this run activated in the cloud and that no home of the
    // account held before: the only one a roll-back may remove.
    std::string ownDevId;

    bool claim() { return !ended.exchange(true); }
    void setOwnDevId(const std::string& id)
    {
        std::lock_guard guard(lock);
        ownDevId = id;
    }
    std::string own()
    {
        std::lock_guard guard(lock);
        return ownDevId;
    }
};
