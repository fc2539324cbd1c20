// The SIG mesh subscription run against the node's statuses, played by the
// test: one message per model, each after the last one's status; the
// first refusal, a status for another element or model, or a send that
// failed ends the run with its error and sends nothing more. A full group
// list reads as the group-full code, any other refusal as a plain one.
// And what a node's control statuses tell the app, byte by byte.

#include <gtest/gtest.h>

#include <deque>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/AccessMessageParser.h"
#include "sdk/mesh/sig/JVSIGMeshControlStatus.h"
#include "sdk/mesh/sig/JVSIGMeshModelSubscriptionManager.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;

namespace {

// Replaces the sending side with two queues: the payload goes to sent and the completion to
// pending. A run therefore stands still until the test answers, which makes its order visible.
class SigMeshSubscription : public ::testing::Test {
protected:
    using Sub = JVSIGMeshModelSubscriptionManager;

    // The send function uses members declared further down, so it must not be called before the
    // fixture is fully built.
    std::shared_ptr<Sub> subscriptions = std::make_shared<Sub>(
        [this](const Bytes&, const Bytes&, const JVSIGMeshCommondModel& message, MeshProxyConnection::StatusCompletion done) {
            sent.push_back(hexEncode(message.payload()));
            pending.push_back(std::move(done));
        });

    Sub::Run run(std::deque<Bytes> models)
    {
        return Sub::Run { hx("0100"), hx("0100"), Bytes(16, 0x11), hx("c000"), std::move(models), true };
    }
    // The node's answer to the oldest message still unanswered.
    void answer(std::uint8_t statusCode, const Bytes& element, const Bytes& model)
    {
        // A failed assertion leaves just this helper; the test that called it carries on.
        ASSERT_FALSE(pending.empty());
        auto status = std::make_shared<ModelSubscriptionStatusMessage>();
        status->statusCode = statusCode;
        status->elementAddress = element;
        status->subscriptionAddress = hx("c000");
        status->modelIdentifier = model;
        // The completion is moved out and popped before it is called, because a good status makes
        // the run send its next model at once, which pushes a new completion onto the same queue.
        auto done = std::move(pending.front());
        pending.pop_front();
        done(std::shared_ptr<StatusMessageProtocol>(status));
    }
    // ends adds up over the runs of one test, while error holds the outcome of the latest, empty
    // after a success.
    void start(std::deque<Bytes> models)
    {
        subscriptions->start(run(std::move(models)), [this](std::optional<NSError> e) {
            ++ends;
            error = std::move(e);
        });
    }

    std::vector<std::string> sent;
    std::deque<MeshProxyConnection::StatusCompletion> pending;
    int ends { 0 };
    std::optional<NSError> error;
};

} // namespace

TEST_F(SigMeshSubscription, EachModelWaitsForTheLastOnesStatusAndAnEmptyListSendsNothing)
{
    start({});
    // An empty list is finished inside start itself, without an error. The later counts include
    // this end, so the two-model run ends at 2, not 1.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(error);
    EXPECT_TRUE(sent.empty());

    start({ hx("1000"), hx("1300") });
    EXPECT_EQ(sent.size(), 1u) << "one at a time";
    answer(0, hx("0100"), hx("1000"));
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(ends, 1);
    answer(0, hx("0100"), hx("1300"));
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(error);
    EXPECT_FALSE(subscriptions->isRunning());
}

// Status 5 gives the group-full code and the other nonzero ones the refused code. A status of 0 is
// not enough for success: its element and model must match the message sent, or the run ends with
// code -1.
TEST_F(SigMeshSubscription, TheFirstRefusalOrAStrayStatusEndsTheRun)
{
    struct Case {
        const char* what;
        std::uint8_t status;
        const char* element;
        const char* model;
        long code;
        const char* message;
    } cases[] = {
        { "a full group list", 0x05, "0100", "1000", Sub::kGroupTableFull, "ModelSubsrciption Failed. Status code: 5" },
        { "an unknown model", 0x02, "0100", "1000", Sub::kRefused, "ModelSubsrciption Failed. Status code: 2" },
        { "a prohibited address", 0x01, "0100", "1000", Sub::kRefused, "ModelSubsrciption Failed. Status code: 1" },
        { "another element", 0x00, "0101", "1000", -1, "modelIdentifier or destinationAddress is not pair" },
        { "another model", 0x00, "0100", "1303", -1, "modelIdentifier or destinationAddress is not pair" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so what the last run left behind is cleared first.
        sent.clear();
        pending.clear();
        ends = 0;
        error.reset();
        // Three models are listed and one is answered, so a run that went on after the refusal
        // would show a second entry in sent.
        start({ hx("1000"), hx("1300"), hx("1303") });
        answer(c.status, hx(c.element), hx(c.model));
        EXPECT_EQ(ends, 1);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), Sub::kErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(sent.size(), 1u) << "the other models are never sent";
        EXPECT_FALSE(subscriptions->isRunning());
    }
}

TEST_F(SigMeshSubscription, AFailedSendEndsTheRunAndASecondStartIsRefusedWhileOneRuns)
{
    start({ hx("1000"), hx("1300") });
    std::optional<NSError> second;
    // Turns an end without an error into an empty NSError, so second is set either way and the
    // message check below tells a refusal from a success.
    subscriptions->start(run({ hx("1000") }), [&](std::optional<NSError> e) { second = e.value_or(NSError()); });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message(), "another group change is running");
    EXPECT_EQ(sent.size(), 1u) << "the first run's list stays";

    // Completes the send by hand with an error, since answer can deliver nothing but a status. The
    // run passes that error on unchanged.
    auto done = std::move(pending.front());
    pending.pop_front();
    done(std::unexpected(NSError(MeshProxyConnection::kErrorDomain, 1, "no answer")));
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "no answer");
    EXPECT_EQ(sent.size(), 1u);
}

// Numbers arrive in little-endian order and are handed on with the high byte first: 3412 becomes
// 1234. The length decides how a payload is read. Lightness has 2 bytes, or 5 with a target and
// remaining time, and then the target counts; 3 bytes fit neither and give None.
TEST(SigMeshControlStatusTest, EachStatusHandsOnItsValueByItsLength)
{
    using Kind = JVSIGMeshControlStatus::Kind;
    struct Case {
        const char* opcode;
        const char* payload;
        Kind kind;
        // The longer temperature status has 9 bytes, and its target sits after the present
        // temperature and two more bytes: 4c1d reads 1d4c. Under cdd0 the leading 07 is dropped;
        // one byte after it is a light mode, three are vendor data.
        const char* value;
    } cases[] = {
        { "8204", "01", Kind::OnOff, "01" },
        { "8204", "000101", Kind::OnOff, "01" }, // present off, target on
        { "8204", "", Kind::None, "" },
        { "824e", "3412", Kind::Lightness, "1234" },
        { "824e", "341278560a", Kind::Lightness, "5678" }, // present, target, remaining: the target
        { "824e", "3412ff", Kind::None, "" },
        { "824e", "34", Kind::None, "" },
        { "8266", "20030000", Kind::Temperature, "0320" },
        { "8266", "200300004c1d00000a", Kind::Temperature, "1d4c" },
        { "8266", "20", Kind::None, "" },
        { "8260", "ffff20030000", Kind::Temperature, "0320" }, // CTL lightness dropped
        { "8260", "ffff20030000204e0a", Kind::Temperature, "4e20" }, // its target temperature
        { "8260", "ffff", Kind::None, "" },
        { "cdd0", "0701", Kind::LightMode, "01" },
        { "cdd0", "07010101", Kind::Vendor, "010101" },
        { "8200", "01", Kind::None, "" },
    };
    for (const Case& c : cases) {
        auto read = JVSIGMeshControlStatus::read(hx(c.opcode), hx(c.payload));
        EXPECT_EQ(read.kind, c.kind) << c.opcode << " " << c.payload;
        EXPECT_EQ(hexEncode(read.value), c.value) << c.opcode << " " << c.payload;
    }
    // The parts arrive as lightness, hue, saturation, two bytes for each and low byte first, the
    // same order a colour is sent in. Five bytes leave the last part incomplete, so nothing is
    // read.
    auto hsl = JVSIGMeshControlStatus::read(hx("8278"), hx("112233445566"));
    ASSERT_EQ(hsl.kind, Kind::HSL);
    EXPECT_EQ(hexEncode(hsl.lightness), "2211");
    EXPECT_EQ(hexEncode(hsl.hue), "4433");
    EXPECT_EQ(hexEncode(hsl.saturation), "6655");
    EXPECT_EQ(JVSIGMeshControlStatus::read(hx("8278"), hx("1122334455")).kind, Kind::None);
}
