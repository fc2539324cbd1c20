// The app-flip link: its three values (the last of each, decoded), which
// links are answered at all (the brand's client id, an https redirect on
// an allowed host without user-info) and the answers, whose query
// replaces the redirect's own and whose values are encoded.

#include <gtest/gtest.h>

#include "features/settings/valueadded/JVGoogleFlipLink.h"

namespace {

using Verdict = JVGoogleFlipLink::Verdict;
// One bare host name, without scheme or port, is the whole list. It lets in the host itself and
// names that end in a dot plus it, such as the "eu." row below, but not a longer name that merely
// begins with it.
const std::vector<std::string> kHosts = { "oauth-redirect.googleusercontent.com" };
constexpr const char* kLinkRedirect = "https://oauth-redirect.googleusercontent.com/r/kalvor";

} // namespace

TEST(GoogleFlipLink, ReadsTheLastOfEachValueDecoded)
{
    // client_id comes twice, and the later "kalvor-g" must win over "a". "s%201" turns into "s 1",
    // the redirect gets its colon and slashes back, and the unknown x does no harm.
    auto link = JVGoogleFlipLink::parse("https://app.kalvor.test/flip?client_id=a&state=s%201&client_id=kalvor-g"
                                        "&redirect_uri=https%3A%2F%2Foauth-redirect.googleusercontent.com%2Fr%2Fkalvor&x=1");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->clientId, "kalvor-g");
    EXPECT_EQ(link->state, "s 1");
    EXPECT_TRUE(link->hasState);
    EXPECT_EQ(link->redirectUri, kLinkRedirect);
    // hasState tells a link that brought no state from one that did, which the text of state alone
    // could not do when it is empty.
    auto stateless = JVGoogleFlipLink::parse("https://app.kalvor.test/flip?client_id=kalvor-g");
    ASSERT_TRUE(stateless);
    EXPECT_FALSE(stateless->hasState);
    EXPECT_FALSE(JVGoogleFlipLink::parse("no link at all"));
    // A proper address without any query gives no link either, while a client_id alone was enough
    // just above.
    EXPECT_FALSE(JVGoogleFlipLink::parse("https://app.kalvor.test/flip"));
}

TEST(GoogleFlipLink, OnlyTheBrandsClientAndAnAllowedHttpsRedirectAreAnswered)
{
    struct Case {
        const char* name;
        std::string configured;
        std::string client;
        std::string redirect;
        Verdict verdict;
    };
    // In the row with both ids empty, the two are equal, so emptiness has to be judged before the
    // comparison or the link would be accepted. Ids are compared with case: "kalvor-G" is another
    // client.
    const Case cases[] = {
        { "accepted", "kalvor-g", "kalvor-g", kLinkRedirect, Verdict::Accepted },
        { "a sub-domain of an allowed host", "kalvor-g", "kalvor-g", "https://eu.oauth-redirect.googleusercontent.com/r",
            Verdict::Accepted },
        { "no client id set for the brand", "", "", kLinkRedirect, Verdict::NoClientId },
        { "no client id in the link", "kalvor-g", "", kLinkRedirect, Verdict::NoClientId },
        { "another client", "kalvor-g", "kalvor-G", kLinkRedirect, Verdict::UnknownClient },
        { "plain http", "kalvor-g", "kalvor-g", "http://oauth-redirect.googleusercontent.com/r", Verdict::BadRedirect },
        { "a foreign host", "kalvor-g", "kalvor-g", "https://evil.test/r", Verdict::BadRedirect },
        { "an allowed name inside a foreign host", "kalvor-g", "kalvor-g",
            "https://oauth-redirect.googleusercontent.com.evil.test/r", Verdict::BadRedirect },
        { "user-info", "kalvor-g", "kalvor-g", "https://oauth-redirect.googleusercontent.com@evil.test/r",
            Verdict::BadRedirect },
        { "a port is fine", "kalvor-g", "kalvor-g", "https://oauth-redirect.googleusercontent.com:443/r", Verdict::Accepted },
        { "a space", "kalvor-g", "kalvor-g", "https://oauth-redirect.googleusercontent.com/a b", Verdict::BadRedirect },
        { "no redirect", "kalvor-g", "kalvor-g", "", Verdict::BadRedirect },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The link is filled by hand instead of parsed, so check sees exactly these values.
        JVGoogleFlipLink link;
        link.clientId = c.client;
        link.redirectUri = c.redirect;
        EXPECT_EQ(JVGoogleFlipLink::check(link, c.configured, kHosts), c.verdict);
    }
}

TEST(GoogleFlipLink, AnswersReplaceTheRedirectsQueryWithEncodedValues)
{
    JVGoogleFlipLink link;
    // Both the old query and the fragment must go. Appending to the address as it stands would
    // leave old=1 in the answer, or put the new values behind the "#".
    link.redirectUri = std::string(kLinkRedirect) + "?old=1#frag";
    link.state = "a&b=c d";
    // Unencoded, the "&" and "=" inside the state would read as a further parameter b. Encoded,
    // "a&b=c d" travels as the single value a%26b%3Dc%20d, and the slash in the code becomes %2F.
    EXPECT_EQ(link.consentAnswer("code/1"), std::string(kLinkRedirect) + "?state=a%26b%3Dc%20d&code=code%2F1");
    EXPECT_EQ(link.refusalAnswer(), std::string(kLinkRedirect) + "?error=CONSENT_DENIED&error_description=Request%20cancel");
    EXPECT_EQ(link.backAnswer(), std::string(kLinkRedirect) + "?error=cancelled&error_description=AUTHENTICATION_DENIED_BY_USER");
    // An empty state is still written as "state=", so the answer keeps its shape with code in
    // second place.
    link.state.clear();
    EXPECT_EQ(link.consentAnswer("x"), std::string(kLinkRedirect) + "?state=&code=x");
}
