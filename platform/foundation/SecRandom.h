#pragma once
// SecRandomCopyBytes: bytes from the system's cryptographic random source
// (the kernel's getrandom), or an error when it cannot give them all.
//
//   auto iv = SecRandomCopyBytes(16);
//   if (!iv) return fail(iv.error());
//
// Thread-safety: safe from any thread.

#include <cstddef>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

Result<Bytes> SecRandomCopyBytes(std::size_t count);
