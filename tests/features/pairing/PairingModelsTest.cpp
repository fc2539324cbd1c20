// The pairing records read from cloud JSON, the flow class each link mode
// is made from, and which products the router lets into a flow.
#include <gtest/gtest.h>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/feedback/JVActivatorFeedbackVC.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/model/JVDeviceConfigError.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"
#include "tests/support/AppResources.h"

// Checks the parts of pairing that need no screen: reading catalogue records, choosing a factory
// by link mode, the router's admission check, and turning errors into page texts and actions. The
// tests work mainly from tables, each row holding an input and the answer expected for it. Only
// the router test changes process-wide state (data root, user defaults, current home), and it puts
// the root back at its end.
TEST(PairingModels, CatalogueAnswersReadAsRecords)
{
    // The input mixes good entries with awkward ones: a bare string among objects, numbers where
    // text is expected, a link mode sent as the text "1", and a group without level3Items. Each
    // must be read or skipped without losing its neighbours.
    auto parsed = Value::fromJSON(R"({
        "superName": "all",
        "level1List": [{"name": "Lighting", "level1Code": "L1", "type": "1"}, "junk", {"name": 7, "level1Code": 42}],
        "defaultLevel2List": [
            {"name": "undefined", "tagCode": "t",
             "level3Items": [{"pid": "p1", "name": "Bulb", "capability": 3, "sale": "",
                              "linkModes": [{"linkMode": 2, "title": "AP"}, {"linkMode": "1"}], "nProcess": true}]},
            {"name": "Plugs"}
        ]})");
    ASSERT_TRUE(parsed);
    auto model = JVACategoryModel::fromJSON(*parsed);
    ASSERT_EQ(model.level1List.size(), 2u) << "a non-object entry is skipped";
    EXPECT_EQ(model.level1List[0].level1Code, "L1");
    EXPECT_EQ(model.level1List[1].level1Code, "42") << "numbers read as their text";
    EXPECT_EQ(model.level1List[1].name, "7");
    ASSERT_EQ(model.defaultLevel2List.size(), 2u);
    EXPECT_TRUE(model.defaultLevel2List[0].isUndefined());
    EXPECT_TRUE(model.defaultLevel2List[1].level3Items.empty()) << "a group without items is empty";
    const auto& bulb = model.defaultLevel2List[0].level3Items.at(0);
    EXPECT_EQ(bulb.pid, "p1");
    EXPECT_EQ(bulb.capability, 3);
    EXPECT_TRUE(bulb.nProcess);
    ASSERT_EQ(bulb.linkModes.size(), 2u);
    EXPECT_EQ(bulb.linkModes[0].linkMode, JVLinkModeAP) << "the first mode drives the flow";
    // This mode came as the text "1", so the check also shows that numeric text is read as a
    // number.
    EXPECT_TRUE(bulb.offersLinkMode(JVLinkModeEZ));
    EXPECT_FALSE(bulb.offersLinkMode(JVLinkModeBT));
    EXPECT_TRUE(model.defaultWglist.empty());

    // The cached form reads back the same.
    auto again = JVACategoryLevel2ListFromJSON(JVACategoryLevel2ListToJSON(model.defaultLevel2List));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].level3Items.at(0).linkModes.size(), 2u);
    EXPECT_EQ(again[0].level3Items.at(0).name, "Bulb");
    // A value of the wrong kind gives an empty model instead of a failure.
    EXPECT_TRUE(JVACategoryModel::fromJSON(Value("not a dictionary")).level1List.empty());
}

// Four modes have a factory of their own. The default mode, the end marker and numbers outside the
// known range, such as 10 and -1, fall back to the base JVLinkModeFactory, so an unexpected mode
// still yields a class name.
TEST(PairingModels, EachLinkModeHasItsFlowClass)
{
    struct Case {
        int mode;
        const char* factory;
    } cases[] = {
        { JVLinkModeEZ, "JVLinkModeEZFactory" },
        { JVLinkModeAP, "JVLinkModeAPFactory" },
        { JVLinkModeBT, "JVLinkModeBTFactory" },
        { JVLinkModeCaptureDevice, "JVLinkModeCaptureDeviceFactory" },
        { JVLinkModeDefault, "JVLinkModeFactory" },
        { JVLinkModeEnd, "JVLinkModeFactory" },
        { 10, "JVLinkModeFactory" },
        { -1, "JVLinkModeFactory" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVActivatorVC::factoryNameForLinkMode(c.mode), c.factory) << c.mode;
}

TEST(PairingModels, RouterLetsOnlyRunnableProductsIntoAFlow)
{
    // The data root moves to the temporary directory before the user defaults are reset, and the
    // end of the test undoes it in the same order: root first, then defaults.
    testsupport::TempDir dir;
    std::string previous = ProcessInfo::processInfo()->dataRoot();
    ProcessInfo::processInfo()->setDataRoot(dir.path().string());
    NSUserDefaults::resetStandardUserDefaults();
    auto product = [](std::vector<int> modes) {
        JVDeviceCategoryModel m;
        for (int mode : modes)
            m.linkModes.push_back(JVALinkModeModel { "t", "", mode, Value::array({}) });
        return m;
    };
    // An empty refused means the product is let in; otherwise it holds the expected error code. A
    // home of 0 stands for having no current home and is set up by clearing it, so the last row is
    // refused although its EZ mode is accepted in the first row.
    struct Case {
        const char* name;
        std::vector<int> modes;
        std::int64_t home;
        std::optional<long> refused;
    } cases[] = {
        { "EZ in a home", { JVLinkModeEZ, JVLinkModeAP }, 1001, std::nullopt },
        { "AP in a home", { JVLinkModeAP }, 1001, std::nullopt },
        { "no modes", {}, 1001, JVActivatorRouter::NoLinkMode },
        { "Bluetooth first", { JVLinkModeBT, JVLinkModeEZ }, 1001, std::nullopt },
        { "NB first", { JVLinkModeNB, JVLinkModeEZ }, 1001, std::nullopt },
        { "GPRS", { JVLinkModeGPRS }, 1001, std::nullopt },
        { "QR code", { JVLinkModeQRCode }, 1001, std::nullopt },
        { "Zigbee sub-device", { JVLinkModeZIGSUB }, 1001, std::nullopt },
        { "wired gateway", { JVLinkModeWC }, 1001, std::nullopt },
        { "capture device", { JVLinkModeCaptureDevice }, 1001, JVActivatorRouter::NotAvailable },
        { "no current home", { JVLinkModeEZ }, 0, JVActivatorRouter::NoHome },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.home)
            JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(c.home);
        else
            JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        auto error = JVActivatorRouter::checkProduct(product(c.modes));
        EXPECT_EQ(error.has_value(), c.refused.has_value());
        // A mismatch is already reported by the check above. Both optionals are tested here
        // because either could be empty after such a mismatch, and reading it would then be
        // undefined.
        if (error && c.refused) {
            EXPECT_EQ(error->code(), *c.refused);
            EXPECT_EQ(error->domain(), JVActivatorRouter::kErrorDomain);
            EXPECT_FALSE(error->message().empty());
        }
    }
    JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
    ProcessInfo::processInfo()->setDataRoot(previous);
    NSUserDefaults::resetStandardUserDefaults();
}

// An error's own message wins when it has one. No error at all and an error with an empty message,
// like code 7 here, both end in the same generic text, so the page is never left blank.
TEST(PairingModels, FailurePageTellsTheErrorOrTheGenericText)
{
    EXPECT_EQ(JVActivatorFeedbackVC::messageForError(NSError("D", 1532, "wrong password")), "wrong password");
    std::string generic = JVActivatorFeedbackVC::messageForError(std::nullopt);
    EXPECT_FALSE(generic.empty());
    EXPECT_EQ(JVActivatorFeedbackVC::messageForError(NSError("D", 7, "")), generic);
}

TEST(PairingModelsTest, DeviceConfigErrorsDescribeTheirPageAndActions)
{
    testsupport::ScopedAppTexts texts;
    // An empty type means that the code opens no described page at all. A null title with a type,
    // as for code 1, means that the type exists but has no description, so the callback must not
    // be called. Codes 250 and -1 both end as type 6.
    struct Case {
        long code;
        std::optional<std::uint64_t> type;
        const char* title;
        int help;
    } cases[] = {
        { 0, std::nullopt, nullptr, 0 },
        { 3, std::nullopt, nullptr, 0 }, // the wrong password has its own road
        { 1, 1, nullptr, 0 },
        { 2, 2, "The device cannot find the router", JVDeviceConfigError::RouterHelp },
        { 4, 4, "The device cannot connect to the router", JVDeviceConfigError::NetworkHelp },
        { 5, 5, "The router gave the device no address", JVDeviceConfigError::NetworkHelp },
        { 6, 6, "The device cannot reach the cloud", JVDeviceConfigError::NetworkHelp },
        { 250, 6, "The device cannot reach the cloud", JVDeviceConfigError::NetworkHelp },
        { -1, 6, "The device cannot reach the cloud", JVDeviceConfigError::NetworkHelp },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto type = JVDeviceConfigError::pageType(c.code);
        EXPECT_EQ(type, c.type);
        if (!type)
            continue;
        int calls = 0;
        JVDeviceConfigError::deviceConfigErrorType(*type, [&](const std::string& title, const std::string& sub, const std::vector<Value>& actions) {
            ++calls;
            EXPECT_EQ(title, c.title);
            EXPECT_FALSE(sub.empty());
            // Inside the callback a fatal assertion leaves only the lambda, which is enough to
            // keep the two index reads below from running on a shorter list.
            ASSERT_EQ(actions.size(), 2u);
            EXPECT_EQ(actions[0]["action"].intValue(), c.help);
            EXPECT_EQ(actions[1]["action"].intValue(), JVDeviceConfigError::Retry);
            EXPECT_EQ(actions[1]["title"].stringValue(), "Retry");
        });
        // Counting the calls catches a callback that never ran, which the checks inside it could
        // not notice.
        EXPECT_EQ(calls, c.title ? 1 : 0);
    }
    // Type 2 has a description to deliver, so this call shows that an empty callback is accepted
    // even then.
    JVDeviceConfigError::deviceConfigErrorType(2, nullptr);
}
