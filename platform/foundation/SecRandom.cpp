/*
 * Loops because getrandom may deliver fewer bytes than asked; each pass continues after those
 * already filled, and a count of zero returns empty.
 */
#include "platform/foundation/SecRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

Result<Bytes> SecRandomCopyBytes(std::size_t count)
{
    Bytes bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
        ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
        // An interrupted call delivered nothing, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::unexpected(NSError("NSOSStatusErrorDomain", -1, std::string("getrandom: ") + std::strerror(errno)));
        filled += std::size_t(got);
    }
    return bytes;
}
