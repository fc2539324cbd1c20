// Scenes kept by a Zigbee gateway itself, against the local cloud, a test
// broker and a simulated gateway with three sub-devices, on the manual
// clock: the writer's data-point step (values confirmed by the device's
// report) and scene step (MQTT 204 answered by 205, ids from the cloud
// for a gateway without the scene), its time limits, an unchanged save,
// a changed device removed first; the editor's save of a panel-bound
// scene through the verification sheet with a failing device and Retry,
// the gateway ids landing in the cloud rule; which saves write the
// gateways (a kept rule's unchanged save, a gateway's own linkage that
// skips them); the delete that names a
// gateway still keeping the scene; a run card whose rows turn done from the
// members' own MQTT reports. Tables: time limits, failure texts and
// the sheet's height.
#include <gtest/gtest.h>

#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/action/JVSceneSelectDeviceViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"
#include "features/scene/edit/JVSceneEditEvents.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "uikit/core/alert/JVAlertView.h"
#include "features/scene/local/JVDelLocalSceneService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/scene/local/JVLocalSceneHandleSevice.h"
#include "features/scene/local/JVLocalSceneSave.h"
#include "features/scene/local/JVSceneLocalSceneDescCell.h"
#include "features/scene/local/JVVerificationTableViewCell.h"
#include "features/scene/local/JVVerificationView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/controls/JVButton.h"
#include "features/scene/run/JVActionTableViewCell.h"
#include "sdk/base/lan/JarvoSmartSocketChannel.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "sdk/device/Service/JVSocketService.h"
#include "sdk/device/Service/JVSocketServiceLanLink.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/core/JVUIKitFunctions.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One id plays several parts here: the gateway's device id in the cloud, the simulator's gwId, the
// parentId of its sub-devices and the key of the gateway scene maps. These must stay equal, or the
// app would look for the sub-devices' gateway under an id that nothing answers to.
constexpr const char* kHub = "zgw-1";

// The analytics service, as the list of events recorded.
class GatewayEditorEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(GatewayEditorEvents, NSObject)
public:
    // Static because the test registers the class by its name and never holds an instance of it.
    // The list therefore outlives a test, and whoever uses it clears it before registering the
    // service.
    static inline std::vector<std::string> ids;
    // The value that comes with an event is dropped. Only the ids are kept, in the order they were
    // recorded, so a test can check the sequence as well as the set.
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(GatewayEditorEvents);

// A gateway's answers to local scene writes, kept back until released;
// from then on it answers at once, as it does without the hold. The
// answer is made when the write comes, on the simulator's thread.
class HeldSceneAnswers {
public:
    // Every path of the returned callback gives nullopt; an answer leaves only through
    // publishProtocolMessage, either in the callback once released or in release() for those kept
    // back.
    std::function<std::optional<Value>(const Value&)> handler(DeviceSimMqttDevice& gateway)
    {
        return [this, g = &gateway](const Value& body) -> std::optional<Value> {
            // Looks a node up in the gateway's profile and gives its points, which the scene store
            // needs when it keeps a member. A node the profile does not list, such as "1c", gives
            // nullopt.
            auto points = [g](const std::string& node) -> std::optional<Value> {
                for (const auto& sub : g->profile().subDevices)
                    if (sub.nodeId == node)
                        return sub.dps;
                return std::nullopt;
            };
            // The command runs before the hold is looked at, so the gateway's scene store has
            // already changed while its answer is still waiting. Only the answer is delayed, not
            // the write itself.
            auto answer = g->localScenes().command(body, points);
            if (!answer)
                return std::nullopt;
            {
                // The flag is checked and the answer stored under one lock. Were they separate,
                // release() could empty the list in between, and an answer pushed after that would
                // stay in it with nobody left to send it. The publishing itself is done after the
                // lock is given up.
                std::lock_guard lock(m_lock);
                if (!m_released) {
                    m_answers.push_back(*answer);
                    return std::nullopt;
                }
            }
            (void)g->publishProtocolMessage(DeviceSimLocalScenes::kAnswerProtocol, *answer);
            return std::nullopt;
        };
    }
    std::size_t count() const
    {
        // The test polls this while the simulator's thread may be adding an answer, so even
        // reading the size takes the lock.
        std::lock_guard lock(m_lock);
        return m_answers.size();
    }
    void release(DeviceSimMqttDevice& gateway)
    {
        std::vector<Value> answers;
        {
            // Setting the flag and taking the list happen in one locked step, so each answer is
            // either in the swapped list or sent by the callback, not both and not neither. The
            // kept ones go out in the order their writes came. A second call finds the list empty
            // and sends nothing.
            std::lock_guard lock(m_lock);
            m_released = true;
            answers.swap(m_answers);
        }
        for (const auto& answer : answers)
            (void)gateway.publishProtocolMessage(DeviceSimLocalScenes::kAnswerProtocol, answer);
    }

private:
    // Mutable so that count(), which is const, can lock it. It guards both the list and the flag.
    mutable std::mutex m_lock;
    std::vector<Value> m_answers;
    bool m_released { false };
};

// Every test gets a cloud home with one gateway and three sub-devices, a broker of its own and a
// simulated gateway connected to it. The home cache, the edit manager and the kit's channel are
// shared by the whole process, so TearDown puts back what these tests set. The LAN side is left
// out until a test calls linkOverLan().
class SceneGatewayLocal : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, not from this one.
        // Without this check the rest would go on with a home that was not set up.
        if (HasFatalFailure())
            return;
        // The gateway is added before the sub-devices that name it as their parent. The assertions
        // at the end of SetUp check that such a record, with its parent, node id and capability,
        // reads as device type 5, which the tests rely on.
        addCloudDevice(kHub, "lamp.p", true);
        for (const char* node : { "1a", "1b", "1c" })
            addCloudDevice(std::string("zsub-") + node, "lamp.p", true,
                Value::dict({ { "parentId", kHub }, { "nodeId", node }, { "capability", 4096 } }));
        for (const char* id : { kHub, "zsub-1a", "zsub-1b", "zsub-1c" })
            sync(id);
        // The cache's waiting work is finished first and then what it left on the run loop, so
        // that the device models looked up further down are there.
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_local_scene", kHub));
        DeviceSimProfile profile;
        profile.gwId = kHub;
        profile.localKey = kKey;
        profile.pv = 2.2;
        // "1c" is paired in the cloud but the gateway has lost it.
        for (const char* node : { "1a", "1b" })
            profile.subDevices.push_back({ std::string("zsub-") + node, node, Value::dict({ { "1", false } }) });
        gateway = devicekit::simulatedDevice(broker, profile);
        ASSERT_TRUE(gateway->start());
        // Tests write to the gateway straight after SetUp, so it must be ready on the broker by
        // then. A command published before it listens would go unanswered and look like a timeout.
        ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
        auto sub = device("zsub-1a");
        ASSERT_TRUE(sub && sub->deviceModel());
        ASSERT_EQ(sub->deviceModel()->deviceType(), 5u);
        ASSERT_EQ(sub->deviceModel()->nodeId(), "1a");
        ASSERT_TRUE(sub->deviceModel()->isOnline());
    }
    void TearDown() override
    {
        // The LAN side goes first: its handlers hold a plain pointer to the MQTT gateway that is
        // reset below. TearDown runs even when SetUp stopped half way, so each step here has to
        // cope with members that were never made.
        unlinkLan();
        writer.reset();
        // The edit manager is one object for the whole process. A scene or a scene type left in it
        // would be the next test's starting point.
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JVSceneEditManager::sharedInstance()->setSceneType(0);
        gateway.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        SceneTabFixture::TearDown();
    }

    // Builds one device's part of a local scene. An empty sid, the default, stands for a scene the
    // gateway does not have yet, for which the writer gets ids from the cloud; a given one is used
    // for both ids. The writer puts its results into the entry itself, so tests keep the pointer
    // and read success and code from it afterwards.
    static std::shared_ptr<JVLocalSceneModel> entry(const std::string& node, bool on, const std::string& sid = "")
    {
        auto e = std::make_shared<JVLocalSceneModel>();
        e->devId = "zsub-" + node;
        e->gwId = kHub;
        e->nodeId = node;
        e->dps = Value::dict({ { "1", on } });
        e->sId = sid;
        e->gId = sid;
        return e;
    }

    // Runs a save and waits, moving the clock, until its one completion.
    std::optional<std::set<std::string>> save(const JVLocalSceneEntries& entries, const JVLocalSceneEntries& before,
        double moveClock = 0.05)
    {
        // The counter and the set are shared with the completion block rather than captured by
        // reference: if the wait gives up, this function returns while the writer may still call
        // the block.
        auto answers = std::make_shared<int>(0);
        auto unchanged = std::make_shared<std::set<std::string>>();
        writer->saveZigbeeLocalSceneWithLocalSceneModelList_preModelList_handleBlock(entries, before,
            [answers, unchanged](const std::set<std::string>& ids) {
                ++*answers;
                *unchanged = ids;
            });
        // Giving up returns nullopt, which tells a completion that never came from one that came
        // with no unchanged devices. Tests that sit through a whole time limit pass a larger clock
        // step, 0.5 instead of 0.05, to get there in fewer rounds.
        if (!testsupport::waitMovingClock(*clock, [&] { return *answers > 0; }, moveClock, 60.0))
            return std::nullopt;
        // The loop is left to settle before counting, so a second completion still waiting in the
        // queue would be caught.
        settle();
        EXPECT_EQ(*answers, 1) << "one completion";
        return *unchanged;
    }

    std::vector<Value> cloudRules()
    {
        std::vector<Value> rules;
        for (const auto& [id, rule] : cloud->store().documents("scene-rule"))
            rules.push_back(rule);
        return rules;
    }

    // Filters the commands the gateway has received and keeps their order, so tests may compare by
    // index. The record is not cleared between two saves of one test: a count covers everything
    // since SetUp, and a test that wants only the new ones notes the size beforehand.
    std::vector<Value> commandsOf(std::int64_t protocol) const
    {
        std::vector<Value> out;
        for (const auto& c : gateway->commands())
            if (c.protocol == protocol)
                out.push_back(c.body);
        return out;
    }

    // The gateway's LAN side, wired to its MQTT side as the simulator
    // program wires them: a scene started over the LAN (type 17) sets its
    // members, which report on MQTT. The app's LAN service links to it
    // from its broadcast; the kit's devices send through that service.
    void linkOverLan()
    {
        // The ASSERTs below return only from this helper, so each caller checks HasFatalFailure()
        // before going on. It may be called after SetUp only, because it takes the profile and the
        // scene handler from the MQTT gateway.
        lan = std::make_unique<DeviceSimGateway>(gateway->profile());
        ASSERT_TRUE(lan->start("127.0.0.1", 0));
        // The LAN side keeps no scenes of its own. It reads the started id from the request and
        // passes it to the MQTT gateway, so the proof that a LAN start worked is the members'
        // reports on MQTT.
        lan->setLocalSceneHandler([g = gateway.get()](const Value& body) {
            (void)g->runLocalScene(DeviceSimLocalScenes::startedId(body));
        });
        socketChannel = JarvoSmartSocketChannel::create();
        socketService = std::make_shared<JVSocketService>();
        socketService->setChannel(socketChannel);
        std::uint16_t udpPort = freeUdpPort();
        socketService->setUdpPorts({ udpPort });
        // The gateway was started on port 0 and so got whatever port was free. The app's channel
        // has to be told the number, which is known only after the start.
        socketChannel->setGatewayPort(lan->tcpPort());
        // The service has its ports and is logged in before the gateway broadcasts: a UDP datagram
        // that arrives while nobody listens is lost, and the wait below would then run out.
        socketService->loginAction();
        JVLanDeviceLink::install(std::make_shared<JVSocketServiceLanLink>(socketService));
        ASSERT_TRUE(lan->broadcast("127.0.0.1", udpPort));
        // Both ends are waited for. The app can count the connection as open a moment before the
        // gateway has accepted it, and a test that stops the gateway or reads its requests needs
        // both.
        ASSERT_TRUE(eventually([&] { return socketService->hasTcp(kHub) && lan->openConnectionCount() > 0; }));
        ASSERT_TRUE(JVLanDeviceLink::current()->isLinked(kHub));
    }
    // May be called more than once: a test that drops the link half way calls it, and TearDown
    // calls it again. The link is uninstalled first, so that nothing sends through a service that
    // is being logged out.
    void unlinkLan()
    {
        JVLanDeviceLink::install(nullptr);
        if (socketService)
            socketService->logoutAction();
        if (lan)
            lan->stop();
        NSRunLoop::runUntilIdle();
    }
    static std::uint16_t freeUdpPort()
    {
        // Binding with port 0, left so by the empty initialiser, makes the system pick a free
        // port; getsockname then reads which one. It comes in network byte order and is returned
        // in host order: the bytes 0x1F 0x90 give 8080.
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }
    std::vector<Value> lanRequestsOf(std::int32_t type) const
    {
        // Needs linkOverLan() to have run, since there is no LAN gateway before that. The requests
        // are copied out in the order they were received.
        std::vector<Value> out;
        for (const auto& r : lan->requests())
            if (r.type == type)
                out.push_back(r.body);
        return out;
    }
    // Reads the app's own model in the kit, not the simulator, so true means that a report has
    // travelled all the way to the app. A device the home does not know reads as off, so a wait
    // for "off" proves something only for a device that exists.
    bool subDeviceOn(const std::string& devId)
    {
        auto d = device(devId);
        return d && d->deviceModel() && d->deviceModel()->dps()["1"].boolValue();
    }
    // A rule whose two actions the gateway keeps on under the cloud's ids
    // ("1a" and "1b", LAN-linked), both members reported off first.
    std::shared_ptr<JarvoSmartSceneModel> keptByTheGateway(const std::string& name)
    {
        // The entries start without ids, and the writer fills in the ones the cloud gave. The
        // rule's extraProperty below is built from them afterwards, so the gateway's scene and the
        // cloud's rule name the same one.
        auto a = entry("1a", true), b = entry("1b", true);
        EXPECT_TRUE(save({ a, b }, {}));
        EXPECT_EQ(a->sId, "1");
        linkOverLan();
        if (HasFatalFailure())
            return nullptr;
        // The save has just switched both members on. They are reported off again and the app is
        // waited for, so that when a test later sees them on, only the run can have done it.
        for (const char* node : { "1a", "1b" })
            EXPECT_TRUE(gateway->publishSubDeviceReport(node, Value::dict({ { "1", false } })));
        EXPECT_TRUE(until([&] { return !subDeviceOn("zsub-1a") && !subDeviceOn("zsub-1b"); }));
        Value local = Value::dict({ { "gwId", kHub }, { "sid", a->sId }, { "gid", a->gId } });
        auto action = [&](const char* devId) {
            Value act = switchAction(devId, true);
            act.set("extraProperty", local);
            return act;
        };
        return created(Value::dict({ { "name", name }, { "actions", Value::array({ action("zsub-1a"), action("zsub-1b") }) } }));
    }
    std::size_t cloudRunsOf(const std::string& ruleId)
    {
        // Counts the cloud engine's log entries for one rule; the comparison adds 1 or 0 for each.
        // A result of 0 is how the tests show that a run stayed away from the cloud.
        std::size_t n = 0;
        for (const auto& [id, log] : cloud->store().documents(CloudSceneEngine::kLogKind))
            n += log["ruleId"].stringValue() == ruleId;
        return n;
    }

    // These three are null until linkOverLan() makes them, which is why unlinkLan() checks them
    // before use.
    std::unique_ptr<DeviceSimGateway> lan;
    std::shared_ptr<JarvoSmartSocketChannel> socketChannel;
    std::shared_ptr<JVSocketService> socketService;
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    // Declared after the broker it is connected to, so that it is also destroyed before it.
    // TearDown normally resets it earlier.
    std::unique_ptr<DeviceSimMqttDevice> gateway;
    std::shared_ptr<JVLocalSceneHandleSevice> writer = std::make_shared<JVLocalSceneHandleSevice>();
};

// A save from nothing, from start to end: one point write for each device, each confirmed by the
// node's report, then a single scene command for the gateway that names both nodes. Both entries
// come back with the same ids, because they are parts of one scene.
TEST_F(SceneGatewayLocal, ANewScenesDevicesTakeTheirValuesThenTheGatewayAddsThemUnderTheCloudsIds)
{
    auto a = entry("1a", true), b = entry("1b", true);
    // Measured on the manual clock. If the reports were ignored, the step would end at its full
    // limit and this difference would reach kDataPointSeconds, though both devices had taken their
    // values.
    double start = clock->monotonicNow();
    auto unchanged = save({ a, b }, {});
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(unchanged->empty());
    EXPECT_LT(clock->monotonicNow() - start, JVLocalSceneHandleSevice::kDataPointSeconds) << "the reports ended the wait early";
    EXPECT_EQ(writer->lastSceneTimeout(), 10) << "8 + 2 (2 - 1)";

    // The record shows one write per device but only one 204 for the two. Sending a scene command
    // per device would still leave both as members, so the count of 1 below is what catches it.
    auto writes = commandsOf(5);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].toJSON(), R"({"cid":"1a","ctype":3,"dps":{"1":true}})");
    auto scenes = commandsOf(204);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].toJSON(), R"({"action":0,"cids":["1a","1b"],"gid":"1","sid":"1"})") << "ids from the cloud";
    for (const auto& e : { a, b }) {
        EXPECT_TRUE(e->exeDpSuccess);
        EXPECT_TRUE(e->addSceneSuccess);
        EXPECT_EQ(e->code, 0);
        EXPECT_EQ(e->sId, "1");
        EXPECT_EQ(e->gId, "1");
    }
    EXPECT_EQ(gateway->localScenes().members("1"), (std::vector<std::string> { "1a", "1b" }));

    // The gateway starts it alone: its members take the stored values.
    ASSERT_TRUE(gateway->publishSubDeviceReport("1a", Value::dict({ { "1", false } })));
    // The return value is the number of members set, here 2. The check on "1a" after it means
    // something only because that node was reported off just before; the save had left it on.
    EXPECT_EQ(gateway->runLocalScene("1"), 2u);
    EXPECT_TRUE(gateway->subDeviceDps("1a")["1"].boolValue());
}

// Three ways an entry can end in one save: "1a" is added, "1b" takes its value but is refused by
// the gateway with code 5, and "1c" never reports. The failures do not hold the others back.
TEST_F(SceneGatewayLocal, EachNodesResultCountsAndALostDeviceIsNotAdded)
{
    gateway->localScenes().setPlay({ .failures = { { "1b", 5 } } });
    auto a = entry("1a", true), b = entry("1b", true), c = entry("1c", true);
    auto unchanged = save({ a, b, c }, {});
    ASSERT_TRUE(unchanged);
    // The limit follows the number of entries handed in, not of nodes that made it to the scene
    // step. Only two are written here, which would give 8 + 2 = 10, but the three entries give 12.
    EXPECT_EQ(writer->lastSceneTimeout(), 12) << "8 + 2 (3 - 1)";
    // "1c" never reported, so it waited the whole 8 s and was left out.
    auto scenes = commandsOf(204);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["cids"].toJSON(), R"(["1a","1b"])");
    EXPECT_TRUE(a->addSceneSuccess);
    EXPECT_EQ(a->code, 0);
    EXPECT_FALSE(b->addSceneSuccess);
    EXPECT_EQ(b->code, 5) << "rets [0, 5]";
    EXPECT_FALSE(c->exeDpSuccess);
    EXPECT_FALSE(c->addSceneSuccess);
    EXPECT_EQ(c->code, JVLocalSceneModel::kCodeDeviceTimeOut);
}

// Two saves that fail at different steps. In the first, the point step gets an answer with the
// wrong value and the scene step is never reached. In the second, the point step succeeds and the
// scene command gets no answer. The different codes tell the two apart.
TEST_F(SceneGatewayLocal, AReportOfOtherValuesConfirmsNothingAndASilentGatewayTimesOut)
{
    // The node takes the command but reports another value.
    gateway->setNodeCommandHandler([](const Value& body) {
        return DeviceSimMqttDevice::NodeReports { { body["cid"].stringValue(), Value::dict({ { "1", false } }) } };
    });
    auto a = entry("1a", true);
    auto unchanged = save({ a }, {}, 0.5);
    ASSERT_TRUE(unchanged);
    EXPECT_FALSE(a->exeDpSuccess) << "false is not the scene's true";
    EXPECT_EQ(a->code, JVLocalSceneModel::kCodeDeviceTimeOut);
    EXPECT_TRUE(commandsOf(204).empty()) << "nothing took its values, so the gateway is not told";

    // Without a handler the nodes report what they were told again, so the second save gets past
    // the point step. The silent play applies to scene commands only.
    gateway->setNodeCommandHandler(nullptr);
    gateway->localScenes().setPlay({ .silent = true });
    auto b = entry("1b", true, "9");
    // With one entry the limit of the scene step is 8 + 2 (1 - 1) = 8 s. The time is taken around
    // the whole save, and exeDpSuccess shows that the first step did not use up its own limit.
    double start = clock->monotonicNow();
    ASSERT_TRUE(save({ b }, {}, 0.5));
    EXPECT_TRUE(b->exeDpSuccess);
    EXPECT_FALSE(b->addSceneSuccess);
    EXPECT_EQ(b->code, JVLocalSceneModel::kCodeGatewayTimeOut);
    EXPECT_GE(clock->monotonicNow() - start, 8.0) << "ended by the scene step's 8 s";
    // One command in total: the first save sent no 204, so this count, which runs from SetUp, is
    // the second save's alone.
    ASSERT_EQ(commandsOf(204).size(), 1u);
    EXPECT_EQ(commandsOf(204)[0].toJSON(), R"({"action":0,"cids":["1b"],"gid":"9","sid":"9"})") << "the scene's own ids";
}

TEST_F(SceneGatewayLocal, UnchangedDevicesAreNotWrittenAndAChangedOneIsRemovedFirst)
{
    auto before = { entry("1a", true, "4"), entry("1b", true, "4") };
    // The scene is put straight into the simulator's store rather than sent over MQTT. It is
    // therefore not among the recorded commands, and the check that nothing was sent can ask for
    // an empty list.
    gateway->localScenes().command(Value::dict({ { "action", 0 }, { "sid", "4" }, { "gid", "4" },
                                       { "cids", Value::array({ "1a", "1b" }) } }),
        [](const std::string&) { return std::optional<Value>(Value::dict({ { "1", true } })); });

    // These are new entry objects with equal contents, so the writer has to compare the values.
    // Comparing pointers would find both devices changed and write them again.
    auto same = save({ entry("1a", true, "4"), entry("1b", true, "4") }, before);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, (std::set<std::string> { "zsub-1a", "zsub-1b" }));
    EXPECT_TRUE(gateway->commands().empty()) << "nothing sent";

    // Only "1b" differs from the earlier list, now off instead of on. "1a" must be reported as
    // unchanged and must not appear in any of the three commands that follow.
    auto a = entry("1a", true, "4"), b = entry("1b", false, "4");
    auto changed = save({ a, b }, before);
    ASSERT_TRUE(changed);
    EXPECT_EQ(*changed, std::set<std::string> { "zsub-1a" });
    auto commands = gateway->commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].protocol, 204);
    EXPECT_EQ(commands[0].body.toJSON(), R"({"action":1,"cids":["1b"],"gid":"4","sid":"4"})") << "removed first";
    EXPECT_EQ(commands[1].protocol, 5);
    EXPECT_EQ(commands[1].body["cid"].stringValue(), "1b");
    EXPECT_EQ(commands[2].body.toJSON(), R"({"action":0,"cids":["1b"],"gid":"4","sid":"4"})") << "then added";
    EXPECT_TRUE(b->addSceneSuccess);
    // Index 1 is "1b": "1a" was never taken out, so it still comes first, and "1b" is behind it
    // whether it kept its place or was appended again.
    EXPECT_EQ(gateway->localScenes().start("4")[1].second.toJSON(), R"({"1":false})") << "kept with its new value";
}

// The whole path through the editor: the save writes the gateway, the sheet shows progress and
// then the result, Retry writes again, and only closing the sheet lets the rule go to the cloud.
// Each wait point is held by the test, so that the state in between can be looked at.
TEST_F(SceneGatewayLocal, APanelBoundScenesSaveShowsEachDeviceRetriesAndSavesTheGatewayIds)
{
    gateway->localScenes().setPlay({ .failures = { { "1b", 4 } } });
    auto guide = JarvoSmartSceneModel::fromJSON(Value::dict({ { "name", "Reading" },
        { "actions", Value::array({ switchAction("zsub-1a", true), switchAction("zsub-1b", true) }) } }));
    // Scene type 1 together with a sub-device's id opens the editor for a scene that belongs to a
    // gateway. That is what makes the save go to the gateway although the new scene has no gateway
    // ids yet.
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorNew;
    target.sceneType = 1;
    target.zigBeeDevId = "zsub-1a";
    target.sceneModel = guide;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
    ASSERT_TRUE(page);
    // Its note says it runs in the gateway; a tap explains.
    ASSERT_EQ(page->sections().front().name, "local_note");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_local_desc")) << UITestDriver::viewDump();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(
        "The gateway keeps this scene and runs it by itself, also without the internet"));
    // The explanation has to go before the save, as it would otherwise stay on top of the sheet
    // that the following steps look at and tap.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_0"));
    settle();
    // The gateway holds its answers to the scene's writes until the test
    // has seen the progress, however fast it is.
    auto held = std::make_shared<HeldSceneAnswers>();
    gateway->setProtocolHandler(DeviceSimLocalScenes::kCommandProtocol, held->handler(*gateway));
    // Returns while the work is still going on. The one held answer counted next shows that both
    // nodes passed the point step, since the scene command is sent only after it.
    page->sceneSave();
    ASSERT_TRUE(until([&] { return held->count() == 1; })) << "the gateway was written";
    auto sheet = page->localSave()->verificationView();
    ASSERT_TRUE(sheet && sheet->isShowing());
    EXPECT_FALSE(sheet->showsResult()) << "progress first";
    EXPECT_FALSE(page->isCanSave()) << "the gate stays closed";
    // The default name is already in the shared scene model while the gateway works, and the sheet
    // uses it as its title. It must be there by then, since nothing reaches the cloud until later.
    auto named = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(named && !named->name.empty()) << "a default name, not the guide's";
    EXPECT_NE(named->name, "Reading");
    EXPECT_TRUE(UITestDriver::findViewWithText(named->name));

    held->release(*gateway);
    ASSERT_TRUE(until([&] { return sheet->showsResult(); }));
    ASSERT_EQ(sheet->lines().size(), 2u);
    EXPECT_TRUE(sheet->lines()[0].success);
    EXPECT_FALSE(sheet->lines()[1].success);
    EXPECT_EQ(sheet->lines()[1].errorText, "Not written") << "code 4";
    EXPECT_TRUE(cloudRules().empty()) << "the cloud waits for the sheet";

    // Takes the refusal of "1b" away, so that the second attempt can succeed. The answers are no
    // longer held either, because release() leaves the handler answering at once.
    gateway->localScenes().setPlay({});
    // The nodes hold their reports of the retry's writes until the test
    // sends them, so the progress is seen however fast the gateway is.
    std::size_t writesBefore = commandsOf(5).size();
    // An empty list of reports means that the node takes the command and stays quiet. The point
    // step is then waiting, and the sheet cannot jump to its result before the progress has been
    // checked.
    gateway->setNodeCommandHandler([](const Value&) { return DeviceSimMqttDevice::NodeReports {}; });
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_local_retry"));
    settle(0.05);
    EXPECT_FALSE(sheet->showsResult());
    // Two more writes are expected, not one: Retry starts over with both devices, though "1a" had
    // succeeded the first time.
    ASSERT_TRUE(until([&] { return commandsOf(5).size() >= writesBefore + 2; })) << "both devices written again";
    gateway->setNodeCommandHandler(nullptr);
    auto writes = commandsOf(5);
    // Each report repeats the points of the recorded write, because only a report with the scene's
    // own values confirms it. Leaving a device out would keep the sheet in progress until the
    // limit.
    for (std::size_t i = writesBefore; i < writes.size(); ++i)
        ASSERT_TRUE(gateway->publishSubDeviceReport(writes[i]["cid"].stringValue(), writes[i]["dps"]));
    ASSERT_TRUE(until([&] { return sheet->showsResult(); }));
    EXPECT_TRUE(sheet->lines()[0].success);
    EXPECT_TRUE(sheet->lines()[1].success);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_local_retry")) << "no failure, no Retry";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_local_close"));
    ASSERT_TRUE(until([&] { return cloudRules().size() == 1; }));
    auto rule = cloudRules()[0];
    // The rule was first built without any gateway ids. Finding them on both actions shows that
    // the writer's result was copied into the scene before it was sent to the cloud.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Value& extra = rule["actions"][i]["extraProperty"];
        EXPECT_EQ(extra["gwId"].stringValue(), kHub);
        EXPECT_EQ(extra["sid"].stringValue(), "1");
        EXPECT_EQ(extra["gid"].stringValue(), "1");
    }
    EXPECT_FALSE(sheet->isShowing());
}

// Which saves go to the gateways first, and the ids an entry takes: the
// loaded rule's gateway ids (numbers too) joined as "<gid>_<sid>", split
// back only when that gives exactly two parts.
TEST_F(SceneGatewayLocal, WhichSavesWriteTheGatewaysAndWhichIdsAnEntryTakes)
{
    // Makes a switch action, with an extraProperty only when one is given. A nil value leaves the
    // key out altogether, as on an action that no gateway keeps.
    auto action = [](const std::string& devId, const Value& extra) {
        Value a = switchAction(devId, true);
        if (!extra.isNil())
            a.set("extraProperty", extra);
        return JarvoSmartSceneActionModel::fromJSON(a);
    };
    const Value numbers = Value::dict({ { "gwId", kHub }, { "gid", 3 }, { "sid", 7 } });
    JVLocalSceneSave::GatewayScenes ids;
    // Four actions go in and two come out. "1a" and "1b" share a gateway and its ids, so the map
    // gets the one entry "3_7", the gid before the sid. "1c" names the gateway but no scene, and
    // the lamp has ids but is not a sub-device.
    auto loaded = JVLocalSceneSave::processPreLocalDevList(
        { action("zsub-1a", numbers), action("zsub-1b", numbers), action("zsub-1c", Value::dict({ { "gwId", kHub } })),
            action(kLamp, numbers) },
        ids);
    EXPECT_EQ(ids, (JVLocalSceneSave::GatewayScenes { { kHub, "3_7" } }));
    ASSERT_EQ(loaded.size(), 2u) << "a sub-device without a scene id and a Wi-Fi device give none";
    EXPECT_EQ(loaded[0]->devId, "zsub-1a");
    EXPECT_EQ(loaded[0]->nodeId, "1a");
    EXPECT_EQ(loaded[1]->gId, "3");
    EXPECT_EQ(loaded[1]->sId, "7");

    // One row is one scene to be saved. The first member names the row in a failure message; held
    // and writes are the two answers expected, and the last two are the ids that every entry must
    // take.
    struct Case {
        const char* what;
        std::vector<std::string> devices;
        std::string kept; // the loaded "<gid>_<sid>" of the gateway, "" for none
        std::uint64_t sceneType;
        bool localLinkage;
        bool held, writes;
        const char* gId;
        const char* sId;
    };
    // The rows separate two reasons for writing a gateway: the scene was opened as a gateway's
    // (type 1), or a gateway already keeps it (held). Either is enough if there are sub-devices,
    // but the gateway's own linkage overrules both. "37" splits into one part and "3_7_1" into
    // three, so neither gives ids, and neither counts as held.
    const Case cases[] = {
        { "Wi-Fi devices only", { kLamp, kPlug }, "3_7", 1, false, false, false, "", "" },
        { "a new scene's sub-devices", { "zsub-1a" }, "", 0, false, false, false, "", "" },
        { "a panel's scene", { "zsub-1a", "zsub-1b" }, "", 1, false, false, true, "", "" },
        { "kept by the gateway", { "zsub-1a" }, "3_7", 0, false, true, true, "3", "7" },
        { "the gateway's own linkage", { "zsub-1a" }, "3_7", 1, true, true, false, "3", "7" },
        { "ids without a separator", { "zsub-1a" }, "37", 0, false, false, false, "", "" },
        { "ids in three parts", { "zsub-1a" }, "3_7_1", 0, false, false, false, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartSceneModel edited;
        edited.localLinkage = c.localLinkage;
        for (const auto& devId : c.devices)
            edited.actions.push_back(action(devId, Value()));
        JVLocalSceneSave::GatewayScenes gateways;
        if (!c.kept.empty())
            gateways[kHub] = c.kept;
        // Filled in by entriesFor and then handed to writesGateways, so the two have to be called
        // in this order.
        bool held = false;
        auto entries = JVLocalSceneSave::entriesFor(edited, gateways, held);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(JVLocalSceneSave::writesGateways(edited, c.sceneType, entries, held), c.writes);
        // The devices of a row are all of one kind, so the first one decides how many entries to
        // expect: one for each sub-device, none for a Wi-Fi device.
        bool subDevices = c.devices.front().starts_with("zsub-");
        ASSERT_EQ(entries.size(), subDevices ? c.devices.size() : 0u);
        for (const auto& e : entries) {
            EXPECT_EQ(e->gwId, kHub);
            EXPECT_EQ(e->gId, c.gId);
            EXPECT_EQ(e->sId, c.sId);
            EXPECT_EQ(e->dps, Value::dict({ { "1", true } }));
        }
    }
}

// An existing rule a gateway keeps, saved with its points as they were:
// the gateway is asked, nothing is written, no result shows and the cloud
// save follows with the ids kept. Marked as the gateway's own linkage, the
// same rule goes to the cloud without asking the gateway at all.
TEST_F(SceneGatewayLocal, AKeptRulesSaveAsksTheGatewayUnlessItIsTheGatewaysOwnLinkage)
{
    // Seeds the simulator directly with gid 3 and sid 7, the ids that the rules below carry, with
    // both members on. Nothing is recorded as a command by this.
    gateway->localScenes().command(Value::dict({ { "action", 0 }, { "sid", "7" }, { "gid", "3" },
                                       { "cids", Value::array({ "1a", "1b" }) } }),
        [](const std::string&) { return std::optional<Value>(Value::dict({ { "1", true } })); });
    for (bool linkage : { false, true }) {
        SCOPED_TRACE(linkage ? "the gateway's linkage" : "kept by the gateway");
        auto kept = [](const char* devId) {
            Value a = switchAction(devId, true);
            a.set("extraProperty", Value::dict({ { "gwId", kHub }, { "gid", 3 }, { "sid", 7 } }));
            return a;
        };
        auto rule = created(Value::dict({ { "name", "Kept" }, { "matchType", 1 },
            { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", kPlug }, { "entitySubIds", "1" },
                                { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }) },
            { "actions", Value::array({ kept("zsub-1a"), kept("zsub-1b") }) } }));
        ASSERT_TRUE(rule);
        // Set on the loaded model only; the rule in the cloud is created the same way in both
        // rounds. The editor's choice therefore depends on this flag alone.
        rule->localLinkage = linkage;
        auto page = std::make_shared<JVEditSceneViewController>();
        page->setSceneModel(rule);
        nav->pushViewController(page, false);
        settle();
        EXPECT_EQ(page->localSave()->gwSceneDic(), (JVLocalSceneSave::GatewayScenes { { kHub, "3_7" } }));
        EXPECT_EQ(page->localSave()->preDevList().size(), 2u);
        // The sizes are compared before and after, because the record is kept through both rounds
        // of the loop.
        std::size_t commands = gateway->commands().size();
        std::string name = linkage ? "Kept linkage" : "Kept renamed";
        // Only the name changes. That is enough for the page to count as changed and save, while
        // the actions' points stay equal to the loaded ones, so there is nothing to write to the
        // gateway.
        JVSceneEditManager::sharedInstance()->setName(name);
        ASSERT_TRUE(page->isChanged());
        page->sceneSave();
        ASSERT_TRUE(until([&] { return (*cloud->store().document("scene-rule", rule->sceneId))["name"].stringValue() == name; }));
        settle();
        auto sheet = page->localSave()->verificationView();
        // The sheet is made only on the way through the gateways, so whether it exists tells which
        // way the save took. It exists in the first round but never gets to a result.
        EXPECT_EQ(bool(sheet), !linkage) << "the gateway was asked";
        if (sheet) {
            EXPECT_FALSE(sheet->isShowing());
            EXPECT_FALSE(sheet->showsResult()) << "nothing to report";
        }
        EXPECT_EQ(gateway->commands().size(), commands) << "nothing written";
        auto stored = *cloud->store().document("scene-rule", rule->sceneId);
        // The ids went in as numbers. idText reads a number or a text alike, so the check holds in
        // whichever form the save stored them.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(JVLocalSceneModel::idText(stored["actions"][i]["extraProperty"]["sid"]), "7") << "the ids kept";
        // The page is taken down before the next round, because the editors share one edit manager
        // and the second must start from its own rule.
        nav->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

// The gateway says nothing, so taking the scene out of it runs into its limit. The delete is still
// a success for the caller, and the gateway that may go on running the scene is named to the user
// instead.
TEST_F(SceneGatewayLocal, ADeleteTakesTheSceneOutOfTheGatewayAndNamesOneThatKeptIt)
{
    auto action = [](const char* node) {
        Value a = switchAction(std::string("zsub-") + node, true);
        a.set("extraProperty", Value::dict({ { "gwId", kHub }, { "sid", 3 }, { "gid", 3 } }));
        return a;
    };
    auto rule = created(Value::dict({ { "name", "Kept" }, { "actions", Value::array({ action("1a"), action("1b") }) } }));
    ASSERT_TRUE(rule);
    // The entries come from the actions' extraProperty and are marked for removal. The gateway is
    // then sent action 1 with both nodes in one command, as the last check shows.
    auto entries = JVDelLocalSceneService::localEntries(*rule);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->sId, "3") << "a number reads as its text";
    EXPECT_TRUE(entries[0]->isDel);

    gateway->localScenes().setPlay({ .silent = true });
    auto service = std::make_shared<JVDelLocalSceneService>();
    int done = 0, failed = 0;
    service->deleteSceneWithSceneModel_success_failure(rule, [&] { ++done; }, [&](const NSError&) { ++failed; });
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dialog_delete")) << UITestDriver::viewDump();
    // A short settle on purpose: it lets the tap take effect but leaves the sheet in its progress,
    // which a longer move of the clock could end.
    settle(0.05);
    ASSERT_TRUE(service->verificationView() && service->verificationView()->isShowing());
    // Either block ends the wait, so a failure shows up as a wrong count below rather than as a
    // wait that runs out. The settle after it would reveal a second call.
    ASSERT_TRUE(until([&] { return done + failed > 0; }));
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(cloud->store().document("scene-rule", rule->sceneId)) << "the cloud deletes whatever the gateway did";
    EXPECT_EQ(service->keptGateways(), std::vector<std::string> { kHub });
    EXPECT_TRUE(UITestDriver::findViewWithText("These gateways may still run the scene by themselves: " + std::string(kHub)));
    EXPECT_EQ(commandsOf(204)[0].toJSON(), R"({"action":1,"cids":["1a","1b"],"gid":"3","sid":"3"})");
}

// While the gateways work, the progress card's inner ring fades in and out
// every 0.6 s for as long as it is up.
TEST_F(SceneGatewayLocal, TheProgressRingPulsesWhileTheGatewaysWork)
{
    auto sheet = std::make_shared<JVVerificationView>();
    sheet->showWithTitle_subTitle("Evening", "Validating");
    auto glow = UITestDriver::findViewWithAccessibilityIdentifier("scene_local_progress_pulse");
    ASSERT_TRUE(glow) << UITestDriver::viewDump();
    auto opacity = [&] { return glow->layer()->presentationState().opacity; };
    EXPECT_NEAR(opacity(), 0.0, 0.05);
    // The sheet itself fades in over a tenth of a second, once.
    auto sheetOpacity = [&] { return sheet->layer()->presentationState().opacity; };
    EXPECT_NEAR(sheetOpacity(), 0.0, 0.05);
    clock->advance(0.05);
    EXPECT_NEAR(sheetOpacity(), 0.5, 0.1);
    clock->advance(0.05);
    EXPECT_NEAR(sheetOpacity(), 1.0, 0.05);
    struct Step {
        double after, opacity;
    };
    // Half way in, at its brightest, half way back, out, and still going a
    // minute on (0.1 s of it passed above).
    for (auto [after, expected] : { Step { 0.2, 0.5 }, { 0.3, 1.0 }, { 0.3, 0.5 }, { 0.3, 0.0 }, { 60.3, 0.5 } }) {
        // The steps add up from the start, 0.1 s of which has passed: 0.3 is half of the 0.6 s
        // fade in, 0.6 its top, 0.9 half way back and 1.2 a full round. The last step reaches 61.5
        // s, which is 51 rounds of 1.2 s and 0.3 s more, so 0.5 again. An animation that ran only
        // once would be at rest by then.
        clock->advance(after);
        EXPECT_NEAR(opacity(), expected, 0.1) << after;
    }
    // Shown again on the same sheet, as a retry does. The opacity is read without moving the
    // clock, so a fade started anew would show as 0.
    sheet->showWithTitle_subTitle("Evening", "Validating again");
    EXPECT_NEAR(sheetOpacity(), 1.0, 0.05) << "a retry's progress does not fade again";
    sheet->closeView();
}

// Each result line carries its outcome's picture: a tick for a device
// written, a cross for one that refused.
TEST_F(SceneGatewayLocal, EachResultLineShowsTheMarkOfItsOutcome)
{
    // This entry has a ready text and no device. The refused one below has a device id the home
    // does not know and its command as a pair of names, so the two lines take different ways to
    // their titles.
    auto done = std::make_shared<JVLocalSceneModel>();
    done->actionDisplay = "Lamp on";
    auto refused = std::make_shared<JVLocalSceneModel>();
    refused->devId = "sub-the-home-lost";
    refused->code = 4;
    refused->dps = Value::dict({ { "1", true } });
    refused->actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) } });
    auto sheet = std::make_shared<JVVerificationView>();
    sheet->showWithSuccessList_failureList({ done }, { refused });
    settle();
    struct Case {
        const char* identifier;
        const char* picture;
    };
    for (const auto& c : { Case { "scene_local_ver_success", JVVerificationTableViewCell::kSuccessIcon },
             Case { "scene_local_ver_fail", JVVerificationTableViewCell::kFailIcon } }) {
        SCOPED_TRACE(c.identifier);
        auto mark = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier(c.identifier));
        ASSERT_TRUE(mark) << "a picture, not a coloured dot";
        ASSERT_TRUE(mark->image()) << "drawn into the bundle";
        // This compares the pointers, not the pixels: the cell has to show the very object that
        // imageNamed gives for that name.
        EXPECT_EQ(mark->image(), UIImage::imageNamed(c.picture));
        EXPECT_EQ(mark->frame(), CGRect::make(15, 13, 14, 14));
    }
    // The scene's own text on a line of no device, with no outcome beside
    // it; a device's command with its outcome in words, and no id where the
    // home no longer knows the device.
    struct Line {
        std::string title, outcome;
        bool success;
    } lines[] = { { "Lamp on", "", true }, { "  Switch : On", jv_localized("scene_device_write_error"), false } };
    ASSERT_TRUE(sheet->tableView());
    ASSERT_EQ(sheet->tableView()->numberOfRowsInSection(0), long(std::size(lines)));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(i);
        auto cell = std::dynamic_pointer_cast<JVVerificationTableViewCell>(
            sheet->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(i), 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().size.height, 50);
        EXPECT_EQ(cell->success(), lines[i].success);
        EXPECT_EQ(cell->titleLable()->text(), lines[i].title);
        EXPECT_EQ(cell->titleLable1()->text(), lines[i].outcome);
        // The outcome's place follows the width of the screen: on one 375 points wide its x is 37
        // + 375 - 205 + 10 = 217.
        EXPECT_EQ(cell->titleLable1()->frame(), CGRect::make(37 + JV_ScreenWidth() - 205 + 10, 10, 100, 20));
    }
    // The band says whether anything was added; Retry only after a failure.
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_added")));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("scene_unestablished")));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_local_retry"));
    // The same sheet is given new lists and must drop what it showed before. Over the three calls,
    // the "added" band goes with a success list that is not empty and Retry with a failure list
    // that is not empty; the first call has both at once.
    sheet->showWithSuccessList_failureList({}, { refused });
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_unestablished"))) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("scene_added")));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_local_retry"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_local_close"));
    sheet->showWithSuccessList_failureList({ done }, {});
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_added")));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_local_retry")) << "nothing failed";
    sheet->closeView();
}

// The editor's local note: its text by the scene's kind, the info mark
// beside it, and a tap on either explaining it.
TEST_F(SceneGatewayLocal, TheLocalNoteNamesItsKindAndItsTextAndMarkBothExplain)
{
    struct Case {
        bool localScene;
        const char* text;
        const char* info;
        const char* tapped;
    };
    constexpr const char* kScene = "The gateway keeps this scene and runs it by itself, also without the internet";
    constexpr const char* kAutomation = "The gateway keeps this automation and runs it by itself, also without the internet";
    // The label is the same for a scene and an automation, and only the explanation differs. For a
    // scene both the text and the mark are tapped, for an automation the mark.
    for (const auto& c : { Case { true, "Runs in the gateway", kScene, "scene_local_desc_text" },
             Case { false, "Runs in the gateway", kAutomation, "scene_local_desc_icon" },
             Case { true, "Runs in the gateway", kScene, "scene_local_desc_icon" } }) {
        SCOPED_TRACE(c.tapped);
        auto host = std::make_shared<UIViewController>();
        // The note is put on a plain page of its own, without the editor, so its tap handling is
        // tested with nothing else around it.
        auto note = std::make_shared<JVSceneLocalSceneDescCell>();
        note->setFrame(CGRect::make(0, 100, 375, 20));
        note->setIsLocalScene(c.localScene);
        host->view()->addSubview(note);
        nav->pushViewController(host, false);
        settle();
        EXPECT_EQ(note->localSceneButton()->titleForState(UIControlStateNormal).value_or(""), c.text);
        ASSERT_TRUE(note->descButtonImage()->imageForState(UIControlStateNormal));
        EXPECT_EQ(note->descButtonImage()->imageForState(UIControlStateNormal), UIImage::imageNamed(JVSceneLocalSceneDescCell::kIndicator));
        EXPECT_GE(note->descButtonImage()->frame().origin.x, note->localSceneButton()->frame().maxX()) << "the mark follows the text";
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.tapped));
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText(c.info));
        // The explanation is closed before the page is popped; a leftover one would let the next
        // round find a text that its own tap did not bring up.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_0"));
        settle();
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// The question is a bottom sheet whose confirm carries its own id; its
// cancel ends the delete with neither block and the scene kept.
TEST_F(SceneGatewayLocal, TheDeleteQuestionIsABottomSheetAndCancelKeepsTheScene)
{
    // The action has no extraProperty, so no gateway keeps this scene. The question has to come
    // all the same.
    auto rule = created(Value::dict({ { "name", "Stays" }, { "actions", Value::array({ switchAction("zsub-1a", true) }) } }));
    ASSERT_TRUE(rule);
    auto service = std::make_shared<JVDelLocalSceneService>();
    // Both blocks raise the same counter, because after a cancel neither may be called. One check
    // of 0 then covers success and failure.
    int answers = 0;
    service->deleteSceneWithSceneModel_success_failure(rule, [&] { ++answers; }, [&](const NSError&) { ++answers; });
    settle();
    auto confirm = UITestDriver::findViewWithAccessibilityIdentifier("dialog_delete");
    ASSERT_TRUE(confirm) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_alert_confirm")));
    // Converting to no view gives the frame in the window, as in UIKit. The button's own frame is
    // relative to the sheet and would not say where on the screen it is. Half of a 667 point
    // screen is 333.5.
    auto frame = confirm->convertRect_toView(confirm->bounds(), nullptr);
    EXPECT_GT(frame.origin.y, 667.0 / 2) << "at the bottom of the screen, not centred";
    EXPECT_TRUE(UITestDriver::findViewWithText("Delete 'Stays'?"));
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("cancel"))) << UITestDriver::viewDump();
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("dialog_delete"));
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(cloud->store().document("scene-rule", rule->sceneId));
}

// A caller may leave out either block: the delete still runs to its end
// and nothing calls a block that is not there.
TEST_F(SceneGatewayLocal, ADeleteWithoutBlocksStillDeletes)
{
    auto rule = created(Value::dict({ { "name", "No blocks" }, { "actions", Value::array({ switchAction("zsub-1a", true) }) } }));
    ASSERT_TRUE(rule);
    auto service = std::make_shared<JVDelLocalSceneService>();
    service->deleteSceneWithSceneModel_success_failure(rule, nullptr, nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dialog_delete")) << UITestDriver::viewDump();
    // With no blocks to call, the rule's disappearance from the cloud is the only sign that the
    // delete has finished.
    ASSERT_TRUE(until([&] { return !cloud->store().document("scene-rule", rule->sceneId); }));
    settle();

    // No scene: no question, no block, and a later confirm does nothing.
    auto empty = std::make_shared<JVDelLocalSceneService>();
    empty->deleteSceneWithSceneModel_success_failure(nullptr, nullptr, nullptr);
    // Called directly, because there is no question on the screen whose button could be tapped.
    empty->deleteSmartScene();
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("dialog_delete"));
}

} // namespace

TEST(SceneGatewayLocalTables, TimeLimitsFailureTextsAndSheetHeights)
{
    // The limit is 8 s for the first entry and 2 s for each further one: 8 + 2 (10 - 1) = 26.
    for (auto [entries, seconds] : { std::pair { 1, 8.0 }, { 2, 10.0 }, { 3, 12.0 }, { 10, 26.0 } })
        EXPECT_EQ(JVLocalSceneHandleSevice::sceneSeconds(std::size_t(entries)), seconds) << entries;
    // The last two rows are codes without a text of their own, 0 being what a successful entry
    // carries. They give an empty key rather than a default message.
    const std::pair<std::int64_t, const char*> codes[] = { { 1, "scene_device_over_number" }, { 2, "scene_device_time_out" },
        { 3, "scene_device_over_area" }, { 4, "scene_device_write_error" }, { 5, "scene_device_other_error" },
        { 6, "scene_device_gw_time_out" }, { 7, "" }, { 0, "" } };
    for (const auto& [code, key] : codes)
        EXPECT_EQ(JVVerificationView::errorKeyForCode(code), key) << code;
    struct Height {
        std::size_t lines;
        double screen, height;
    };
    // A card has 114 points besides its lines and 50 for each line, with room for at least two: 3
    // lines give 114 + 150 = 264 and 5 give 364. Ten would need 614, which does not fit: on a 568
    // point screen the card stops at 414. On the very low screens only the 114 are left.
    for (const auto& c : { Height { 0, 667, 214 }, Height { 2, 667, 214 }, Height { 3, 667, 264 }, Height { 10, 568, 414 },
             Height { 5, 568, 364 }, Height { 3, 200, 114 }, Height { 10, 229, 114 } })
        EXPECT_EQ(JVVerificationView::cardHeight(c.lines, c.screen), c.height) << c.lines << " on " << c.screen;
}

TEST(SceneGatewayLocalTables, LoadedGatewayIdsAndWhereTheyAreWrittenBack)
{
    // Without a home cache no action is a Zigbee sub-device's: nothing is
    // loaded, nothing written, and the plain save follows.
    JVLocalSceneSave::GatewayScenes ids;
    // The action carries a gateway and a scene id, so the only thing lacking is a home in which
    // its device could be recognised as a sub-device. The ids alone must not be enough.
    auto action = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", "x" },
        { "executorProperty", Value::dict({ { "1", true } }) }, { "extraProperty", Value::dict({ { "gwId", "g" }, { "sid", "2" } }) } }));
    EXPECT_TRUE(JVLocalSceneSave::processPreLocalDevList({ action }, ids).empty());
    EXPECT_TRUE(ids.empty());

    JarvoSmartSceneModel scene;
    auto plain = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "entityId", "a" } }));
    auto kept = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "entityId", "b" }, { "extraProperty", Value::dict({ { "k", 1 } }) } }));
    auto failedOne = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "entityId", "c" } }));
    // The scene holds pointers to the same three actions, so what the rewrite puts into it can be
    // read from the local names below.
    scene.actions = { plain, kept, failedOne };
    auto ok = [](const char* devId) {
        auto e = std::make_shared<JVLocalSceneModel>();
        e->devId = devId;
        e->gwId = "g";
        e->sId = "5";
        e->gId = "6";
        e->addSceneSuccess = true;
        return e;
    };
    auto refused = ok("c");
    refused->addSceneSuccess = false;
    // The three entries match the actions "a", "b" and "c". Two succeeded and must leave their ids
    // on the action, adding to what is there and not replacing it; the third was refused, so its
    // action must not claim that the gateway keeps it.
    JVLocalSceneSave::rewriteSceneActionsWithSaveLocalSceneResult(scene, { ok("a"), ok("b"), refused });
    EXPECT_EQ(plain->extraProperty.toJSON(), R"({"gid":"6","gwId":"g","sid":"5"})") << "exactly the three";
    EXPECT_EQ(kept->extraProperty.toJSON(), R"({"gid":"6","gwId":"g","k":1,"sid":"5"})") << "beside its own";
    EXPECT_TRUE(failedOne->extraProperty.isNil() || failedOne->extraProperty.isEmpty()) << "a failed entry writes nothing";
}

// One scene is run twice, with the LAN link and without it. Each run is checked by the road it
// took and by the cloud's run log, so a start that reached both the gateway and the cloud would be
// noticed.
TEST_F(SceneGatewayLocal, AKeptSceneRunsOverTheLanOnTheGatewayAloneAndTheCloudStandsInWhenTheLinkIsGone)
{
    auto rule = keptByTheGateway("Kept by the gateway");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rule);
    auto scene = JarvoSmartScene::sceneWithSceneModel(rule);

    Answer run = wait([&](auto done, auto failed) { scene->executeSceneWithSuccess(done, failed); });
    EXPECT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::GatewayLan);
    // Success at the caller does not mean that the gateway's thread has already read the request,
    // so the test waits for it instead of looking once.
    ASSERT_TRUE(eventually([&] { return !lanRequestsOf(17).empty(); }));
    EXPECT_EQ(lanRequestsOf(17)[0].toJSON(), R"({"gid":"1","sid":"1"})");
    // The gateway set its members alone; their MQTT reports reach the kit.
    ASSERT_TRUE(until([&] { return subDeviceOn("zsub-1a") && subDeviceOn("zsub-1b"); }));
    EXPECT_EQ(cloudRunsOf(rule->sceneId), 0u) << "the cloud was not asked";

    // Without the link the gateway is not tried and the cloud runs it.
    for (const char* node : { "1a", "1b" })
        ASSERT_TRUE(gateway->publishSubDeviceReport(node, Value::dict({ { "1", false } })));
    ASSERT_TRUE(until([&] { return !subDeviceOn("zsub-1a"); }));
    // The gateway itself goes away here and the app's link service stays installed. The app has to
    // notice the closed connection on its own, which is different from unlinkLan(), where the link
    // is removed from the app's side.
    lan->stop();
    ASSERT_TRUE(eventually([&] { return !socketService->hasTcp(kHub); }));
    Answer fallback = wait([&](auto done, auto failed) { scene->executeSceneWithSuccess(done, failed); });
    EXPECT_EQ(fallback.successes, 1) << (fallback.error ? fallback.error->message() : "");
    EXPECT_EQ(scene->lastRoad(), JVSceneRunPlan::Road::Cloud) << "an unlinked gateway is not tried";
    // The log must hold exactly one run. The first left none, so this one belongs to the fallback.
    ASSERT_TRUE(until([&] { return cloudRunsOf(rule->sceneId) == 1; }));
}

TEST_F(SceneGatewayLocal, TheRunCardsRowsTurnDoneFromTheMembersOwnReports)
{
    auto rule = keptByTheGateway("Both on");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rule);

    // The runner only hands over the sheet; without a presenter that shows it there would be no
    // card for current() to return.
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    Answer run = wait([&](auto done, auto failed) { JVSceneRunner::shared()->run(rule, done, failed); });
    ASSERT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    auto card = JVSceneActionView::current();
    ASSERT_TRUE(card);
    auto sheet = JVSceneRunner::shared()->latestSheet();
    ASSERT_EQ(sheet->rows().size(), 2u);
    // Nobody but the gateway says the members are on: its MQTT reports.
    ASSERT_TRUE(until([&] {
        return sheet->rows()[0].status == JVSceneRunRow::Done && sheet->rows()[1].status == JVSceneRunRow::Done;
    }));
    EXPECT_EQ(cloudRunsOf(rule->sceneId), 0u) << "the gateway ran it alone";
    settle();
    for (std::size_t row = 0; row < 2; ++row) {
        auto cell = card->cellAt(row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->statusImageName(), "success") << row;
    }
}

// Neither action names a scene kept in the gateway, so there is nothing to start by id, and each
// action is sent as a command of its own. The rule mixes the gateway's own switch with that of a
// node behind it, since the two commands look different on the link.
TEST_F(SceneGatewayLocal, ASceneOfNearDevicesRunsActionByActionOnTheLanAndTheCloudRunsItOnceTheLinkIsGone)
{
    linkOverLan();
    if (HasFatalFailure())
        return;
    // A node's command goes to the gateway's radio side, whose report comes over MQTT.
    lan->setNodeCommandHandler([g = gateway.get()](const Value& command) {
        (void)g->publishSubDeviceReport(command["cid"].stringValue(), command["dps"]);
        // The LAN side returns no report for the node. The report goes out once, over MQTT, so the
        // row can turn done only by that way.
        return DeviceSimGateway::NodeReports {};
    });
    ASSERT_TRUE(gateway->publishSubDeviceReport("1a", Value::dict({ { "1", false } })));
    ASSERT_TRUE(until([&] { return !subDeviceOn("zsub-1a"); }));
    auto rule = created(Value::dict({ { "name", "Near" },
        { "actions", Value::array({ switchAction(kHub, true), switchAction("zsub-1a", true) }) } }));
    ASSERT_TRUE(rule);

    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    Answer run = wait([&](auto done, auto failed) { JVSceneRunner::shared()->run(rule, done, failed); });
    ASSERT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Local);
    auto sheet = JVSceneRunner::shared()->latestSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rows().size(), 2u);
    // The gateway's own report on the LAN, the node's over MQTT.
    ASSERT_TRUE(until([&] {
        return sheet->rows()[0].status == JVSceneRunRow::Done && sheet->rows()[1].status == JVSceneRunRow::Done;
    }));
    EXPECT_TRUE(subDeviceOn("zsub-1a"));
    EXPECT_EQ(cloudRunsOf(rule->sceneId), 0u) << "the cloud was not asked";
    // The commands may come as either of two request types, with the body bare or inside "data",
    // so both are looked through. One without a cid that switches point 1 on is for the gateway
    // itself; one with the cid "1a" is for the node.
    bool gatewayCommand = false, nodeCommand = false;
    for (std::int32_t type : { 7, 13 })
        for (const auto& body : lanRequestsOf(type)) {
            const Value& command = body["data"].isDictionary() ? body["data"] : body;
            gatewayCommand = gatewayCommand || (!command.contains("cid") && command["dps"]["1"].boolValue());
            nodeCommand = nodeCommand || (command["cid"].stringValue() == "1a" && command["dps"]["1"].boolValue());
        }
    EXPECT_TRUE(gatewayCommand);
    EXPECT_TRUE(nodeCommand);

    // Without the link the same scene is the cloud's to run.
    unlinkLan();
    // The same rule and the same runner as before; only the link has gone. The road must change
    // without the rule being loaded or built again.
    Answer cloudRun = wait([&](auto done, auto failed) { JVSceneRunner::shared()->run(rule, done, failed); });
    ASSERT_EQ(cloudRun.successes, 1) << (cloudRun.error ? cloudRun.error->message() : "");
    EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Kit);
    ASSERT_TRUE(until([&] { return cloudRunsOf(rule->sceneId) == 1; }));
}

TEST_F(SceneGatewayLocal, AGatewayKeptScenesAddButtonOffersOnlyThatGatewaysDevices)
{
    auto guide = JarvoSmartSceneModel::fromJSON(Value::dict({ { "name", "Reading" },
        { "actions", Value::array({ switchAction("zsub-1a", true) }) } }));
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorNew;
    target.sceneType = 1;
    target.zigBeeDevId = "zsub-1a";
    target.sceneModel = guide;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
    ASSERT_TRUE(page);
    // The list is static and may hold events of an earlier use. The recorder is also registered
    // only after the page has opened, so that opening it adds nothing.
    GatewayEditorEvents::ids.clear();
    JVModule::registService(GatewayEditorEvents::kClassName, "JarvoSmartAPMEventProtocol");
    // A gateway's scene counts its rename as a scene's.
    page->editName();
    settle();
    // Editing the name puts up a dialog. It is cleared away before the add button is used, so that
    // the page is free to bring up the picker.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    page->addAction();
    settle();
    // Done before the checks, because an ASSERT that fails below returns at once and would
    // otherwise leave the recorder registered for the tests that follow.
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
    EXPECT_EQ(GatewayEditorEvents::ids,
        (std::vector<std::string> { JVSceneEditEvents::kRenameScene, JVSceneEditEvents::kAddGatewayDevice }));
    EXPECT_FALSE(JVSceneAddItemTypeListAlert::sharedInstance()->isShowing()) << "no kinds: the devices at once";
    auto picker = std::dynamic_pointer_cast<JVSceneSelectDeviceViewController>(JV_TopViewController());
    ASSERT_TRUE(picker) << UITestDriver::viewDump();
    // The list has to be filled before the lamp's absence means anything; an empty picker would
    // pass the next check for the wrong reason.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("zsub-1b") != nullptr; })) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText(kLamp)) << "the gateway's sub-devices only";
}

// An offline sub-device's action is neither edited nor deleted: both say it
// is offline. An online one's opens its function list, and so does an
// infrared action that carries no panel of its own.
// A gateway's scene that may use any device: the add button opens the
// device picker at once, on every action device of the home.
TEST_F(SceneGatewayLocal, AGatewaysSceneThatMayUseAnyDeviceOffersThemAll)
{
    auto guide = JarvoSmartSceneModel::fromJSON(Value::dict({ { "name", "Reading" },
        { "actions", Value::array({ switchAction("zsub-1a", true) }) } }));
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorNew;
    target.sceneType = 1;
    target.zigBeeDevId = "zsub-1a";
    // The one setting that differs from the scene limited to its gateway's devices. It changes
    // what the picker lists, not the way there: the question about the kind of action is still
    // left out.
    target.allowAllDevices = true;
    target.sceneModel = guide;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
    ASSERT_TRUE(page);
    page->addAction();
    settle();
    EXPECT_FALSE(JVSceneAddItemTypeListAlert::sharedInstance()->isShowing()) << "no kinds: the devices at once";
    auto picker = std::dynamic_pointer_cast<JVSceneSelectDeviceViewController>(JV_TopViewController());
    ASSERT_TRUE(picker) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("zsub-1b") != nullptr; })) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText(kLamp)) << "a device outside the gateway too";
}

TEST_F(SceneGatewayLocal, AnOfflineSubDevicesActionRefusesItsTapAndItsDelete)
{
    // A fourth sub-device, offline in the cloud. The simulated gateway does not know it, which
    // does not matter here as nothing is sent.
    addCloudDevice("zsub-1d", "lamp.p", false, Value::dict({ { "parentId", kHub }, { "nodeId", "1d" }, { "capability", 4096 } }));
    sync("zsub-1d");
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    auto off = device("zsub-1d");
    ASSERT_TRUE(off && off->deviceModel());
    ASSERT_EQ(off->deviceModel()->deviceType(), 5u);
    ASSERT_FALSE(off->deviceModel()->isOnline());
    // An ordinary switch action with only its executor changed, on an online device. It has no
    // extraProperty and so names no panel, which leads it to the function list.
    Value infrared = switchAction("zsub-1b", true);
    infrared.set("actionExecutor", "irIssue");
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-offline" }, { "name", "Offline" },
        { "actions", Value::array({ switchAction("zsub-1d", true), switchAction("zsub-1a", true), infrared }) } }));
    ASSERT_TRUE(rule);
    auto page = std::make_shared<JVEditSceneViewController>();
    page->setSceneModel(rule);
    nav->pushViewController(page, false);
    settle();
    // Counts the actions in the shared edit manager's scene, which is the one the page works on,
    // and looks it up anew each time.
    auto actions = [] { return JVSceneEditManager::sharedInstance()->currentSceneModel()->actions.size(); };
    ASSERT_EQ(actions(), 3u);
    const std::string offline = jv_localized("scene_zigbee_offline");
    for (const char* id : { "scene_action_0", "scene_action_0_delete" }) {
        SCOPED_TRACE(id);
        // The delete is a button of the row's swipe.
        if (std::string_view(id).ends_with("_delete")) {
            ASSERT_TRUE(swipeRowLeft("scene_action_0"));
        }
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(id)) << UITestDriver::viewDump();
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText(offline)) << UITestDriver::viewDump();
        EXPECT_EQ(JV_TopViewController(), page) << "no picker";
        EXPECT_EQ(actions(), 3u) << "nothing deleted";
        EXPECT_FALSE(page->isChanged());
        // The message is taken away after each round; otherwise the second round would find the
        // first one's text and pass without the delete having said anything.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    for (const char* id : { "scene_action_1", "scene_action_2" }) {
        SCOPED_TRACE(id);
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier(id);
        ASSERT_TRUE(tapped) << tapped.error().localizedDescription();
        settle();
        EXPECT_FALSE(UITestDriver::findViewWithText(offline));
        auto list = std::dynamic_pointer_cast<JVSelectFeatureViewController>(JV_TopViewController());
        ASSERT_TRUE(list) << UITestDriver::viewDump();
        // It opens on the action's point: the user cancels, then goes back.
        if (UITestDriver::findViewWithAccessibilityIdentifier("choose_devicedp_cancel")) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("choose_devicedp_cancel"));
            settle();
        }
        // Goes back only if the list is still on top, so a cancel that has already closed it does
        // not make the test pop the editor's page as well.
        if (JV_TopViewController() == list)
            nav->popViewControllerAnimated(false);
        settle();
    }
    // The online one's delete goes through.
    ASSERT_TRUE(swipeRowLeft("scene_action_1"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_action_1_delete"));
    settle();
    EXPECT_EQ(actions(), 2u);
    EXPECT_TRUE(page->isChanged());
}

TEST_F(SceneGatewayLocal, AGatewayGroupsActionGoesToEachMemberThenTheGroupOverTheLanAndAnInfraredCodeAsType7)
{
    linkOverLan();
    if (HasFatalFailure())
        return;
    lan->setNodeCommandHandler([g = gateway.get()](const Value& command) {
        (void)g->publishSubDeviceReport(command["cid"].stringValue(), command["dps"]);
        return DeviceSimGateway::NodeReports {};
    });
    for (const char* node : { "1a", "1b" })
        ASSERT_TRUE(gateway->publishSubDeviceReport(node, Value::dict({ { "1", false } })));
    ASSERT_TRUE(until([&] { return !subDeviceOn("zsub-1a") && !subDeviceOn("zsub-1b"); }));
    // The gateway's own group of its two sub-devices, in the cloud and the kit.
    Value record = Value::dict({ { "homeId", homeId }, { "name", "Hall lights" }, { "type", 2 }, { "meshId", kHub },
        { "productId", "lamp.p" }, { "devIds", Value::array({ "zsub-1a", "zsub-1b" }) } });
    auto made = CloudHomeStore(cloud->store()).createGroup(record);
    ASSERT_TRUE(made);
    // The cloud returns the id as text. It is turned into a number for the record and the cache,
    // and back into text for the action's entityId; all three must be the same group.
    const std::int64_t kGroupId = std::stoll(*made);
    record.set("id", kGroupId);
    auto cache = JVHomeCacheService::sharedInstance();
    // The group is added first and its devices are tied to it after that. The drain finishes both,
    // so the run finds the group with its two members.
    cache->addGroupModel(JarvoSmartGroupModel::fromJSON(record), homeId);
    cache->updateDeviceGroupRelationWithDeviceList({ "zsub-1a", "zsub-1b" }, kGroupId, false);
    cache->drain();
    NSRunLoop::runUntilIdle();
    Value groupOn = Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", std::to_string(kGroupId) },
        { "executorProperty", Value::dict({ { "1", true } }) } });
    // The TV's remote, learnt by the gateway.
    addCloudDevice("ir-tv", "lamp.p", true, Value::dict({ { "parentId", kHub } }));
    Value infrared = Value::dict({ { "actionExecutor", "irIssueVii" }, { "entityId", "ir-tv" },
        { "executorProperty", Value::dict({ { "201", "power-code" } }) }, { "extraProperty", Value::dict({ { "gwId", kHub } }) } });
    auto rule = created(Value::dict({ { "name", "Evening" }, { "actions", Value::array({ groupOn, infrared }) } }));
    ASSERT_TRUE(rule);

    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    // Taken before the run as the lower bound for the time in the infrared request; seenBy, noted
    // when that request is first seen, is the upper one.
    const double ranFrom = clock->wallNow();
    Answer run = wait([&](auto done, auto failed) { JVSceneRunner::shared()->run(rule, done, failed); });
    ASSERT_EQ(run.successes, 1) << (run.error ? run.error->message() : "");
    EXPECT_EQ(JVSceneRunner::shared()->lastRoad(), JVSceneRunner::Road::Local);
    // The members' own reports over MQTT say they took it.
    ASSERT_TRUE(until([&] { return subDeviceOn("zsub-1a") && subDeviceOn("zsub-1b"); }));
    EXPECT_EQ(cloudRunsOf(rule->sceneId), 0u) << "the cloud was not asked";
    // Each member is told, then the group once more as a group command.
    // The members' reports can come before the gateway has read the
    // group's command and the code sent after them on the link.
    std::vector<std::string> told;
    std::optional<Value> code;
    double seenBy = 0;
    auto read = [&] {
        // Each poll gets the full list of requests again, so the results are built anew. Adding to
        // the old ones would count every command once per poll and spoil the comparison of the
        // order.
        told.clear();
        code.reset();
        for (const auto& r : lan->requests()) {
            const Value& command = r.body["data"].isDictionary() ? r.body["data"] : r.body;
            // Commands to a node or a group have a cid and switch point 1 on. Type 2 marks the
            // group's, which is noted as "group"; the others are noted by their node id. The
            // infrared request is told from other requests of type 7 by its uid.
            if (command["cid"].isString() && command["dps"]["1"].boolValue())
                told.push_back(command["ctype"] == Value(2) ? "group" : command["cid"].stringValue());
            if (r.type == 7 && r.body.contains("uid"))
                code = r.body;
        }
        if (code && seenBy == 0)
            seenBy = clock->wallNow();
        return code && std::count(told.begin(), told.end(), "group") > 0;
    };
    EXPECT_TRUE(until(read)) << "the group's command and the infrared code reached the gateway";
    // The order counts as well: both members come first and the group's command after them.
    EXPECT_EQ(told, (std::vector<std::string> { "1a", "1b", "group" }));
    ASSERT_TRUE(code) << "the infrared code as type 7";
    EXPECT_EQ((*code)["devId"].stringValue(), kHub);
    EXPECT_EQ((*code)["dps"].toJSON(), R"({"201":"power-code"})");
    EXPECT_EQ((*code)["uid"].stringValue(), JarvoUser::sharedInstance()->uid());
    // Whole seconds of the clock, which the wait for the code moved on.
    EXPECT_GE(double((*code)["t"].intValue()), std::floor(ranFrom));
    EXPECT_LE(double((*code)["t"].intValue()), seenBy);
}

TEST_F(SceneGatewayLocal, ANewLocalSceneStartsOnItsGatewayByLanType19ThenByMqtt403AndItsMembersReport)
{
    linkOverLan();
    if (HasFatalFailure())
        return;
    auto made = created(Value::dict({ { "name", "Kept by id" },
        { "actions", Value::array({ switchAction("zsub-1a", true), switchAction("zsub-1b", true) }) } }));
    ASSERT_TRUE(made);
    // Marked in the cloud as one its gateway keeps; the home's list brings the mark.
    auto doc = cloud->store().document("scene-rule", made->sceneId);
    ASSERT_TRUE(doc);
    doc->set("newLocalScene", true);
    // The mark is written to the cloud's record and then loaded. The rule created above was made
    // before it, so the one taken from the store afterwards is used from here on.
    ASSERT_TRUE(cloud->store().putDocument("scene-rule", made->sceneId, *doc));
    ASSERT_EQ(load().successes, 1);
    auto rule = store()->ownRule(made->sceneId);
    ASSERT_TRUE(rule && rule->newLocalScene);
    // The gateway keeps the scene under the rule's id, its members on.
    auto on = [](const std::string&) { return std::optional<Value>(Value::dict({ { "1", true } })); };
    // Both ids are the rule's own id, since this kind of start names nothing but the sceneId. With
    // other ids the gateway would have no such scene to run.
    gateway->localScenes().command(Value::dict({ { "action", 0 }, { "sid", rule->sceneId }, { "gid", rule->sceneId },
                                       { "cids", Value::array({ "1a", "1b" }) } }),
        on);
    // Used before each run. Without it the members would still be on from the last one, and their
    // state would say nothing about the new start.
    auto offAgain = [&] {
        for (const char* node : { "1a", "1b" })
            EXPECT_TRUE(gateway->publishSubDeviceReport(node, Value::dict({ { "1", false } })));
        return until([&] { return !subDeviceOn("zsub-1a") && !subDeviceOn("zsub-1b"); });
    };
    ASSERT_TRUE(offAgain());
    JVSceneRunner::shared()->setPresenter([](const auto& sheet) { JVSceneActionView::show(sheet); });
    // Takes the sheet of the latest run each time, so the second run cannot pass on rows that the
    // first had settled. False means that there was no sheet, not two rows, or a row that did not
    // turn done.
    auto run = [&] {
        Answer answer = wait([&](auto done, auto failed) { JVSceneRunner::shared()->run(rule, done, failed); });
        EXPECT_EQ(answer.successes, 1) << (answer.error ? answer.error->message() : "");
        auto sheet = JVSceneRunner::shared()->latestSheet();
        return sheet && sheet->rows().size() == 2 && until([&] {
            return sheet->rows()[0].status == JVSceneRunRow::Done && sheet->rows()[1].status == JVSceneRunRow::Done;
        });
    };

    ASSERT_TRUE(run()) << "the members' own reports settle the rows";
    ASSERT_EQ(lanRequestsOf(19).size(), 1u);
    EXPECT_EQ(lanRequestsOf(19)[0].toJSON(), Value::dict({ { "sceneId", rule->sceneId } }).toJSON());
    EXPECT_TRUE(subDeviceOn("zsub-1a") && subDeviceOn("zsub-1b"));
    // While the LAN link is up the start must not go out over the broker as well, or the gateway
    // would run the scene twice.
    EXPECT_TRUE(commandsOf(403).empty());

    // Off the LAN the same start goes through the broker.
    ASSERT_TRUE(offAgain());
    // Only the LAN link is removed. The broker connection stays, so the gateway can still be
    // reached and the cloud need not stand in for it.
    unlinkLan();
    ASSERT_TRUE(run());
    ASSERT_EQ(commandsOf(403).size(), 1u);
    EXPECT_EQ(commandsOf(403)[0].toJSON(), Value::dict({ { "sceneId", rule->sceneId } }).toJSON());
    EXPECT_EQ(cloudRunsOf(rule->sceneId), 0u) << "the cloud was asked neither time";
}
