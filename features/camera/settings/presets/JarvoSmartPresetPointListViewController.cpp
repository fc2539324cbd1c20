/*
 * Fills a table with one row per preset slot listed in the camera's schema, under a picture, and
 * opens a configuration page for the tapped row. Loading reads the slot range before the layout is
 * built, because the rows are counted from that range. Each row carries its zero-based index; a
 * tap turns it into the one-based preset number and writes that into the one helper the list hands
 * to the pages it opens. The helper therefore holds the number of the row tapped last.
 */
#include "features/camera/settings/presets/JarvoSmartPresetPointListViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/presets/JarvoSmartPresetPointConfigViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartPresetPointListViewController);
JV_INSTANCE_VARIABLES(JarvoSmartPresetPointListViewController, m_imageView)

std::string JarvoSmartPresetPointListViewController::titleForPreset(std::size_t number)
{
    // The localised text keeps one placeholder; it is filled in by hand so
    // a translation can never be read as a format.
    std::string text = jv_localized("ipc_settings_preset_item");
    std::string value = std::to_string(number);
    // Only the first placeholder is replaced, and the 2 below is its length: for number 3, "Preset
    // %@" becomes "Preset 3". A text without a placeholder gets the number appended after a space.
    auto at = text.find("%@");
    if (at == std::string::npos)
        return text + " " + value;
    return text.replace(at, 2, value);
}

const std::shared_ptr<JarvoSmartPresetPointMQTTHelper>& JarvoSmartPresetPointListViewController::dpHelper()
{
    // Created on first use with the device id of that moment, so setDevId has to come before the
    // first call; a later change of id does not reach an existing helper.
    if (!m_dpHelper)
        m_dpHelper = JarvoSmartPresetPointMQTTHelper::initWithDevId(devId());
    return m_dpHelper;
}

void JarvoSmartPresetPointListViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    loadData();
    createUI();
}

std::string JarvoSmartPresetPointListViewController::jv_naviTitle() const
{
    return jv_localized("ipc_settings_preset_point");
}

void JarvoSmartPresetPointListViewController::loadData()
{
    m_presetRange = dpHelper()->fetchRangeOfPresetPoint();
}

void JarvoSmartPresetPointListViewController::createUI()
{
    double w = JV_ScreenWidth(), top = JV_NaviBarHeight();
    // The height is 0.625 of the width, so a screen 400 points wide gets a picture 250 points
    // high.
    double pictureHeight = w * 2.5 * 0.25;
    m_imageView = std::make_shared<UIImageView>(CGRect { 0, top, w, pictureHeight });
    m_imageView->setImage(ipc_setting_imageNamed("ipc_preset"));
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    view()->addSubview(m_imageView);
    if (auto table = tableView()) {
        double tableTop = top + pictureHeight + 10;
        // The table takes what is left below the picture and its gap of 10; the clamp keeps the
        // height from going negative on a very short screen.
        table->setFrame({ 0, tableTop, w, std::max(0.0, JV_ScreenHeight() - tableTop) });
    }
    initUIData();
}

void JarvoSmartPresetPointListViewController::initUIData()
{
    // No slots: the table stays empty, without header or guide.
    if (auto section = presetSection()) {
        setDatas({ section });
        tableView()->setTableFooterView(tableFooterView());
        tableView()->reloadData();
    }
}

JarvoSmartCameraBaseSettingViewController::SectionPtr JarvoSmartPresetPointListViewController::presetSection()
{
    std::vector<RowPtr> rows;
    std::size_t count = m_presetRange ? m_presetRange->size() : 0;
    auto self = sharedFromThis<JarvoSmartPresetPointListViewController>();
    for (std::size_t i = 0; i < count; ++i) {
        auto row = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText(titleForPreset(i + 1), std::nullopt);
        row->setExtData(Value(std::int64_t(i)));
        row->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JarvoSmartPresetPointListViewController::presetActions));
        rows.push_back(row);
    }
    // A missing range and an empty one both end here, and the null result tells initUIData to
    // leave the table alone.
    if (rows.empty())
        return nullptr;
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_settings_preset_point"), rows);
}

std::shared_ptr<UIView> JarvoSmartPresetPointListViewController::tableFooterView()
{
    double w = JV_ScreenWidth();
    auto footer = std::make_shared<UIView>(CGRect { 0, 0, w, 100 });
    footer->setBackgroundColor(UIColor::clearColor());
    // The label keeps 15 points free on each side: 15 + 70 + 15 adds up to the footer's height of
    // 100.
    auto label = std::make_shared<JVLabel>(CGRect { 15, 15, w - 30, 70 });
    label->setJv_lineSpace(5);
    label->setText(jv_localized("ipc_settings_preset_guide1"));
    // The theme's text colour: white would vanish on the light theme.
    label->setTextColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor()->colorWithAlphaComponent(0.8));
    label->setFont(UIFont::systemFontOfSize(12));
    label->setNumberOfLines(0);
    footer->addSubview(label);
    return footer;
}

void JarvoSmartPresetPointListViewController::presetActions(JarvoSmartCameraSettingRowModel& row)
{
    auto page = std::make_shared<JarvoSmartPresetPointConfigViewController>();
    page->setDevId(devId());
    page->setNaviTitle(row.leftText().value_or(""));
    // The row with index 1 stores "2". This comes before the push because the page expects the
    // number to be in the helper already.
    dpHelper()->setPointNumString(std::to_string(row.extData().intValue() + 1));
    page->setDpHelper(dpHelper());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}
