#include "platform/foundation/DamagedFile.h"

#include <cstdio>
#include <sys/stat.h>

namespace DamagedFile {

bool moveAside(const std::string& path, const std::string& why)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    std::string aside = path + kSuffix;
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return false;
    std::fprintf(stderr, "%s (%lld bytes) was %s; moved to %s\n", path.c_str(), static_cast<long long>(st.st_size),
        why.c_str(), aside.c_str());
    return true;
}

} // namespace DamagedFile
