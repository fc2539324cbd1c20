// The local cloud's settings calls over real HTTPS: the app offer and its
// checks, notices per account until confirmed, the log storage's signed
// address (a PUT there is stored), the pages and the store lookup.
#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudSettingsCalls.h"

namespace {

// Splits a reply into its two outcomes, so that each test line states which one it expects.
class CloudSettings : public CloudTestFixture {
protected:
    // A failed call is recorded but does not stop the test; the message shows the whole envelope,
    // error code included.
    Value ok(const CloudTestReply& reply)
    {
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        return reply.envelope["result"];
    }
    // The reverse of ok(): a call that succeeds where a refusal was expected is itself a failure.
    std::string errorOf(const CloudTestReply& reply)
    {
        EXPECT_FALSE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        return reply.envelope["errorCode"].stringValue();
    }
};

// Having no offer is a successful call with a nil result, not an error, and a set offer comes back
// unchanged.
TEST_F(CloudSettings, AnOfferOnlyWhenAKnobSetOne)
{
    Value asked = Value::dict({ { "version", "1.0.0" }, { "clientType", "ios" } });
    EXPECT_TRUE(ok(client->call("jarvo.m.app.version.upgrade", "1.0", asked)).isNil()) << "none by default";
    Value offer = Value::dict({ { "version", "1.1.0" }, { "upgradeLevel", 2 }, { "url", "https://a.test/x" } });
    CloudSettingsCalls::setUpgradeOffer(cloud, offer);
    EXPECT_EQ(ok(client->call("jarvo.m.app.version.upgrade", "1.0", asked)), offer);
    // The version is required even while an offer is set.
    EXPECT_EQ(errorOf(client->call("jarvo.m.app.version.upgrade", "1.0", Value::dict({ { "clientType", "ios" } }))), "PARAM_ERROR");
}

// A confirmation counts for the account that sent it, not for the notice as a whole.
TEST_F(CloudSettings, ANoticeWaitsForEachAccountUntilItConfirms)
{
    signIn();
    EXPECT_TRUE(ok(client->call("jarvo.m.notice.new.get", "1.0", Value::dict())).isNil());
    Value notice = Value::dict({ { "id", 7 }, { "type", 1 }, { "title", "Privacy" }, { "content", "https://a.test/n" } });
    CloudSettingsCalls::setNotice(cloud, "", notice);
    EXPECT_EQ(ok(client->call("jarvo.m.notice.new.get", "1.0", Value::dict()))["id"], Value(7));

    // The two refused confirmations come before the valid one, so the count of one further down
    // also shows that they left no record. The id must be a number: the text "7" is a bad
    // parameter, not notice 7.
    EXPECT_EQ(errorOf(client->call("jarvo.m.notice.user.confirm", "1.0", Value::dict({ { "noticeId", 8 } }))), "NOTICE_NOT_FOUND");
    EXPECT_EQ(errorOf(client->call("jarvo.m.notice.user.confirm", "1.0", Value::dict({ { "noticeId", "7" } }))), "PARAM_ERROR");
    EXPECT_EQ(ok(client->call("jarvo.m.notice.user.confirm", "1.0", Value::dict({ { "noticeId", 7 } }))), Value(true));
    EXPECT_TRUE(ok(client->call("jarvo.m.notice.new.get", "1.0", Value::dict())).isNil()) << "confirmed: no longer waiting";
    ASSERT_EQ(CloudSettingsCalls::confirmations(cloud).size(), 1u);

    // Another account still sees it.
    CloudAccount other;
    other.username = "other@kalvor.test";
    auto created = cloud.createAccount(other, "pw-654321");
    ASSERT_TRUE(created);
    auto session = cloud.openSession(created->uid, app.appKey);
    ASSERT_TRUE(session);
    // From here the client speaks for the second account, which has confirmed nothing.
    client->setSession(session->sid, session->ecode);
    EXPECT_EQ(ok(client->call("jarvo.m.notice.new.get", "1.0", Value::dict()))["id"], Value(7));
}

// The signing call only hands out an address; the file itself goes there in a separate PUT, with
// the type it was signed for.
TEST_F(CloudSettings, LogFilesGetASignedStorageAddress)
{
    // The name holds a folder and a space on purpose, so the signed address has to work for a key
    // that cannot stand in a URL as it is.
    Value sign = ok(client->call("jarvo.m.dravo.storage.upload.sign", "1.0",
        Value::dict({ { "uploadFileName", "logs/app 1.log" }, { "type", "text/plain" }, { "method", "PUT" }, { "biz", "pointlog" } })));
    // The full address is the two parts joined, and cloudkey brings the query along with the key.
    std::string url = sign["endUri"].stringValue() + sign["cloudkey"].stringValue();
    ASSERT_TRUE(url.starts_with("https://")) << url;
    EXPECT_EQ(sign["headers"]["Content-Type"], Value("text/plain"));
    auto put = client->raw("PUT", url, "line one\n", { { "Content-Type", "text/plain" } });
    EXPECT_EQ(put.status, 200);
    // Storage is looked up by the key alone, so everything from the '?' on is cut off.
    std::string key = sign["cloudkey"].stringValue().substr(0, sign["cloudkey"].stringValue().find('?'));
    auto stored = cloud.storedObject(key);
    ASSERT_TRUE(stored) << key;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "line one\n");
    // Same address as the accepted PUT, so the changed content type alone causes the 403.
    EXPECT_EQ(client->raw("PUT", url, "other", { { "Content-Type", "image/png" } }).status, 403) << "signed for its type";

    EXPECT_EQ(errorOf(client->call("jarvo.m.dravo.storage.upload.sign", "1.0",
                  Value::dict({ { "uploadFileName", "a.log" }, { "type", "text/plain" }, { "method", "GET" } }))),
        "PARAM_ERROR");
}

// Covers the plain GET addresses, which need no signed-in session, and the domain query that tells
// the app where a page lives.
TEST_F(CloudSettings, PagesAndTheStoreLookup)
{
    auto help = client->raw("GET", cloud.url("/pages/help"), "");
    EXPECT_EQ(help.status, 200);
    EXPECT_NE(help.body.find("kalvorsmart://helpAndFeedBack"), std::string::npos);
    EXPECT_EQ(client->raw("GET", cloud.url("/pages/nothing"), "").status, 404);
    // A path that climbs out of the pages gets the same answer as an unknown page.
    EXPECT_EQ(client->raw("GET", cloud.url("/pages/../storage/x"), "").status, 404);

    // The pairing help the Bluetooth flow opens: a page, named by the faq entry "mesh4".
    auto pairing = client->raw("GET", cloud.url("/pages/pairing-help"), "");
    EXPECT_EQ(pairing.status, 200);
    EXPECT_NE(pairing.body.find("Pairing help"), std::string::npos);
    signIn();
    CloudSettingsCalls::publishPages(cloud, "AY");
    Value faq = ok(client->call("jarvo.m.app.domain.query", "2.0", Value::dict({ { "bizCode", "faq" } })))["faq"];
    // Stays empty if no entry has the key, in which case the comparison below fails and prints the
    // whole list.
    std::string meshHelp;
    for (const auto& entry : faq.arrayValue())
        if (entry["key"].stringValue() == "mesh4")
            meshHelp = entry["uri"].stringValue();
    // The entry is a relative path without a leading slash; it names the page fetched above as
    // /pages/pairing-help.
    EXPECT_EQ(meshHelp, "pages/pairing-help") << faq.toJSON();

    // Asked before the app is registered: an unknown bundle id is an empty result, not an error.
    auto none = client->raw("GET", cloud.url("/store/lookup?bundleId=com.kalvor.smart"), "");
    EXPECT_EQ(none.json["resultCount"], Value(0));
    CloudSettingsCalls::setStoreApp(cloud, "com.kalvor.smart", 1620260);
    auto one = client->raw("GET", cloud.url("/store/lookup?bundleId=com.kalvor.smart"), "");
    EXPECT_EQ(one.json["resultCount"], Value(1));
    EXPECT_EQ(one.json["results"][0]["trackId"], Value(1620260));
    EXPECT_EQ(client->raw("GET", cloud.url("/store/lookup?bundleId=other"), "").json["resultCount"], Value(0));
}

TEST_F(CloudSettings, TheDemosBetaInvitationLeadsToTheCloudsJoinPage)
{
    // The demo's data is seeded first and its settings published second; both must succeed before
    // the beta call means anything.
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudDemo::publishSettings(cloud, "", "", ""));
    Value beta = ok(client->call("jarvo.m.app.test.flight", "1.0", Value::dict({ { "appId", 20260 }, { "version", "1.0.0" } })));
    EXPECT_EQ(beta["isFlight"], Value(true));
    std::string join = beta["flightUrl"].stringValue();
    ASSERT_TRUE(join.starts_with("https://")) << "the app opens only https addresses: " << join;
    // Follows the address exactly as the app receives it, so the invitation and the page it leads
    // to are checked together.
    auto page = client->raw("GET", join, "");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<h1>Join the Kalvor Smart beta</h1>"), std::string::npos) << page.body;
    // Another version has no beta.
    Value other = ok(client->call("jarvo.m.app.test.flight", "1.0", Value::dict({ { "appId", 20260 }, { "version", "0.9.0" } })));
    // Compares the whole result: no beta is a dict with false and an empty address, not nil.
    EXPECT_EQ(other, Value::dict({ { "isFlight", false }, { "flightUrl", "" } }));
}

// The page builds HTML from query values, so it must decode them once, escape them on output and
// accept only an app's own scheme as the link.
TEST_F(CloudSettings, TheShortcutPageNamesItsShortcutAndLinksOnlyIntoAnApp)
{
    struct Case {
        const char* what;
        std::string query;
        int status;
        // Texts that must all appear in the page; empty for the refused queries, where the status
        // alone is checked.
        std::vector<std::string> shows;
    };
    // %3Cb%3E decodes to <b> and must come out as &lt;b&gt;. The %22 in the link becomes &quot;,
    // since a bare quote would end the href attribute early. The script case keeps the "//" after
    // its scheme, so having that shape is not enough to be accepted.
    const Case cases[] = {
        { "the app's four values, the name encoded once",
            "devName=Voice%20control&icon=%2Fsmart%2Ficon%2Ficon.png&schemeUrl=kalvorsmart%3A%2F%2Fjv_family_speech&lang=en", 200,
            { "<p id=\"shortcut_name\">Voice control</p>", "href=\"kalvorsmart://jv_family_speech\"", "/smart/icon/icon.png" } },
        { "markup in a value stays text", "devName=%3Cb%3Ex%3C%2Fb%3E&schemeUrl=kalvorsmart%3A%2F%2Fa%22b", 200,
            { "&lt;b&gt;x&lt;/b&gt;", "kalvorsmart://a&quot;b" } },
        { "a script is no app link", "devName=x&schemeUrl=javascript%3A%2F%2Falert(1)", 400, {} },
        { "a web address is no app link", "devName=x&schemeUrl=https%3A%2F%2Fevil.test", 400, {} },
        { "no name", "schemeUrl=kalvorsmart%3A%2F%2Fa", 400, {} },
    };
    for (const auto& c : cases) {
        // The queries are already percent-encoded and are appended as they stand; encoding them
        // again would show "Voice%20control" as the name.
        auto page = client->raw("GET", cloud.url("/pages/screen?" + c.query), "");
        EXPECT_EQ(page.status, c.status) << c.what;
        for (const auto& text : c.shows)
            EXPECT_NE(page.body.find(text), std::string::npos) << c.what << ": " << page.body;
    }
}

} // namespace
