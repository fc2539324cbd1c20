// A device's header on a pairing result list (badge, line, rename, list
// title) and its row of room chips (where they go, which one is chosen).
#include <gtest/gtest.h>

#include "features/pairing/flow/JVPairingStepViews.h"
#include "features/pairing/result/JVAddDeviceResultCell.h"
#include "features/pairing/result/JVAddDeviceResultHeaderSectionView.h"
#include "features/pairing/result/JVAResultFeedback.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"

namespace {

JVAddDeviceResultModel result(const std::string& devId, std::optional<NSError> error)
{
    JVAddDeviceResultModel model;
    model.devId = devId;
    model.name = "Desk lamp";
    model.error = std::move(error);
    return model;
}

template <class T>
std::shared_ptr<T> subview(const UIView& root, const std::string& id)
{
    for (const auto& view : root.subviews()) {
        if (view->accessibilityIdentifier() == id)
            return std::dynamic_pointer_cast<T>(view);
        if (auto inner = subview<T>(*view, id))
            return inner;
    }
    return nullptr;
}

std::vector<std::shared_ptr<UILabel>> labels(const UIView& root)
{
    std::vector<std::shared_ptr<UILabel>> found;
    for (const auto& view : root.subviews()) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(view))
            found.push_back(label);
        auto inner = labels(*view);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

// What a header's taps asked for.
struct HeaderTaps : JVAddDeviceResultHeaderSectionViewDelegate {
    int renames = 0;
    std::vector<std::string> feedbacks;
    void modifyDeviceNameInView(JVAddDeviceResultHeaderSectionView&) override { ++renames; }
    void gotoFeedbackVC_resultModel(JVAddDeviceResultHeaderSectionView&, const JVAddDeviceResultModel& model) override
    {
        feedbacks.push_back(model.devId);
    }
};

} // namespace

TEST(PairingResultHeader, EachOutcomeHasItsBadgeLineAndRename)
{
    struct Case {
        const char* name;
        JVAddDeviceResultModel model;
        const char* badge;
        std::string line;
        bool renamable;
    } cases[] = {
        { "added", result("dev-a", std::nullopt), "Activator.bundle/jv_add_success_tip", jv_localized("config_device_success"), true },
        { "held by another account", result("dev-b", jvsdk_errorWithCodeString("DEVICE_ALREADY_BIND", "Someone else has it")),
            "Activator.bundle/jv_add_error_tip",
            "Someone else has it" + jv_localized("config_activator_fail") + jv_localized("config_fail_feedback"), false },
        { "refused with a reason", result("dev-c", NSError("pairing", 7, "The router said no")), "Activator.bundle/jv_add_error_tip",
            "The router said no", false },
        // An error without a reason reads as added, as the cloud gave nothing to show.
        { "an error without a reason", result("dev-d", NSError("pairing", 7, "")), "Activator.bundle/jv_add_success_tip",
            jv_localized("config_device_success"), true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = JVAddDeviceResultHeaderSectionView::make();
        auto taps = std::make_shared<HeaderTaps>();
        header->setDelegate(taps);
        header->setResultModel(c.model);
        header->setFrame(CGRect::make(0, 0, 375, header->heightForWidth(375)));
        header->layoutIfNeeded();
        EXPECT_EQ(JVAddDeviceResultHeaderSectionView::badgeName(c.model), c.badge);
        auto line = subview<UILabel>(*header, "activator_result_text_" + c.model.devId);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->attributedText().string(), c.line);
        auto pencil = subview<UIButton>(*header, "activator_result_rename_" + c.model.devId);
        ASSERT_TRUE(pencil);
        EXPECT_EQ(pencil->isHidden(), !c.renamable);
        pencil->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(taps->renames, c.renamable ? 1 : 0) << "only an added device is renamed";
        // The clear button over the line asks for feedback whatever the outcome.
        auto feedback = subview<UIButton>(*header, "activator_result_failure_" + c.model.devId);
        ASSERT_TRUE(feedback);
        EXPECT_EQ(feedback->frame(), line->frame());
        feedback->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(taps->feedbacks, std::vector<std::string> { c.model.devId });
        // The badge sits over the picture's top right corner.
        auto badge = subview<UIView>(*header, std::string(c.badge).ends_with("error_tip") ? "activator_result_badge_error_" + c.model.devId
                                                                                           : "activator_result_badge_success_" + c.model.devId);
        ASSERT_TRUE(badge);
    }
}

TEST(PairingResultHeader, TheListTitleStandsOnlyWhereAskedAndNamesTheGroup)
{
    auto header = JVAddDeviceResultHeaderSectionView::make();
    header->setResultModel(result("dev-a", std::nullopt));
    double plain = header->heightForWidth(375);
    struct Case {
        bool show, success;
        std::string title;
    } cases[] = {
        { true, true, jv_localized("config_add_success") },
        { true, false, jv_localized("group_device_add_fail") },
        { false, true, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        header->showSuccessOrFailureTips(c.show, c.success);
        double height = header->heightForWidth(375);
        if (c.show)
            EXPECT_GT(height, plain - 34 + 26 + 20) << "the title makes room above the picture";
        else
            EXPECT_EQ(height, plain);
        std::string shown;
        for (const auto& label : labels(*header))
            if (!label->isHidden()
                && (label->text() == jv_localized("config_add_success") || label->text() == jv_localized("group_device_add_fail")))
                shown = label->text();
        EXPECT_EQ(shown, c.title);
    }
    header->updateContent("Hall lamp");
    EXPECT_EQ(header->resultModel().name, "Hall lamp");
    EXPECT_TRUE(subview<UILabel>(*header, "activator_result_name_dev-a"));
    EXPECT_EQ(subview<UILabel>(*header, "activator_result_name_dev-a")->text(), "Hall lamp");
}

TEST(PairingResultCell, ChipsWrapAtTheRowsEndAndALongNameIsCutToIt)
{
    // A 375-point screen: chips from 20 to 305 (the width less 30 and both
    // margins), 30 high, 18 apart, rows 42 apart.
    struct Case {
        const char* name;
        std::vector<double> titles;
        std::vector<CGRect> frames;
    } cases[] = {
        { "one row", { 50, 60 }, { CGRect::make(20, 20, 78, 30), CGRect::make(116, 20, 88, 30) } },
        { "wraps", { 50, 60, 200 },
            { CGRect::make(20, 20, 78, 30), CGRect::make(116, 20, 88, 30), CGRect::make(20, 62, 228, 30) } },
        { "cut to the row", { 1000, 10 }, { CGRect::make(20, 20, 305, 30), CGRect::make(20, 62, 38, 30) } },
        { "no rooms", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JVAddDeviceResultCell::chipFrames(c.titles, 375, 1), c.frames);
    }
    // On a wider screen the lengths scale with it.
    EXPECT_EQ(JVAddDeviceResultCell::chipFrames({ 50 }, 750, 2), std::vector<CGRect> { CGRect::make(40, 40, 106, 60) });
}

TEST(PairingResultCell, OneRoomAtMostIsChosenAndTheChosenOneTappedAgainChoosesNone)
{
    auto model = result("dev-a", std::nullopt);
    model.itemModes = { { "Study", 11 }, { "Hall", 12 }, { "Kitchen", 13 } };
    auto cell = JVAddDeviceResultCell::make();
    std::vector<std::int64_t> chosen;
    cell->setOnSelect([&](std::int64_t index) { chosen.push_back(index); });
    cell->setResultModel(model);
    ASSERT_EQ(cell->itemArr().size(), 3u);
    auto selected = [&] {
        std::vector<bool> out;
        for (const auto& chip : cell->itemArr())
            out.push_back(chip->isSelected());
        return out;
    };
    EXPECT_EQ(selected(), (std::vector<bool> { false, false, false }));
    cell->itemArr()[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(selected(), (std::vector<bool> { false, true, false }));
    cell->itemArr()[2]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(selected(), (std::vector<bool> { false, false, true }));
    cell->itemArr()[2]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(selected(), (std::vector<bool> { false, false, false }));
    EXPECT_EQ(chosen, (std::vector<std::int64_t> { 1, 2, -1 }));
    for (const auto& chip : cell->itemArr())
        EXPECT_EQ(chip->accessibilityIdentifier(), "succeed_room_list");
    EXPECT_EQ(cell->accessibilityIdentifier(), "activator_result_rooms_dev-a");

    // Shown again, the row marks the room the list kept; fewer rooms, fewer chips.
    model.selectedIndex = 0;
    model.itemModes.pop_back();
    cell->setResultModel(model);
    EXPECT_EQ(selected(), (std::vector<bool> { true, false }));
    model.itemModes.clear();
    cell->setResultModel(model);
    EXPECT_TRUE(cell->itemArr().empty());
    EXPECT_EQ(cell->contentHeight(), 0);
}

TEST(PairingResultList, EachDeviceIsASectionHeaderAndARoomRowTheTableReuses)
{
    auto list = JVAActivatorAddDeviceResultView::make();
    list->setFrame(CGRect::make(0, 0, 375, 600));
    auto added = result("dev-a", std::nullopt);
    added.itemModes = { { "Study", 11 }, { "Hall", 12 } };
    list->addResult(added);
    list->addResult(result("dev-b", NSError("pairing", 7, "The router said no")));
    std::vector<std::string> renamed;
    list->setOnRename([&](const std::string& devId) { renamed.push_back(devId); });
    list->refresh();
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    std::vector<JVAddDeviceResultHeaderSectionView*> headers;
    for (long section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        auto header = std::dynamic_pointer_cast<JVAddDeviceResultHeaderSectionView>(table->headerViewForSection(section));
        ASSERT_TRUE(header) << "a section header view of the table";
        EXPECT_EQ(header->reuseIdentifier(), "JVAddDeviceResultHeaderSectionView");
        EXPECT_EQ(header->resultModel().devId, section == 0 ? "dev-a" : "dev-b");
        headers.push_back(header.get());
        auto row = std::dynamic_pointer_cast<JVAddDeviceResultCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, section)));
        ASSERT_TRUE(row) << "a table cell of its own class";
        EXPECT_EQ(row->reuseIdentifier(), "JVAddDeviceResultCell");
        EXPECT_EQ(row->itemArr().size(), section == 0 ? 2u : 0u);
    }
    // The header's rename goes through its delegate, the list, to the page.
    auto pencil = subview<UIButton>(*table, "activator_result_rename_dev-a");
    ASSERT_TRUE(pencil);
    pencil->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(renamed, std::vector<std::string> { "dev-a" });
    // Shown again, the list takes its headers from the table's pool.
    list->refresh();
    for (long section = 0; section < 2; ++section) {
        auto header = table->headerViewForSection(section);
        EXPECT_TRUE(std::find(headers.begin(), headers.end(), header.get()) != headers.end());
    }
}

TEST(PairingResultHeader, AHeaderIsMadeUnderItsClassNameWhenTheTableHasNoneFree)
{
    UITableView table(CGRect::make(0, 0, 375, 400), UITableViewStyle::Grouped);
    auto header = JVAHeaderSectionBaseView::sectionHeaderViewWithTableView<JVAddDeviceResultHeaderSectionView>(table);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->reuseIdentifier(), JVAHeaderSectionBaseView::identifier<JVAddDeviceResultHeaderSectionView>());
    EXPECT_EQ(std::string(JVAHeaderSectionBaseView::identifier<JVAddDeviceResultHeaderSectionView>()), "JVAddDeviceResultHeaderSectionView");
    // Built whole: its picture, name and line are in place.
    header->setResultModel(result("dev-a", std::nullopt));
    EXPECT_TRUE(subview<UILabel>(*header, "activator_result_name_dev-a"));
}

TEST(PairingResultFeedback, ADeviceThreadIsItsIdAndEight)
{
    EXPECT_EQ(jv_resultFeedbackKey("vdevo123"), "vdevo123:8");
}
