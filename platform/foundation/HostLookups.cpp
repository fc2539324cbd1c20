/*
 * Holds one process-wide flag; relaxed order is enough because no other data is published through
 * it.
 */
#include "platform/foundation/HostLookups.h"

#include <atomic>

namespace {

std::atomic<bool> g_askSystemResolver { true };

} // namespace

void HostLookups::setAskSystemResolver(bool on) { g_askSystemResolver.store(on, std::memory_order_relaxed); }

bool HostLookups::askSystemResolver() { return g_askSystemResolver.load(std::memory_order_relaxed); }
