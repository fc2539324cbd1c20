#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"

namespace {

// The lines live as long as the cloud's server threads may still write one.
struct CallLines {
    std::mutex lock;
    std::vector<std::string> lines;
};

LocalCloudOptions loggingTo(const std::shared_ptr<CallLines>& said)
{
    LocalCloudOptions options;
    options.callLog = [said](std::string_view line) {
        std::lock_guard guard(said->lock);
        said->lines.emplace_back(line);
    };
    return options;
}

// Made before the fixture's cloud, which is handed the callback.
struct CallLinesHolder {
    std::shared_ptr<CallLines> said = std::make_shared<CallLines>();
};

class LocalCloudCallLog : private CallLinesHolder, public CloudTestFixture {
protected:
    LocalCloudCallLog()
        : CloudTestFixture(loggingTo(said))
    {
    }

    std::vector<std::string> lines()
    {
        std::lock_guard guard(said->lock);
        return said->lines;
    }

    // The line of the one call that asked `what`.
    std::string lineOf(const std::string& what)
    {
        std::vector<std::string> found;
        for (const auto& line : lines())
            if (line.find(" " + what + " ") != std::string::npos)
                found.push_back(line);
        EXPECT_EQ(found.size(), 1u) << what;
        return found.empty() ? "" : found.front();
    }
};

} // namespace

// A world's log tells a slow answer from a late question: each line says
// when the call came, what it asked, how it ended and how long it took.
TEST_F(LocalCloudCallLog, EachAnsweredCallIsOneLineWithItsTimes)
{
    const double before = Clock::current().wallNow();
    auto reply = client->call("jarvo.p.time.get", "1.0", Value(Value::Dictionary {}));
    ASSERT_EQ(reply.status, 200);
    auto missing = client->raw("POST", cloud.url("/nothing.json"), "a=b&");
    EXPECT_EQ(missing.status, 404);

    struct Case {
        std::string asked;
        std::string pattern;
    } cases[] = {
        { "jarvo.p.time.get 1.0", R"(^(\d+\.\d{3}) POST jarvo\.p\.time\.get 1\.0 -> 200 in \d+ ms$)" },
        { "/nothing.json", R"(^(\d+\.\d{3}) POST /nothing\.json -> 404 in \d+ ms$)" },
    };
    for (const auto& c : cases) {
        std::string line = lineOf(c.asked);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, std::regex(c.pattern))) << line;
        double came = std::stod(match[1].str());
        EXPECT_GE(came, before - 1) << line;
        EXPECT_LE(came, Clock::current().wallNow() + 1) << line;
    }
}

// The log leaves the machine with a failure's files: no session, parameter
// or answer goes in it.
TEST_F(LocalCloudCallLog, ALineHoldsNoSessionParameterOrAnswer)
{
    auto session = signIn();
    cloud.registerApi("test.echo", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        return CloudReply::ok(Value::dict({ { "said", call.params["word"] } }));
    } });
    auto reply = client->call("test.echo", "1.0", Value::dict({ { "word", "plover-7731" } }));
    ASSERT_EQ(reply.envelope["result"]["said"].stringValue(), "plover-7731") << reply.body;

    std::string line = lineOf("test.echo 1.0");
    for (const std::string& secret : { std::string("plover-7731"), session.sid, session.ecode, app.appSecret, std::string("sign"),
             std::string("postData") })
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
}
