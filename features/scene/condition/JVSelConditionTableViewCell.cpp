/*
 * Fills a menu row from its item and, when tapped, opens the value picker for the row's weather
 * kind. The item's raw model supplies the title and the kind to open, and its custom data may
 * carry a condition whose value becomes the subtitle. The static helpers hold the matching, event
 * lookup and navigation, so they work without a cell.
 */
#include "features/scene/condition/JVSelConditionTableViewCell.h"

#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSelConditionTableViewCell);

// Each call makes a new view, because a view can sit in only one superview and so every cell needs
// its own.
std::shared_ptr<UIView> JVSelConditionTableViewCell::makeSelectBackView()
{
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(JV_HexColor(0xF8F8F8));
    return view;
}

const std::shared_ptr<UIView>& JVSelConditionTableViewCell::selectBackView()
{
    if (!m_selectBackView)
        m_selectBackView = makeSelectBackView();
    return m_selectBackView;
}

void JVSelConditionTableViewCell::initView()
{
    JVSceneLeftRightLabelTableViewCell::initView();
    setSelectionStyle(UITableViewCellSelectionStyle::Default);
    setSelectedBackgroundView(selectBackView());
    // The content view lies above the selected background, so it has to be clear for that colour
    // to show.
    contentView()->setBackgroundColor(UIColor::clearColor());
}

std::string JVSelConditionTableViewCell::subtitleFor(const JarvoSmartSceneConditionModel* condition, const std::string& subId)
{
    if (!condition || condition->entityType != 3 || condition->entitySubIds != subId)
        return {};
    // The last colon is used, so "a:b:c" gives "c". Text without a colon gives no subtitle.
    auto at = condition->exprDisplay.rfind(':');
    return at == std::string::npos ? std::string() : condition->exprDisplay.substr(at + 1);
}

std::string JVSelConditionTableViewCell::eventOfWeatherKind(const std::string& subId)
{
    static const std::pair<const char*, const char*> kEvents[] = {
        { "temp", "5lldnkDIEvZieuywhUjBR" },
        { "humidity", "5yStTid3h3zWZM6I7XhCS" },
        { "condition", "2Hpmd9iqNWGzJu3OQSoLN" },
        { "pm25", "2oYSI43Im6bKoP1V2JtiG" },
        { "aqi", "1hkWWv94VaD0DZODfIsYN" },
        { "sunsetrise", "5asWCPw36Q0SnSJQQVEPt" },
    };
    for (const auto& [kind, event] : kEvents)
        if (subId == kind)
            return event;
    return {};
}

void JVSelConditionTableViewCell::cellWillAppear()
{
    auto row = item();
    const auto kind = row ? row->rawModelAs<JarvoSmartSceneDPModel>() : JarvoSmartSceneDPModel {};
    titleLabel()->setText(kind.entityName);
    std::shared_ptr<JarvoSmartSceneConditionModel> handed;
    if (row && row->customData()["conditionModel"].isDictionary())
        handed = JarvoSmartSceneConditionModel::fromJSON(row->customData()["conditionModel"]);
    // The subtitle is set even when there is no condition, since a reused cell would otherwise
    // keep the text of its former row.
    subTitleLabel()->setText(subtitleFor(handed.get(), kind.entitySubId));
    setNeedsLayout();
}

void JVSelConditionTableViewCell::openWeatherKind(const JarvoSmartSceneDPModel& kind, const std::shared_ptr<UINavigationController>& nav)
{
    // Without a navigation controller nothing is pushed and no event is recorded.
    if (!nav)
        return;
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    // The kind and select type are set before the push, so the picker has them when its view
    // loads.
    picker->setModel(kind);
    picker->setSelectType(0);
    nav->pushViewController(picker, true);
    if (auto event = eventOfWeatherKind(kind.entitySubId); !event.empty())
        jv_usageEvent(event);
}

void JVSelConditionTableViewCell::didSelectRow()
{
    auto row = item();
    if (!row)
        return;
    auto top = JV_TopViewController();
    openWeatherKind(row->rawModelAs<JarvoSmartSceneDPModel>(), top ? top->navigationController() : nullptr);
}
