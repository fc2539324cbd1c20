// The main camera settings list as a table: which sections and rows a
// camera gets for online, shared, NVR channel, data points, codes,
// capability bits and what the settings delegate answers; the values the
// rows show; and the row and section models' own rules (heights, action
// kinds, a page that is gone).

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"
#include "uikit/web/JXBaseWebViewController.h"

namespace {

using Facts = JarvoSmartCameraSettingFacts;

std::string describeSections(const std::vector<JarvoSmartCameraSettingSectionModel::SectionPtr>& sections)
{
    std::string text;
    for (const auto& s : sections) {
        if (!text.empty())
            text += " | ";
        text += s->headerTitle().value_or("-") + ":";
        for (std::size_t i = 0; i < s->rowModels.size(); ++i)
            text += (i ? "," : "") + JarvoSmartCameraSettingRows::keyOf(*s->rowModels[i]);
    }
    return text;
}

Facts ownCamera(bool online)
{
    Facts f;
    f.online = online;
    f.name = "Hall camera";
    f.roomName = "Hall";
    f.delegateFeedback = f.delegateShare = f.delegateDesktop = true;
    return f;
}

Facts with(Facts f, std::function<void(Facts&)> change)
{
    change(f);
    return f;
}

constexpr const char* kInfo = "-:headCell,jv_equipment_information,jv_scene_and_automation";
constexpr const char* kOther = "ipc_settings_page_other_function_txt:menu_title_share,help_and_feedback,speech_add_to_desktop";

} // namespace

TEST(CameraSettingRows, SectionsAndRowsFollowTheCameraAndTheDelegate)
{
    auto full = with(ownCamera(true), [](Facts& f) {
        f.dps = *Value::fromJSON(R"({"105": true, "108": "0", "192": 50, "189": "1", "134": true, "152": "2",
            "145": 80, "165": "1", "194": 10, "196": "2", "110": 1})");
        f.codes = { "ipc_wifi_switch", "ipc_preset_set", "device_restart" };
        f.capability = (1ull << 28) | (1ull << 15);
        f.showOffline = true;
    });
    struct Case {
        const char* what;
        Facts facts;
        std::string sections;
    };
    const std::vector<Case> cases {
        { "offline own camera", ownCamera(false),
            std::string(kInfo) + " | " + kOther + " | :cancel_connect" },
        { "online own camera with every point",
            full,
            "-:headCell,jv_equipment_information,jv_scene_and_automation,ipc_settings_device_wf_title"
            " | ipc_settings_page_basic_function_txt:ipc_basic_hibernate,ipc_basic_feature_list,ipc_basic_night_vision,"
            "ipc_settings_display_adjust_title,ipc_settings_camera_mode"
            " | ipc_setting_advanced_setting:ipc_alarm_detected_feature_list,ipc_pir_switch,ipc_electric_title,"
            "ipc_setting_chime,ipc_ai_fr,ipc_settings_siren_adjust_title,ipc_settings_video_layout,"
            "ipc_settings_preset_point_manage"
            " | ipc_settings_page_storage_txt:ipc_sdcard_settings"
            " | ipc_settings_page_value_added_services_txt:ipc_settings_page_value_added_services"
            " | jv_activator_off_line_warn:jv_activator_off_line_warn"
            " | " + std::string(kOther) + ",firmware_info | :ipc_restart_device,cancel_connect" },
        { "shared camera whose talk mode may change",
            with(full, [](Facts& f) { f.shared = true, f.couldChangeAudioMode = true; }),
            "-:headCell,jv_equipment_information,jv_scene_and_automation,ipc_settings_device_wf_title"
            " | ipc_settings_page_basic_function_txt:ipc_basic_feature_list"
            " | ipc_settings_page_other_function_txt:help_and_feedback | :ipc_restart_device,jv_share_delete" },
        { "shared camera, talk mode fixed, no help",
            with(full, [](Facts& f) { f.shared = true, f.delegateFeedback = false, f.codes = {}; }),
            std::string(kInfo) + " | :jv_share_delete" },
        { "NVR channel without restart",
            with(ownCamera(true), [](Facts& f) { f.nvrChannel = true; }),
            std::string(kInfo) + " | ipc_settings_page_basic_function_txt:ipc_basic_feature_list"
                + " | ipc_settings_page_other_function_txt:help_and_feedback,speech_add_to_desktop,firmware_info" },
        { "no module framework",
            with(full, [](Facts& f) { f.moduleFramework = false, f.dps = Value::Dictionary {}, f.codes = {}, f.showOffline = false; }),
            "-:headCell,jv_equipment_information | ipc_settings_page_basic_function_txt:ipc_basic_feature_list"
            " | ipc_settings_page_value_added_services_txt:ipc_settings_page_value_added_services"
            " | ipc_settings_page_other_function_txt:help_and_feedback | :cancel_connect" },
        { "a delegate that answers nothing",
            with(ownCamera(false), [](Facts& f) { f.delegateFeedback = f.delegateShare = f.delegateDesktop = false; }),
            std::string(kInfo) + " | :cancel_connect" },
        { "no card",
            with(ownCamera(true), [](Facts& f) { f.dps = Value::dict({ { "110", 5 } }); f.delegateShare = f.delegateDesktop = false; }),
            std::string(kInfo) + " | ipc_settings_page_basic_function_txt:ipc_basic_feature_list"
                + " | ipc_settings_page_other_function_txt:help_and_feedback,firmware_info | :cancel_connect" },
        { "a card status that is no number",
            with(ownCamera(true), [](Facts& f) { f.dps = Value::dict({ { "110", "unknown" } }); f.delegateShare = f.delegateDesktop = false; }),
            std::string(kInfo) + " | ipc_settings_page_basic_function_txt:ipc_basic_feature_list"
                + " | ipc_settings_page_storage_txt:ipc_sdcard_settings"
                + " | ipc_settings_page_other_function_txt:help_and_feedback,firmware_info | :cancel_connect" },
        { "capability 13 alone offers the value-added services; 28 without the framework no face page",
            with(ownCamera(true), [](Facts& f) { f.capability = (1ull << 13) | (1ull << 28); f.moduleFramework = false; f.delegateFeedback = false; }),
            "-:headCell,jv_equipment_information | ipc_settings_page_basic_function_txt:ipc_basic_feature_list"
            " | ipc_settings_page_value_added_services_txt:ipc_settings_page_value_added_services | :cancel_connect" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeSections(JarvoSmartCameraSettingRows::build(c.facts, nullptr)), c.sections) << c.what;
}

TEST(CameraSettingRows, EitherPointOfAPairAndAnyDetectionPointShowsItsRow)
{
    struct Case {
        std::vector<const char*> ids;
        const char* row;
    };
    std::vector<Case> cases { { { "192" }, "ipc_settings_display_adjust_title" }, { { "193" }, "ipc_settings_display_adjust_title" },
        { { "194" }, "ipc_settings_siren_adjust_title" }, { { "195" }, "ipc_settings_siren_adjust_title" } };
    for (const char* id : { "134", "139", "106", "168", "170", "161", "187", "198", "140", "167" })
        cases.push_back({ { id }, "ipc_alarm_detected_feature_list" });
    cases.push_back({ { "101", "103", "107", "133" }, nullptr });
    for (const auto& c : cases) {
        Facts f = ownCamera(true);
        for (const char* id : c.ids)
            f.dps.set(id, 1);
        std::string text = describeSections(JarvoSmartCameraSettingRows::build(f, nullptr));
        if (c.row) {
            EXPECT_NE(text.find(c.row), std::string::npos) << c.ids[0];
        } else {
            EXPECT_EQ(text.find("adjust"), std::string::npos) << text;
            EXPECT_EQ(text.find("detected"), std::string::npos) << text;
        }
    }
}

TEST(CameraSettingRows, RowsShowTheCamerasValuesAndTheLastSectionGetsTheTallFooter)
{
    Facts f = ownCamera(true);
    f.dps = *Value::fromJSON(R"({"105": false, "108": "2", "189": "0", "152": "3", "196": "1"})");
    auto sections = JarvoSmartCameraSettingRows::build(f, nullptr);
    std::map<std::string, JarvoSmartCameraSettingRowModel::RowPtr> rows;
    for (const auto& s : sections)
        for (const auto& r : s->rowModels)
            rows[JarvoSmartCameraSettingRows::keyOf(*r)] = r;
    EXPECT_EQ(rows["headCell"]->leftText(), "Hall camera");
    EXPECT_EQ(rows["headCell"]->rightText(), "room_title\xEF\xBC\x9AHall");
    EXPECT_EQ(rows["headCell"]->extData()["page"].stringValue(), "JarvoSmartCameraInfoViewController");
    EXPECT_EQ(rows["ipc_basic_night_vision"]->rightText(), "ipc_basic_night_vision_on");
    EXPECT_EQ(rows["ipc_settings_camera_mode"]->rightText(), "ipc_settings_camera_mode_save");
    EXPECT_EQ(rows["ipc_pir_switch"]->rightText(), "ipc_settings_status_high");
    EXPECT_EQ(rows["ipc_settings_video_layout"]->rightText(), "ipc_settings_video_layout_pano");
    auto hibernate = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(rows["ipc_basic_hibernate"]);
    ASSERT_TRUE(hibernate);
    EXPECT_FALSE(hibernate->switchOn);
    EXPECT_EQ(hibernate->accessoryType(), JarvoSmartCameraAccessoryType::Switch);
    EXPECT_FALSE(hibernate->autoPerformAction());
    EXPECT_EQ(rows["cancel_connect"]->reuseIdentifier(), "JVIPCDeviceOpetationTableViewCell");
    EXPECT_EQ(sections.back()->footerHeight(), 35);
    EXPECT_EQ(sections.front()->footerHeight(), JarvoSmartCameraSettingSectionModel::kDefaultFooterHeight);
    // Without a room the head row has no right text.
    f.roomName.clear();
    EXPECT_FALSE(JarvoSmartCameraSettingRows::build(f, nullptr).front()->rowModels.front()->rightText());
    // A shared camera's head row takes no tap.
    f.shared = true;
    int taps = 0;
    auto shared = JarvoSmartCameraSettingRows::build(f, [&](const std::string&) {
        return JarvoSmartCameraSettingRowModel::Action(std::function<void()>([&] { ++taps; }));
    });
    shared.front()->rowModels.front()->performAction();
    EXPECT_EQ(taps, 0);
    shared.front()->rowModels[1]->performAction();
    EXPECT_EQ(taps, 1);
}

namespace {

class SettingRowsTestPage {
public:
    void plain() { calls.push_back("plain"); }
    void withRow(JarvoSmartCameraSettingRowModel& row) { calls.push_back("row " + row.leftText().value_or("")); }
    void withControl(JarvoSmartCameraSettingRowModel& row, const std::shared_ptr<UIControl>& control)
    {
        calls.push_back("control " + row.leftText().value_or("") + (control ? " set" : " none"));
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(CameraSettingRowModels, ActionsByKindHeightsAndAPageThatIsGone)
{
    auto page = std::make_shared<SettingRowsTestPage>();
    auto a = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText("A", std::nullopt);
    a->setAction(JarvoSmartCameraSettingRowModel::weakAction(page, &SettingRowsTestPage::plain));
    auto b = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn("B", true);
    b->setAction(JarvoSmartCameraSettingRowModel::weakAction(page, &SettingRowsTestPage::withControl));
    auto c = JarvoSmartCameraSettingRowModel::selectionModelWithLeftText("C");
    c->setAction(JarvoSmartCameraSettingRowModel::weakAction(page, &SettingRowsTestPage::withRow));
    a->performAction();
    b->switchValuedChanged(nullptr);
    c->performActionWitObject(nullptr);
    a->performAction2();
    EXPECT_EQ(page->calls, (std::vector<std::string> { "plain", "control B none", "row C" }));
    page.reset();
    a->performAction();
    c->performAction();

    struct Case {
        JarvoSmartCameraSettingRowModel::RowPtr row;
        JarvoSmartCameraAccessoryType accessory;
        bool autoPerform;
    };
    for (const auto& k : std::vector<Case> { { a, JarvoSmartCameraAccessoryType::Arrow, true },
             { b, JarvoSmartCameraAccessoryType::Switch, false }, { c, JarvoSmartCameraAccessoryType::Selection, true },
             { JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText("D", "d"), JarvoSmartCameraAccessoryType::None, true } }) {
        EXPECT_EQ(k.row->accessoryType(), k.accessory);
        EXPECT_EQ(k.row->autoPerformAction(), k.autoPerform);
        EXPECT_EQ(k.row->reuseIdentifier(), "ipc_baseCell");
    }
    a->setRowHeight(0);
    EXPECT_EQ(a->rowHeight(), 56);
    auto section = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels("", { a });
    EXPECT_EQ(section->headerHeight(), 26);
    section->setFooterHeight(0);
    EXPECT_EQ(section->footerHeight(), 0.01);
    auto titled = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels("A header", { a });
    EXPECT_EQ(titled->headerHeight(), JarvoSmartCameraSettingSectionModel::measuredTextHeight("A header") + 36);
    auto twoLines = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels("A header\nwith a second line", { a });
    EXPECT_GT(twoLines->headerHeight(), titled->headerHeight());
    twoLines->setHeaderHeight(40);
    EXPECT_EQ(twoLines->headerHeight(), 40) << "a height set afterwards wins";
}

TEST(CameraSettingLocalizable, ValueTextsByTableAndFallback)
{
    using L = JarvoSmartCameraLocalizable;
    struct Case {
        std::string got, want;
    };
    for (const auto& c : std::vector<Case> {
             { L::textForPirMode("0"), "ipc_settings_status_off" }, { L::textForPirMode("9"), "ipc_settings_status_off" },
             { L::textForPirMode("4"), "ipc_settings_status_on" }, { L::textForAntiFlickerMode("2"), "ipc_settings_anti_flicker_60hz" },
             { L::textForMotionSensitivity("7"), "ipc_motion_sensitivity_high" },
             { L::textForDecibelSensitivity("0"), "ipc_sound_sensitivity_low" },
             { L::textForRecordMode("1"), "ipc_sdcard_record_mode_event" }, { L::textForRecordMode("2"), "ipc_sdcard_record_mode_ctns" },
             { L::textForAlarmTimeInterval("5"), "5ipc_motion_time_unit_mins" },
             { L::textForVideoLayoutMode("9"), "ipc_settings_video_layout_panozoom" },
             { L::textForCameraFlipMode("flip_vertical_mirror"), "ipc_settings_flip_vertical" },
             { L::textForNightVision("1"), "ipc_basic_night_vision_off" }, { L::textForNightVision("0"), "ipc_basic_night_vision_auto" },
         })
        EXPECT_EQ(c.got, c.want);
    EXPECT_FALSE(L::textForChimeType("4"));
    EXPECT_FALSE(L::textForEnumDp("165", "4"));
    EXPECT_FALSE(L::textForEnumDp("134", "1"));
    EXPECT_EQ(L::textForEnumDp("106", "0"), "ipc_motion_sensitivity_low");
    EXPECT_EQ(L::textsForCameraFlipModeArray({ "flip_none", "flip_rotate_180" }),
        (L::Texts { "ipc_settings_status_off", "ipc_settings_flip_rotate" }));
    EXPECT_FALSE(L::textForChimeTune(std::nullopt));
}

namespace {

class PartnerPageDelegate : public JarvoSmartCameraSettingDelegate {
public:
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override { return op == JarvoSmartCameraSettingOperation::H5Panel; }
    void gotoH5PanelWithUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

} // namespace

TEST(CameraSettingPartners, TheCamerasBitsPickTheServicesAndTheThemeNamesTheirIcons)
{
    Value result = *Value::fromJSON(R"([
        {"attributeKey": "ECHO_SUPPORT", "attributeSign": 5, "iconMini": "x", "url": "https://p.example.test/echo"},
        {"attributeKey": "GOOGLE_HOME_SUPPORT", "attributeSign": "6", "url": "https://p.example.test/gh"},
        {"attributeKey": "IFTTT_SUPPORT", "attributeSign": 7},
        {"attributeKey": "OTHER", "attributeSign": 5, "iconMini": "ipc_other"},
        {"attributeKey": "FAR", "attributeSign": 99},
        "not a service"])");
    struct Case {
        std::uint64_t bits;
        std::uint64_t theme;
        std::vector<std::string> icons;
    };
    for (const auto& c : std::vector<Case> { { 1u << 5, 1, { "ipc_echo_icon_white", "ipc_other_white" } },
             { 1u << 5, 0, { "ipc_echo_icon_black", "ipc_other_black" } },
             { (1u << 6) | (1u << 7), 1, { "ipc_google_home_icon_white", "ipc_ifttt_icon_white" } }, { 1u << 4, 1, {} } }) {
        Value kept = JarvoSmartCameraThirdPartySection::retainedServices(result, c.bits, c.theme);
        std::vector<std::string> icons;
        for (const auto& s : kept.arrayValue())
            icons.push_back(s["iconMini"].stringValue());
        EXPECT_EQ(icons, c.icons) << c.bits << "/" << c.theme;
        auto section = JarvoSmartCameraThirdPartySection::section(kept);
        EXPECT_EQ(bool(section), !c.icons.empty());
        if (section) {
            ASSERT_EQ(section->rowModels.size(), 1u);
            EXPECT_EQ(section->rowModels[0]->reuseIdentifier(), "thirdParty");
            EXPECT_EQ(section->rowModels[0]->rowHeight(), 96);
            EXPECT_EQ(section->rowModels[0]->extData()["datas"].arrayValue().size(), c.icons.size());
        }
    }
    EXPECT_TRUE(JarvoSmartCameraThirdPartySection::retainedServices(Value("junk"), ~0ull, 1).arrayValue().empty());
}

TEST(CameraSettingPartners, TheSectionStandsSecondAndPagesOpenOnlyWhereTheDomainRulesAllow)
{
    Facts f = ownCamera(true);
    f.thirdPartySection = JarvoSmartCameraThirdPartySection::section(
        Value::array({ Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "attributeSign", 1 } }) }));
    f.showOffline = true;
    auto sections = JarvoSmartCameraSettingRows::build(f, nullptr);
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(JarvoSmartCameraSettingRows::keyOf(*sections[1]->rowModels[0]), "thirdParty");
    f.moduleFramework = false;
    EXPECT_EQ(describeSections(JarvoSmartCameraSettingRows::build(f, nullptr)).find("thirdParty"), std::string::npos);

    struct Link {
        const char* url;
        const char* key;
        const char* address;
    };
    for (const auto& l : std::vector<Link> { { "https://p.example.test/l", "key1", "https://p.example.test/l?clientId=key1&lang=en" },
             { "https://p.example.test/l?a=1", "key1", "https://p.example.test/l?a=1&clientId=key1&lang=en" },
             { "https://p.example.test/l", "a b&c", "https://p.example.test/l?clientId=a%20b%26c&lang=en" } })
        EXPECT_EQ(JarvoSmartCameraThirdPartySection::partnerAddress(l.url, l.key, "en"), l.address);

    PartnerPageDelegate delegate;
    JXBaseWebViewController::setRemotePageTrust([](const std::string& url) { return url.starts_with("https://trusted.example.test/"); });
    struct Tap {
        Value service;
        bool opens;
    };
    for (const auto& t : std::vector<Tap> {
             { Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "url", "https://trusted.example.test/echo" } }), true },
             { Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "url", "https://elsewhere.example.test/echo" } }), false },
             { Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "url", "http://trusted.example.test/echo" } }), false },
             { Value::dict({ { "attributeKey", "empty" }, { "url", "https://trusted.example.test/echo" } }), false },
             { Value::dict({ { "attributeKey", "ECHO_SUPPORT" } }), false },
         })
        EXPECT_EQ(JarvoSmartCameraThirdPartySection::open(t.service, &delegate, "key1", "en"), t.opens) << t.service.toJSON();
    EXPECT_EQ(delegate.opened, std::vector<std::string> { "https://trusted.example.test/echo?clientId=key1&lang=en" });
    JXBaseWebViewController::setRemotePageTrust(nullptr);
    EXPECT_FALSE(JarvoSmartCameraThirdPartySection::open(
        Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "url", "https://trusted.example.test/echo" } }), &delegate, "k", "en"))
        << "no domain rules installed: nothing opens";
}
