#include "features/scene/guide/JVAddSceneGuidContentViewController.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVAddSceneGuidContentViewController);

namespace {

JVSceneItemTypeModel item(std::int64_t type, const char* key, const char* icon)
{
    JVSceneItemTypeModel m;
    m.itemType = type;
    m.entityName = jv_localized(key);
    m.iconUrl = std::string("JVSmartSceneModule.bundle/images/") + icon;
    return m;
}


} // namespace

std::vector<JVSceneItemTypeModel> JVAddSceneGuidContentViewController::defaultConditions()
{
    return { item(0, "scene_click_execute", "jv_condition_manual_icon"), item(1, "scene_weather_change", "jv_condition_weather_icon"),
        item(3, "timer", "jv_condition_timer_icon"), item(4, "scene_device_status_change", "jv_condition_device_icon") };
}

std::vector<JVSceneItemTypeModel> JVAddSceneGuidContentViewController::tasks()
{
    return { item(7, "scene_execute_device", "jv_action_device_icon"), item(8, "scene_execute_smart", "jv_action_smart_icon"),
        item(9, "scene_send_message", "jv_action_notice_icon"), item(10, "scene_delay", "jv_action_delay_icon") };
}

bool JVAddSceneGuidContentViewController::actionCategoryAvailable(const JVSceneItemTypeModel& item)
{
    return !(JVAddSceneGuideManager::sharedInstance()->isManualCondition() && item.itemType == 9);
}

void JVAddSceneGuidContentViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double width = JV_ScreenWidth();
    m_table = std::make_shared<UIScrollView>();
    m_table->setBackgroundColor(JXKitTheme::current().app_bg_color);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setShowsHorizontalScrollIndicator(false);
    m_table->setFrame(CGRect::make(25, 0, width - 50, m_tableHeight));
    view()->addSubview(m_table);
    refreshTableView();
}

std::shared_ptr<UIView> JVAddSceneGuidContentViewController::itemMainView() { return view(); }

std::shared_ptr<UIScrollView> JVAddSceneGuidContentViewController::itemScrollView()
{
    (void)view();
    return m_table;
}

void JVAddSceneGuidContentViewController::initData()
{
    if (m_type == 1) {
        m_sections.clear();
        for (const auto& t : tasks())
            m_sections.push_back({ t });
        refreshTableView();
        return;
    }
    setConditionItems(defaultConditions());
    // The cloud adds the kinds the home's devices offer: members coming
    // home (its locks) and recognised faces (its cameras).
    std::weak_ptr<JVAddSceneGuidContentViewController> weak = weakFromThis<JVAddSceneGuidContentViewController>();
    JVSceneConditionCatalogue::shared()->load(false, JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
        [weak](const JVSceneConditionCatalogue::Catalogue& c) {
            auto self = weak.lock();
            if (!self)
                return;
            auto items = defaultConditions();
            for (const auto& d : c.devConditions) {
                if (d.entityType != 11 && d.entityType != 9)
                    continue;
                JVSceneItemTypeModel m = d.entityType == 11 ? item(5, "scene_family_member_go", "jv_condition_member_icon")
                                                            : item(6, "scene_recognize_face", "jv_condition_face_icon");
                if (!d.iconUrl.empty())
                    m.iconUrl = d.iconUrl;
                m.dpModel = d;
                items.push_back(m);
            }
            self->setConditionItems(items);
        },
        // The catalogue's failure is shown where it loads; the defaults stay.
        [](const NSError&) {});
}

void JVAddSceneGuidContentViewController::setConditionItems(const std::vector<JVSceneItemTypeModel>& items)
{
    Section manual, others;
    for (const auto& i : items)
        (i.itemType == 0 ? manual : others).push_back(i);
    m_sections = { manual, others };
    refreshTableView();
}

void JVAddSceneGuidContentViewController::selectRow(std::size_t section, std::size_t row)
{
    if (section >= m_sections.size() || row >= m_sections[section].size())
        return;
    const auto& it = m_sections[section][row];
    Value info = Value::dict({ { "itemType", it.itemType }, { "entityName", it.entityName }, { "iconUrl", it.iconUrl },
        { "dpEntityType", it.dpModel.entityType }, { "dpEntitySubId", it.dpModel.entitySubId } });
    // Posted even for a dimmed row: the guide says why it opens nothing.
    if (m_type == 0)
        NSNotificationCenter::defaultCenter().post(kJVSceneGuidSelectConditionNotification, nullptr,
            Value::dict({ { "conditionCategory", info } }));
    else
        NSNotificationCenter::defaultCenter().post(kJVSceneGuidSelectActionNotification, nullptr,
            Value::dict({ { "actionCategory", info } }));
}

void JVAddSceneGuidContentViewController::refreshTableView()
{
    if (!m_table)
        return;
    for (const auto& r : m_rows)
        r->removeFromSuperview();
    m_rows.clear();
    double width = m_table->frame().size.width;
    double y = 0;
    std::weak_ptr<JVAddSceneGuidContentViewController> weak = weakFromThis<JVAddSceneGuidContentViewController>();
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& section = m_sections[s];
        for (std::size_t r = 0; r < section.size(); ++r) {
            const auto& it = section[r];
            bool available = m_type == 0 || actionCategoryAvailable(it);
            auto row = std::make_shared<UIControl>();
            row->setFrame(CGRect::make(0, y, width, kRowHeight));
            row->setBackgroundColor(JV_HexColor(0xFFFFFF));
            row->setAccessibilityIdentifier("guide_item_" + std::to_string(it.itemType));
            // One card per section: only its outer corners are round.
            unsigned corners = 0;
            if (r == 0)
                corners |= kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner;
            if (r + 1 == section.size())
                corners |= kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner;
            if (corners) {
                row->layer()->setCornerRadius(16);
                row->layer()->setMaskedCorners(corners);
                row->layer()->setMasksToBounds(true);
            }
            auto icon = std::make_shared<UIImageView>(CGRect::make(16, (kRowHeight - 36) / 2, 36, 36));
            if (it.iconUrl.find("http") != std::string::npos)
                jv_setImageWithURL(icon, it.iconUrl, UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
            else
                icon->setImage(UIImage::imageNamed(it.iconUrl));
            row->addSubview(icon);
            auto text = std::make_shared<UILabel>(CGRect::make(16 + 36 + 12, (kRowHeight - 20) / 2, width - 64 - 16 - 16 - 10, 20));
            text->setText(it.entityName);
            text->setFont(UIFont::systemFontOfSize(16));
            text->setTextColor(JV_HexColor(0x02242C));
            row->addSubview(text);
            auto arrow = std::make_shared<UIImageView>(CGRect::make(width - 16 - 16, (kRowHeight - 16) / 2, 16, 16));
            arrow->setImage(UIImage::imageNamed(available ? "DURezadIviverirArovudeVir.bundle/cell_view_arrow"
                                                          : "JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon"));
            row->addSubview(arrow);
            for (const auto& v : std::vector<std::shared_ptr<UIView>> { icon, text, arrow })
                v->setAlpha(available ? 1.0 : 0.4);
            row->addTarget(
                [weak, s, r](UIControl&) {
                    if (auto self = weak.lock())
                        self->selectRow(s, r);
                },
                UIControlEventTouchUpInside);
            m_table->addSubview(row);
            m_rows.push_back(row);
            y += kRowHeight;
        }
        if (!section.empty())
            y += kSectionGap;
    }
    m_table->setContentSize({ width, y });
}
