#pragma once
// Small blocking-socket helpers of the air and the nodes: a loopback
// listener, a loopback client and whole writes.

#include <cstdint>
#include <string>

#include "platform/foundation/Bytes.h"

namespace bleair {

// A listening TCP socket on 127.0.0.1; `port` 0 picks one. -1 on failure.
int listenLoopback(std::uint16_t& port);
int connectLoopback(std::uint16_t port);
// Writes everything (the peer is local; a short stall is fine). False when
// the peer is gone.
bool writeAll(int fd, const Bytes& bytes);
void setNoDelay(int fd);

}
