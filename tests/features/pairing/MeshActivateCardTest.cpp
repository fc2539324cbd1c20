// The mesh activation card in a headless key window: the count line, the
// busy and idle states, retry and help rows, the bottom button, and what
// it tells its delegate; with a reference picture of a finished run.

#include <gtest/gtest.h>

#include <optional>

#include "features/pairing/mesh/JVASBleMeshActivateView.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

// Stands in for the card's owner and only records: how often the run was ended, and which entries
// were to be retried, in the order of the taps.
class MeshCardService : public JVASBleMeshActivateViewDelegate {
public:
    void finishAction() override { ++finishes; }
    void configDeivce(const JVActivatorDeviceModelPtr& entry) override { retried.push_back(entry); }
    int finishes { 0 };
    JVActivatorDeviceModels retried;
};

// The business-domain service as the help row reaches it: what it opens.
class MeshCardHelpPages : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(MeshCardHelpPages, NSObject)
public:
    // The queries the help row has no need of fail at once, so a card that took one of these ways
    // would open nothing and the test would see it.
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void getDomainWithBizCode(const std::string&, const std::optional<std::string>&, JVDomainQuery::EntrySuccess,
        JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void getURLWithKey(const std::string&, JVDomainQuery::URLSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    // The one call that succeeds. It writes all its arguments into a single line, so one
    // comparison covers the page, its parameters and a missing title.
    void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        const std::string& extPath, const Value& params, const std::optional<std::string>& title, Done success,
        JVDomainQuery::Failure) override
    {
        // The parts are joined by slashes and an empty part leaves its slash. Code faq with key
        // mesh4, no path, no parameters and no title gives "faq/mesh4///(no title)".
        opened.push_back(bizCode + "/" + key.value_or("") + "/" + extPath + "/" + (params.isNil() ? "" : params.toJSON()) + "/"
            + title.value_or("(no title)"));
        // The caller may pass no completion, and calling an empty function would throw.
        if (success)
            success();
    }
    void gotoWebViewWithKey(const std::string&, const std::optional<std::string>&, Done, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    // Static because the service is registered by its class name and the test holds no instance to
    // ask. It outlives each test, so whoever uses it clears it first.
    static inline std::vector<std::string> opened;
};
JV_REGISTER_CLASS(MeshCardHelpPages);

// Makes a mesh entry with a given status. Status 0 is a node without a result yet; a cloud name
// also attaches a device model, as an added node has one.
JVActivatorDeviceModelPtr meshCardEntry(std::uint64_t status, const std::string& name, const std::string& cloudName = "")
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindBleMesh;
    entry->deviceStatus = status;
    entry->name = name;
    // Without a cloud name the device model stays null, so a test may reach through it only on an
    // entry made with one.
    if (!cloudName.empty()) {
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setName(cloudName);
        entry->deviceModel->setDevId("dev-" + cloudName);
    }
    return entry;
}

class MeshActivateCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the card exists, so that the card's delays run on it and pass only when
        // a test advances it.
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        // One pixel per point, the same scale the reference picture is taken at.
        UIScreen::mainScreen()->setScale(1);
        // Built here and not with the fixture, so that TearDown can drop the resources at a chosen
        // moment, after the views that use them.
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
        card = JVASBleMeshActivateView::make(service);
        // Three nodes without a result: each test starts on a busy card that counts 3 devices and
        // none added. The names are alike on purpose of no test, so nothing may tell the rows
        // apart by name.
        nodes = { meshCardEntry(0, "Mesh light"), meshCardEntry(0, "Mesh light"), meshCardEntry(0, "Mesh light") };
        card->setOriginalDevices(nodes);
        card->show();
        // Lets the work queued by showing the card finish, so the tests begin with a settled card.
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        // Taken apart from the inside out: the card, then its window, then whatever they left
        // queued, and only then the resources, the screen and the clock that this work could still
        // use.
        card->removeFromSuperview();
        card.reset();
        window.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        clock.reset();
    }
    // Being in a view tree is what counts as shown; the card object itself lives on after it
    // leaves and can be shown again.
    bool onWindow() const { return card->superview() != nullptr; }
    // A row's button is under the list's scrolling; the tap lands once the
    // main queue ran.
    ::testing::AssertionResult tapRow(const char* identifier)
    {
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier(identifier);
        // Runs before the result is looked at, so no queued work is left behind even when the tap
        // found no view.
        NSRunLoop::runUntilIdle();
        if (!tapped)
            return ::testing::AssertionFailure() << tapped.error().description();
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    // Made with the fixture, so it is there before SetUp hands it to the card.
    std::shared_ptr<MeshCardService> service = std::make_shared<MeshCardService>();
    std::shared_ptr<JVASBleMeshActivateView> card;
    JVActivatorDeviceModels nodes;
};

} // namespace

TEST_F(MeshActivateCard, CountsTheRunAndGoesIdleWhenEveryNodeHasAResult)
{
    EXPECT_EQ(card->countText(), "Devices: 3 · added: 0");
    EXPECT_TRUE(card->isBusy());
    EXPECT_EQ(card->buttonTitle(), "Finish");
    card->setOriginalDevices({});
    EXPECT_EQ(card->countText(), "Devices: 3 · added: 0") << "an empty run leaves the count as it was";

    // The results come as new entries, not as the nodes given in SetUp. The rows below must show
    // them in the order they came.
    card->showActivatoredDevice(meshCardEntry(JVActivatorStatusAdded, "", "Hall light"));
    card->showActivatoredDevice(meshCardEntry(JVActivatorStatusAdded, "", "Desk light"));
    EXPECT_EQ(card->countText(), "Devices: 3 · added: 2");
    EXPECT_TRUE(card->isBusy());
    // A node that failed counts as a result though not as an added device: two added and one to
    // retry make three, as many as the run has nodes.
    card->showActivatoredDevice(meshCardEntry(JVActivatorStatusRetry, ""));
    EXPECT_FALSE(card->isBusy()) << "the third result ends the busy state";
    EXPECT_EQ(card->buttonTitle(), "Done");
    ASSERT_EQ(card->cells().size(), 3u);
    EXPECT_EQ(card->cells()[0]->title(), "Hall light") << "an added row reads its cloud name";
    EXPECT_EQ(card->cells()[2]->title(), "Bluetooth device") << "a failed row without a name";
    // Taken last, so the picture holds the finished card: two added rows, one to retry, and the
    // button reading Done.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/pairing/reference",
        "mesh_activate_card"));
}

TEST_F(MeshActivateCard, RowsByStatusAndARetryDimsTheOthers)
{
    // All three entries carry a result, so the card is idle and no row may be dimmed before the
    // retry.
    card->reloadView({ meshCardEntry(JVActivatorStatusAdded, "", "Hall light"), meshCardEntry(JVActivatorStatusRetry, "Lamp"),
        meshCardEntry(JVActivatorStatusFailed, "Strip") });
    // One row for each result. The identifier joins the result's kind with the row's index, which
    // is what the taps in these tests aim at.
    struct Row {
        bool button;
        const char* id;
        const char* picture;
    } rows[] = { { false, "mesh_row_added_0", "Activator.bundle/jv_search_meshble_success" },
        { true, "mesh_row_retry_1", "Activator.bundle/jv_search_meshble_retry" },
        { true, "mesh_row_help_2", "Activator.bundle/jv_search_meshble_error" } };
    ASSERT_EQ(card->cells().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(card->cells()[i]->isButtonEnabled(), rows[i].button) << i;
        EXPECT_EQ(card->cells()[i]->button()->accessibilityIdentifier(), rows[i].id);
        // Checked before the comparison below, because two missing pictures would compare equal
        // and pass.
        ASSERT_TRUE(card->cells()[i]->statusImage()) << rows[i].picture << " is in the bundle";
        EXPECT_EQ(card->cells()[i]->statusImage(), UIImage::imageNamed(rows[i].picture)) << "the row's result picture";
        EXPECT_EQ(card->cells()[i]->statusAlpha(), 1.0) << "idle: nothing dimmed";
    }
    ASSERT_TRUE(tapRow("mesh_row_retry_1"));
    // Stops the test here if nothing was recorded; the next line reads the first element.
    ASSERT_EQ(service->retried.size(), 1u);
    EXPECT_EQ(service->retried[0]->name, "Lamp");
    // A retry makes an idle card busy again, and the card remembers which row it is for.
    EXPECT_TRUE(card->isBusy());
    EXPECT_EQ(card->selectedRow(), 1);
    ASSERT_EQ(card->cells().size(), 3u);
    EXPECT_TRUE(card->cells()[1]->isSpinning()) << "the retried row spins";
    // The spinner takes the place of the mark in the retried row, while the other two keep theirs
    // at half strength.
    EXPECT_FALSE(card->cells()[1]->isStatusVisible());
    EXPECT_EQ(card->cells()[0]->statusAlpha(), 0.5);
    EXPECT_EQ(card->cells()[2]->statusAlpha(), 0.5);
    EXPECT_TRUE(card->cells()[2]->isButtonEnabled()) << "a failed row still answers during a retry";
    // Asking for a retry must not be told as the end of the run.
    EXPECT_EQ(service->finishes, 0);
}

// The retry mark is small: a touch 20 points around it still lands, one
// further out does not.
TEST_F(MeshActivateCard, TheRowButtonTakesTouchesTwentyPointsAround)
{
    card->reloadView({ meshCardEntry(JVActivatorStatusRetry, "Lamp") });
    // The button's place is read next, so the reloaded row has to be laid out first.
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(card->cells().size(), 1u);
    auto button = card->cells()[0]->button();
    // A null view stands for the window, so the frame is in the coordinates the tap below is given
    // in.
    CGRect frame = button->convertRect_toView(button->bounds(), nullptr);
    // Both taps are at the button's middle height, so only the distance to its left edge decides.
    double midY = frame.origin.y + frame.size.height / 2;
    // The miss comes first: after a hit the list would no longer be empty and this check would
    // prove nothing.
    ASSERT_TRUE(UITestDriver::tapAtPoint(CGPoint { frame.origin.x - 30, midY }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(service->retried.empty()) << "30 points off is the row, not the mark";
    ASSERT_TRUE(UITestDriver::tapAtPoint(CGPoint { frame.origin.x - 15, midY }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(service->retried.size(), 1u) << "15 points off still retries";
}

// The rows are the list's table cells, reused under "cell"; a second retry
// moves the spinner to its row and gives the first row its mark back.
TEST_F(MeshActivateCard, RowsAreTableCellsAndASecondRetryMovesTheSpinner)
{
    card->reloadView({ meshCardEntry(JVActivatorStatusRetry, "Lamp"), meshCardEntry(JVActivatorStatusRetry, "Strip") });
    ASSERT_EQ(card->tableView()->numberOfRowsInSection(0), 2);
    ASSERT_EQ(card->cells().size(), 2u);
    for (const auto& cell : card->cells()) {
        EXPECT_EQ(cell->reuseIdentifier(), "cell");
        EXPECT_EQ(cell->frame().height(), JVNearbyMeshBleActivatorCell::kRowHeight);
    }
    ASSERT_TRUE(tapRow("mesh_row_retry_0"));
    // The first retry has to show its spinner, or its absence after the second would mean nothing.
    EXPECT_TRUE(card->cells()[0]->isSpinning());
    ASSERT_TRUE(tapRow("mesh_row_retry_1"));
    EXPECT_EQ(card->selectedRow(), 1);
    // Read again after the second tap, so that the checks look at the cells now on show and not at
    // ones from before.
    auto cells = card->cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[1]->isSpinning()) << "the row retried now";
    EXPECT_FALSE(cells[0]->isSpinning()) << "no spinner left on the first row";
    EXPECT_TRUE(cells[0]->isStatusVisible());
    EXPECT_EQ(cells[0]->statusAlpha(), 0.5) << "dimmed while the other runs";
    // The second retry is told although the first has no result yet.
    EXPECT_EQ(service->retried.size(), 2u);
}

TEST_F(MeshActivateCard, HelpOpensTheMeshFaqClosesTheCardAtOnceAndEndsTheRun)
{
    // Puts the recording class behind the protocol by name; the card then reaches it as it would
    // reach the real service.
    JVModule::registService(MeshCardHelpPages::kClassName, JVDomainQueryProtocol::kProtocolName);
    // The list is shared by the whole process, so what an earlier use left in it must go before it
    // is compared.
    MeshCardHelpPages::opened.clear();
    // Another search's card under this one goes too.
    auto other = JVASBleMeshActivateView::make(std::weak_ptr<JVASBleMeshActivateViewDelegate>());
    // Lies at the bottom of the window. It was made with an empty delegate, so the single finish
    // counted below can only come from the card that was tapped.
    window->insertSubviewAtIndex(other, 0);
    card->reloadView({ meshCardEntry(JVActivatorStatusRetry, "Lamp"), meshCardEntry(JVActivatorStatusFailed, "Strip") });
    ASSERT_TRUE(tapRow("mesh_row_help_1"));
    EXPECT_EQ(MeshCardHelpPages::opened, (std::vector<std::string> { "faq/mesh4///(no title)" }))
        << "the help page and nothing else";
    // No time was advanced: help takes the card away immediately, where the bottom button leaves
    // it for half a second.
    EXPECT_FALSE(onWindow());
    EXPECT_FALSE(other->superview()) << "every activation card leaves the window";
    EXPECT_EQ(service->finishes, 1);
    EXPECT_TRUE(service->retried.empty());
    // A retryable row never opens help.
    card->show();
    NSRunLoop::runUntilIdle();
    // The same card, shown again with its rows kept, now gets its retry tapped. The count of
    // opened pages must stay at 1.
    ASSERT_TRUE(tapRow("mesh_row_retry_0"));
    EXPECT_EQ(MeshCardHelpPages::opened.size(), 1u);
    ASSERT_EQ(service->retried.size(), 1u);
    EXPECT_EQ(service->retried[0]->name, "Lamp");
    MeshCardHelpPages::opened.clear();
}

TEST_F(MeshActivateCard, TheBottomButtonEndsABusyRunAndTheCardGoesHalfASecondLater)
{
    // The three nodes from SetUp have no result yet, so the button ends a run that is still going.
    ASSERT_TRUE(card->isBusy());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("search_mesh_device_confirm"));
    // The delegate hears of the end with the tap itself, before the card starts waiting.
    EXPECT_EQ(service->finishes, 1);
    // The two steps close in on the half second: at 0.4 the card is still there, at 0.6 it is
    // gone.
    clock->advance(0.4);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(onWindow());
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(onWindow());
    // Shown again, the card keeps its rows and count.
    card->show();
    EXPECT_TRUE(onWindow());
    EXPECT_EQ(card->countText(), "Devices: 3 · added: 0");
}

TEST_F(MeshActivateCard, RowsShowTheProductsPictureNeverALetterAndTheScanRunsWhileBusy)
{
    EXPECT_TRUE(card->hasScanAnimation()) << "the scan's ripples are in the pictures";
    EXPECT_TRUE(card->isScanAnimating());
    // The first letter takes two bytes in UTF-8, so a name handled byte by byte would come out
    // broken.
    auto pictured = meshCardEntry(JVActivatorStatusAdded, "", "\u00c9clairage");
    pictured->iconUrl = "https://pictures.kalvor.test/mesh-light.png";
    // Both entries have a result, so this reload turns the card idle; the second has neither a
    // name nor a picture of its own.
    card->reloadView({ pictured, meshCardEntry(JVActivatorStatusRetry, "") });
    EXPECT_FALSE(card->isScanAnimating()) << "an idle card stops its scan";
    ASSERT_EQ(card->cells().size(), 2u);
    auto placeholder = UIImage::imageNamed("Activator.bundle/jv_search_ble_icon");
    ASSERT_TRUE(placeholder);
    for (const auto& cell : card->cells()) {
        ASSERT_TRUE(cell->iconView());
        EXPECT_TRUE(cell->iconView()->image()) << "the Bluetooth picture until the product's comes";
        // Compares the encoded pictures, so the check holds whether or not the row and the test
        // share one image object.
        EXPECT_EQ(cell->iconView()->image()->pngData(), placeholder->pngData());
    }
    EXPECT_EQ(jv_imageURL(*card->cells()[0]->iconView()), pictured->iconUrl) << "the product's own picture is asked for";
    EXPECT_EQ(card->cells()[0]->title(), "\u00c9clairage") << "its whole UTF-8 name";

    // Once the cloud has the added device with a picture of its own, that
    // one is asked for before the one the search found.
    pictured->deviceModel->setIconUrl("https://pictures.kalvor.test/added-light.png");
    // Reloading makes the row read the changed entry again.
    card->reloadView({ pictured });
    ASSERT_EQ(card->cells().size(), 1u);
    EXPECT_EQ(jv_imageURL(*card->cells()[0]->iconView()), "https://pictures.kalvor.test/added-light.png");
}

