/*
 * Keeps one atomic state for the whole process, so a value set once is read through every
 * instance.
 */
#include "platform/foundation/CTCellularData.h"

#include <atomic>

namespace {
std::atomic<CTCellularDataRestrictedState> g_state { CTCellularDataRestrictedState::NotRestricted };
}

CTCellularDataRestrictedState CTCellularData::restrictedState() const { return g_state.load(); }

void CTCellularData::setSystemRestrictedState(CTCellularDataRestrictedState state) { g_state.store(state); }
