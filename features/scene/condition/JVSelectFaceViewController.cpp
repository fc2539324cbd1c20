/*
 * Loads the home's faces, lets the user tick them and writes the ticks back as conditions. Opening
 * the screen starts the request; its answer goes through handleResult, which builds the list,
 * ticks what the edited rule already names and fills the table. m_allItems is the working list:
 * taps change the ticks there, and the bar item reads them from there, while m_groups, m_faces and
 * m_unKnowns stay as loaded. m_loaded separates "nothing ticked" from "nothing loaded", so a rule
 * is touched only after a list was really shown.
 */
#include "features/scene/condition/JVSelectFaceViewController.h"

#include "features/scene/condition/JVConditionDeviceName.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVSelectFaceTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVConditionIdList.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelectFaceViewController);

namespace {

constexpr std::int64_t kFace = 9;

// Puts commas only between parts: "12" and "15" give "12,15", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : ",") + part;
    return out;
}

std::shared_ptr<JarvoSmartSceneConditionModel> faceCondition(const std::string& camera, const std::string& subIds,
    const Value& expr, const std::string& names)
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityId = camera;
    c->entityType = kFace;
    c->entitySubIds = subIds;
    c->expr = expr;
    c->entityName = names;
    // The names are stored twice, as the condition's entity name and under "members".
    c->extraInfo = Value::dict({ { "members", names } });
    c->exprDisplay = jv_localized("scene_face_detect") + ":" + JVSelectFaceViewController::getCameraNameWithId(camera);
    return c;
}

} // namespace

// Sorts the ticked entries by kind, then makes at most one condition for each kind. Persons 12 and
// 15 ticked together give a single condition with
// [["$bknow","==",true],["$faceId","inRange","12,15"]], and a ticked group adds a second one on
// "$groupId". With nothing ticked the result is empty.
JVSelectFaceViewController::Conditions JVSelectFaceViewController::conditionsFor(const std::string& cameraDevId,
    const std::vector<JarvoFaceModel>& items)
{
    std::vector<std::string> personIds, personNames, groupIds, groupNames;
    const JarvoFaceModel* stranger = nullptr;
    for (const auto& item : items) {
        if (!item.selected)
            continue;
        if (item.type == JarvoFaceModel::Person) {
            personIds.push_back(item.faceId);
            personNames.push_back(item.name);
        } else if (item.type == JarvoFaceModel::Group) {
            groupIds.push_back(item.faceId);
            groupNames.push_back(item.name);
        } else {
            // Points into the caller's list, which outlives this call, so no copy is needed.
            stranger = &item;
        }
    }
    Conditions out;
    auto known = [](const char* variable, const std::vector<std::string>& ids) {
        return Value::array({ Value::array({ "$bknow", "==", true }), Value::array({ variable, "inRange", joined(ids) }) });
    };
    if (!personIds.empty())
        out.push_back(faceCondition(cameraDevId, "bknow,faceId", known("$faceId", personIds), joined(personNames)));
    if (!groupIds.empty())
        out.push_back(faceCondition(cameraDevId, "bknow,groupId", known("$groupId", groupIds), joined(groupNames)));
    if (stranger)
        out.push_back(faceCondition(cameraDevId, "bknow", Value::array({ Value::array({ "$bknow", "==", false }) }), stranger->name));
    return out;
}

// Reads back what conditionsFor writes, so the two must keep the same expression shape. Person and
// group ids go into one list. Null entries, other condition types, other cameras and expressions
// that are too short are skipped.
std::vector<std::string> JVSelectFaceViewController::selectedIdsIn(const Conditions& conditions, const std::string& cameraDevId)
{
    std::vector<std::string> out;
    for (const auto& c : conditions) {
        if (!c || c->entityType != kFace || c->entityId != cameraDevId)
            continue;
        const Value& first = c->expr[0];
        if (!first.isArray() || first.arrayValue().size() < 3)
            continue;
        // Tested before the second part is read, because a stranger's expression has only this
        // one. It carries no id, so the word "unknown" stands in for it and is compared with
        // faceId like any other id.
        if (!first[2].boolValue()) {
            out.push_back("unknown");
            continue;
        }
        const Value& second = c->expr[1];
        if (!second.isArray() || second.arrayValue().size() < 3)
            continue;
        for (auto& id : jv_conditionIdList(second[2].stringValue()))
            out.push_back(std::move(id));
    }
    return out;
}

void JVSelectFaceViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    initView();
}

void JVSelectFaceViewController::initView()
{
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    // The order of these three calls doesn't matter to the table: tableView() creates it on
    // demand, so an answer can fill it whether or not it has been added to the view yet.
    loadCloudFaces();
    initTopBar();
    initTableView();
}

void JVSelectFaceViewController::initTopBar()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_select_member")));
    auto next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    next->setAccessibilityIdentifier("scene_face_next");
    auto theme = JVTheme::theme();
    next->setNormalTintColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    next->setTargetAction(sharedFromThis<JVSelectFaceViewController>(), &JVSelectFaceViewController::rightItemTapped);
    setJv_topBarRightItem(*this, next);
}

void JVSelectFaceViewController::initTableView() { view()->addSubview(tableView()); }

std::int64_t JVSelectFaceViewController::homeId() { return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(); }

std::string JVSelectFaceViewController::getCameraNameWithId(const std::string& devId) { return jv_conditionDeviceName(devId); }

const std::shared_ptr<JarvoSmartRequest>& JVSelectFaceViewController::faceRequest()
{
    if (!m_faceRequest)
        m_faceRequest = std::make_shared<JarvoSmartRequest>();
    return m_faceRequest;
}

void JVSelectFaceViewController::loadCloudFaces()
{
    auto request = faceRequest();
    // The callback holds the screen weakly, so an answer that arrives after the screen has gone is
    // dropped. Both callbacks hold the request itself, which keeps it alive until they are
    // released.
    std::weak_ptr<JVSelectFaceViewController> weak = weakFromThis<JVSelectFaceViewController>();
    request->requestWithApiName("jarvo.m.ai.face.person.group.get",
        Value::dict({ { "gid", homeId() } }), "1.0",
        [weak, request](const Value& answer) {
            // An answer that isn't an array is ignored, and m_loaded stays false just as after an
            // error.
            if (auto self = weak.lock(); self && answer.isArray())
                self->handleResult(answer);
        },
        [request](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSelectFaceViewController::handleResult(const Value& answer)
{
    std::vector<JarvoFaceModel> groups, faces;
    for (const auto& entry : answer.arrayValue()) {
        auto face = JarvoFaceModel::fromJSON(entry);
        (face.type == JarvoFaceModel::Group ? groups : faces).push_back(face);
    }
    // The list has to exist before the ticks are set, since initSelectStatus works on m_allItems,
    // and the ticks have to be set before rebuild() passes the entries to the rows.
    createDatasource(groups, faces);
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    // Without a rule being edited, no entry starts ticked.
    m_selectedIds = scene ? selectedIdsIn(scene->conditions, m_cameraDevId) : std::vector<std::string> {};
    initSelectStatus();
    m_loaded = true;
    rebuild();
}

void JVSelectFaceViewController::createDatasource(const std::vector<JarvoFaceModel>& groups, const std::vector<JarvoFaceModel>& faces)
{
    m_groups = groups;
    m_faces = faces;
    m_unKnowns = { JarvoFaceModel::stranger() };
    // Entries of one kind must stay next to each other, because rebuild() starts a new section
    // whenever the type changes.
    m_allItems = groups;
    m_allItems.insert(m_allItems.end(), faces.begin(), faces.end());
    m_allItems.insert(m_allItems.end(), m_unKnowns.begin(), m_unKnowns.end());
}

void JVSelectFaceViewController::initSelectStatus()
{
    // Overwrites each tick, so an entry the rule doesn't name ends up unticked whatever it was
    // before.
    for (auto& item : m_allItems)
        item.selected = std::find(m_selectedIds.begin(), m_selectedIds.end(), item.faceId) != m_selectedIds.end();
}

const std::shared_ptr<JVTableView>& JVSelectFaceViewController::tableView()
{
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableView->setBackgroundColor(JV_HexColor(0xF7F7F7));
        m_tableView->setSeparatorColor(UIColor::clearColor());
        // The cell class is registered once, when the table is made; rebuild() relies on the same
        // "CELL_ID".
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("CELL_ID", "JVSelectFaceTableViewCell"); },
            "JVSmartSceneModule");
    }
    return m_tableView;
}

void JVSelectFaceViewController::rebuild()
{
    std::weak_ptr<JVSelectFaceViewController> weak = weakFromThis<JVSelectFaceViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        std::int32_t section = -1;
        for (std::size_t i = 0; i < m_allItems.size(); ++i) {
            const auto& item = m_allItems[i];
            // A heading is added only when the type changes, so two groups, one person and the
            // stranger make three sections, and a kind without entries gets no heading.
            if (item.type != section) {
                section = item.type;
                const char* key = section == JarvoFaceModel::Group ? "scene_group"
                    : section == JarvoFaceModel::Person            ? "scene_acquaintance"
                                                                   : "scene_stranger";
                m.section(key).headerHeight(44).footerHeight(0.01).headerTitle(jv_localized(key))
                    .viewName("JVSelectFaceSectionHeaderView");
            }
            // The row keeps its position in m_allItems rather than in its section, which is the
            // index tapItem() expects. The screen is held weakly because it owns the table, and a
            // strong reference from the row's block would keep both alive.
            m.cell("CELL_ID").height(JVSelectFaceTableViewCell::cellHeight()).accessibilityIdentifier("scene_face_" + item.faceId)
                .rawModel(item).selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->tapItem(i);
                });
        }
    });
}

void JVSelectFaceViewController::tapItem(std::size_t index)
{
    // A position past the end of the current list is ignored.
    if (index >= m_allItems.size())
        return;
    m_allItems[index].selected = !m_allItems[index].selected;
    // The cells take their tick from the model given to the row, so a changed tick shows only
    // after the rows are set up again.
    rebuild();
}

void JVSelectFaceViewController::jv_naviRightItemAction()
{
    // In the guide the ticks are its conditions, none included; after a
    // failed load there were no ticks to make, and what the guide held stays.
    // It never writes the editor's rule.
    if (JVAddSceneGuideManager::isInGuide()) {
        if (m_loaded)
            JVAddSceneGuideManager::sharedInstance()->takeConditions(conditionsFor(m_cameraDevId, m_allItems));
        else
            JVAddSceneGuideManager::backToGuideVC();
        return;
    }
    auto session = JVSceneEditManager::sharedInstance();
    auto scene = session->currentSceneModel();
    // With no rule being edited there is nothing to write to, and the screen stays where it is.
    if (!scene)
        return;
    if (m_loaded) {
        // The camera's face conditions are replaced whole; other cameras' stay.
        Conditions old;
        for (const auto& c : scene->conditions)
            if (c && c->entityType == kFace && c->entityId == m_cameraDevId)
                old.push_back(c);
        if (!old.empty())
            session->removeConditions(old);
        // Runs after the removal; added earlier, the new conditions would match the same camera
        // and type test and be removed with the old ones.
        for (const auto& c : conditionsFor(m_cameraDevId, m_allItems))
            session->addCondition(c, -1);
    }
    // Reached after a failed load too, in which case the editor comes back with its rule
    // unchanged.
    JVConditionHandBack::backToEditor(*this);
}
