// The cellular flows as a user taps through them, against the local cloud:
// an NB-IoT tracker bound by the code typed or scanned off its label (the
// cloud reads the scanned text), a GPRS device by the "uuid" of its
// label's URL, the bound device on the result step and its panel at the
// end; refused codes shown once, the flow staying on the code step. The
// root page's scan button reaches the scanner through the panel service.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVLinkModeCellularFactory.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/services/JVQRCodeProtocol.h"
#include "uikit/core/JVProgressHUD.h"
#include "tests/features/pairing/PairingRecordingPanels.h"
#include "tools/cloud/CloudQRCodeCalls.h"

namespace {

// The scanner: hands over the text of the label it is shown.
class PairingCodeScanner : public NSObject, public JVQRCodeProtocol {
    JV_CLASS(PairingCodeScanner, NSObject)
public:
    // Static, because the test registers a class name and never holds the scanner object. A test
    // sets label before the tap on the scan button and reads the counters after it.
    static inline std::string label;
    static inline int opened = 0;
    static inline int withoutCompletion = 0;
    void gotoQRCodeViewController(std::function<void(const std::string&)> completion) override
    {
        ++opened;
        // The opening is counted before this check, so a call without a completion raises both
        // counters and hands over no text.
        if (!completion)
            return void(++withoutCompletion);
        // The text arrives on a later turn of the main queue, after this call has returned. It is
        // copied now, so a label set in the meantime does not change a scan already under way.
        DispatchQueue::main()->async([completion, text = label] { completion(text); });
    }
};
JV_REGISTER_CLASS(PairingCodeScanner);

// Drives the flows with a recording panel service and the scanner above in place of the app's own.
// openProduct() goes by way of the catalogue and a tap, while openFlow() skips both and lets the
// router open the page. flow() and the waits built on it look up the page on screen at each call,
// so they follow the flow across page changes.
class PairingCellularFlowTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto modules = JVModuleManager::sharedInstance();
        PairingRecordingPanels::install();
        modules->registService(PairingCodeScanner::kClassName, JVQRCodeProtocol::kProtocolName);
        // The counters are static and keep their values between tests, so without this the
        // expected numbers of scans would depend on which tests ran before.
        PairingCodeScanner::opened = 0;
        PairingCodeScanner::withoutCompletion = 0;
    }

    void TearDown() override
    {
        // The recorded device ids are reached through static calls too; left in place, they would
        // turn up in the next test's comparison of whole lists.
        PairingRecordingPanels::opened().clear();
        PairingRecordingPanels::preloaded().clear();
        PairingScreenFixture::TearDown();
    }

    std::shared_ptr<JVLinkModeCellularFactory> flow()
    {
        // Null when no flow page is on screen and also when its flow is of another kind, so it can
        // be polled while pages change.
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeCellularFactory>(page->flow()) : nullptr;
    }

    // From the root page to the product's first step.
    void openProduct(const Value& product)
    {
        // The product is the only one in the only category, which is selected when the root page
        // opens, so its name is there to tap.
        ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, Value::array({ Value::dict({ { "name", "Cellular" },
            { "level1Code", "cellular" }, { "type", "1" },
            { "groups", Value::array({ Value::dict({ { "name", "Trackers" }, { "level3Items", Value::array({ product }) } }) }) } }) })));
        ASSERT_TRUE(openRoot());
        ASSERT_TRUE(tap(product["name"].stringValue()));
        ASSERT_TRUE(flow());
    }

    // The product's flow page straight over the root, as a category pick opens it.
    void openFlow(const Value& product)
    {
        // Back to the root first, so that each case of a loop begins with a new flow page and not
        // on top of the one before.
        nav->popToRootViewControllerAnimated(false);
        settle();
        ASSERT_FALSE(JVActivatorRouter::gotoActivator(JVDeviceCategoryModel::fromJSON(product), false));
        settle();
        ASSERT_TRUE(flow());
    }

    // The scanned text's answer is in: nothing is loading any more.
    bool answered(std::size_t parsesBefore)
    {
        return until([&] {
            auto page = flowPage();
            // Each part is needed: the HUD is also absent before the scan has asked anything, and
            // the count must pass the one taken before the scan, or an earlier case's request
            // would do.
            return cloud->receivedCount(CloudQRCodeCalls::kApiName) > parsesBefore && page
                && JVProgressHUD::allHUDForView(page->view()).empty();
        });
    }

    // Waits for the bind to end on the result step or back on the code step.
    bool bound()
    {
        // Waits for the result step only. A refused code leaves the flow on its step, and the wait
        // then runs out and returns false.
        return until([&] { return flow() && flow()->currentStep() == JVAViewTypeAddDeviceResult; });
    }

    std::optional<std::int64_t> cloudHomeOf(const std::string& devId)
    {
        // A device the cloud does not know gives an empty optional, so a comparison with homeId
        // fails both for a missing device and for one in another home.
        auto device = cloud->store().device(devId);
        return device ? std::optional(device->homeId) : std::nullopt;
    }
};

} // namespace

TEST_F(PairingCellularFlowTest, AnNBTrackerTypedInIsBoundShownAndOpenedAtTheEnd)
{
    // The tracker has to be on the cloud before its code is entered. The device id is derived from
    // the same "nbflow01", so it is known before the bind and can be compared with what the flow
    // reports.
    ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "nbflow01", kProduct, "NB-4455-0001"));
    std::string devId = CloudPairingCalls::deviceIdFor("nbflow01");
    openProduct(product("nb.tracker", "NB tracker", { 5 }));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeQRScan) << "NB starts at the code step";
    auto code = flow()->codeView();
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->isNextEnabled());

    // Typing alone leaves Add off; Done on the keyboard turns it on.
    ASSERT_TRUE(typeInto("activator_code_field", "NB-4455-0001"));
    EXPECT_FALSE(code->isNextEnabled());
    ASSERT_TRUE(UITestDriver::pressReturn());
    settle();
    EXPECT_TRUE(code->isNextEnabled());
    ASSERT_TRUE(tapId("activator_code_add"));
    ASSERT_TRUE(bound());
    EXPECT_EQ(cloudHomeOf(devId), homeId);
    ASSERT_EQ(flow()->successView()->dataArr().size(), 1u);
    EXPECT_EQ(flow()->successView()->dataArr()[0].devId, devId);
    EXPECT_FALSE(flow()->successView()->dataArr()[0].error);
    EXPECT_EQ(PairingRecordingPanels::preloaded(), std::vector<std::string> { devId }) << "its panel loads ahead";

    ASSERT_TRUE(tapId("succeed_confirm"));
    // Waits for both the return to the root page and the opened panel, as neither is taken to
    // imply the other.
    ASSERT_TRUE(until([&] { return nav->topViewController() == root && !PairingRecordingPanels::opened().empty(); }));
    EXPECT_EQ(PairingRecordingPanels::opened(), std::vector<std::string> { devId });
}

TEST_F(PairingCellularFlowTest, ScannedLabelsFillTheCodeTheWayEachModeReadsThem)
{
    ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "nbflow02", kProduct, "NB-4455-0002"));
    // The cloud knows this code but answers with an action that is not a tracker's label, so the
    // scan succeeds and still must not touch the field.
    ASSERT_TRUE(CloudQRCodeCalls::putCode(*cloud, "https://kalvor.test/qr/other", "device_net_conn", Value::dict()));
    struct Case {
        const char* name;
        int mode;
        const char* label;
        const char* code; // what the field then holds
    } cases[] = {
        { "an NB label the cloud reads", 5, "NB-4455-0002", "NB-4455-0002" },
        { "a code the cloud reads as another action", 5, "https://kalvor.test/qr/other", "typed" },
        { "a GPRS label's URL", 6, "https://kalvor.test/d?uuid=GP7744&v=2", "GP7744" },
        { "a GPRS URL without a uuid", 6, "https://kalvor.test/d?v=2", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFlow(product(c.mode == 5 ? "nb.tracker" : "gprs.tracker", c.mode == 5 ? "NB tracker" : "GPRS tracker", { c.mode }));
        // A GPRS flow begins on the prepare step and reaches the code step through its confirm
        // button, whereas NB is there from the start.
        if (c.mode == JVLinkModeGPRS) {
            EXPECT_EQ(flow()->currentStep(), JVAViewTypePrepare);
            ASSERT_TRUE(tapId("light_confirm"));
        }
        ASSERT_EQ(flow()->currentStep(), JVAViewTypeQRScan);
        // Something in the field beforehand tells "left alone" from "emptied": the other action
        // keeps "typed", while the GPRS URL without a uuid clears it and turns Add off.
        flow()->codeView()->updateInputContentandNextBtnEnable("typed");
        std::size_t parses = cloud->receivedCount(CloudQRCodeCalls::kApiName);
        PairingCodeScanner::label = c.label;
        ASSERT_TRUE(tapId("activator_code_scan"));
        // A GPRS label is read without the cloud, so answered() would wait for a request that is
        // not made.
        if (c.mode == JVLinkModeNB) {
            ASSERT_TRUE(answered(parses));
        }
        settle();
        EXPECT_EQ(flow()->codeView()->content(), c.code);
        // The first character is the terminator only in an empty text, so Add is expected to be on
        // exactly when the field should hold something.
        EXPECT_EQ(flow()->codeView()->isNextEnabled(), *c.code != '\0');
        EXPECT_EQ(cloud->receivedCount(CloudQRCodeCalls::kApiName), parses + (c.mode == JVLinkModeNB ? 1 : 0))
            << "only NB asks the cloud";
    }
    EXPECT_EQ(PairingCodeScanner::opened, 4);
}

TEST_F(PairingCellularFlowTest, AGPRSCodeBindsAsTokenAndARefusedCodeStaysForAnotherTry)
{
    ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "gprs0009", kProduct, "GP9009"));
    openProduct(product("gprs.tracker", "GPRS tracker", { 6 }));
    ASSERT_TRUE(tapId("light_confirm"));

    // Fills the field and turns Add on in one call, without the keyboard steps that the typed-in
    // test goes through.
    flow()->codeView()->updateInputContentandNextBtnEnable("GP0000");
    ASSERT_TRUE(tapId("activator_code_add"));
    ASSERT_TRUE(until([&] { return shows("no device carries that code"); }));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeQRScan);
    EXPECT_EQ(flow()->codeView()->content(), "GP0000");
    EXPECT_TRUE(JVProgressHUD::allHUDForView(flowPage()->view()).empty()) << "the loading HUD went with the failure";
    // Takes the refusal's message off the screen before the second try, so that it does not stand
    // over the code step.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    flow()->codeView()->updateInputContentandNextBtnEnable("GP9009");
    ASSERT_TRUE(tapId("activator_code_add"));
    ASSERT_TRUE(bound());
    EXPECT_EQ(cloudHomeOf(CloudPairingCalls::deviceIdFor("gprs0009")), homeId);
    EXPECT_EQ(flow()->successView()->dataArr()[0].devId, CloudPairingCalls::deviceIdFor("gprs0009"));
    EXPECT_EQ(PairingRecordingPanels::preloaded(), std::vector<std::string> { CloudPairingCalls::deviceIdFor("gprs0009") })
        << "only the bound device's panel loads ahead";
}

TEST_F(PairingCellularFlowTest, TheRootPagesScanButtonHandsTheScannerTheAppsOwnHandlingThroughThePanelService)
{
    // A brand with the scanner, for this test only.
    testsupport::TempDir brand;
    testsupport::writeFile(brand.path() / "custom.json", Value::dict({ { "is_scan_support", true } }).toJSON());
    // The bundle is switched before the configuration is reset, so that the next sharedInstance()
    // reads the brand's custom.json. Restore is declared after brand and so is destroyed first:
    // the main bundle is let go before the directory's owner ends.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.path().string()));
    JVCustomConfig::resetSharedInstance();
    struct Restore {
        ~Restore()
        {
            NSBundle::setMainBundle(nullptr);
            JVCustomConfig::resetSharedInstance();
        }
    } restore;
    ASSERT_TRUE(JVCustomConfig::sharedInstance() && JVCustomConfig::sharedInstance()->needQRCode());
    // The app's panel service in place of the recording one.
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
    // The recording service has to be unregistered first, since SetUp put it in for this same
    // protocol. The check after this line proves that the lookup now gives the app's own class.
    JVModuleManager::sharedInstance()->registService(JVPanelProtocolImpl::kClassName, JVPanelProtocol::kProtocolName);
    ASSERT_TRUE(std::dynamic_pointer_cast<JVPanelProtocolImpl>(JVModule::serviceOfProtocol<JVPanelProtocol>()));
    ASSERT_TRUE(JVModule::serviceOfProtocol<JVQRCodeProtocol>());
    ASSERT_TRUE(openRoot());
    ASSERT_TRUE(shows("Auto scan"));
    ASSERT_TRUE(tapId("activator_scan"));
    // The first counter shows that the tap reached the scanner, the second that it came without a
    // completion, unlike a scan on the code step, which waits for the text itself.
    EXPECT_EQ(PairingCodeScanner::opened, 1);
    EXPECT_EQ(PairingCodeScanner::withoutCompletion, 1) << "a scanned code goes to the app's routes";
}
