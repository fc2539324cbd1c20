// The Alexa universal link's query: whatever it holds, its code is taken
// only beside the state that was issued to the signed-in account, once.
#include "tests/fuzz/targets/FuzzTargets.h"

#include <string>

#include "features/settings/valueadded/JVAlexaLinkState.h"
#include "foundation/date/NSURLJVHelpers.h"

namespace jvfuzz {

int alexaLinkCode(const std::uint8_t* data, std::size_t size)
{
    std::string query(reinterpret_cast<const char*>(data), size);
    JVAlexaLinkState states;
    std::string issued = states.issue("uid-1");
    // "STATE" in the input stands for the state the screen issued.
    for (auto at = query.find("STATE"); at != std::string::npos; at = query.find("STATE", at + issued.size()))
        query.replace(at, 5, issued);
    std::string link = "https://app.kalvor.test/triple/alexa?" + query;
    auto code = states.accept(link, "uid-1");
    if (!code)
        return 0;
    JV_FUZZ_CHECK(jv_valueForQueryKey(link, "state") == issued);
    JV_FUZZ_CHECK(!code->empty() && jv_valueForQueryKey(link, "code") == *code);
    JV_FUZZ_CHECK(!states.accept(link, "uid-1"));
    return 0;
}

} // namespace jvfuzz
