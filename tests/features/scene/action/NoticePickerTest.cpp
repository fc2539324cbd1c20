// The notice picker against the local cloud: the quotas and receivers it
// asks for, the rows it shows from them, when Next is lit, and the notice
// actions Next leaves in the edited rule and the cloud keeps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVNoticePurchaseCard.h"
#include "features/scene/action/JVSelectNotifyCell.h"
#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;

// The brand's value-added list in an order of its own, or failing.
class OrderedValueAdded : public NSObject, public JVValueAddedServiceProtocol {
    JV_CLASS(OrderedValueAdded, NSObject)
public:
    static inline std::vector<std::string> keys;
    static inline bool fails = false;
    static inline int asked = 0;
    void getThirdPartyInfoService(std::function<void(const Value&)> success, std::function<void(const NSError&)> failure) override
    {
        ++asked;
        if (fails) {
            failure(NSError("JVValueAdded", 1, "no list"));
            return;
        }
        Value list = Value::array({ Value::dict({ { "nameKey", "personal_other_service" }, { "url", "https://p.test/x" } }) });
        for (const auto& key : keys)
            list.append(Value::dict({ { "nameKey", key }, { "url", "https://p.test/" + key } }));
        success(list);
    }
    std::string handleThirdPartyUrl(const Value& item) const override { return item["url"].stringValue() + "?who=me"; }
};
JV_REGISTER_CLASS(OrderedValueAdded);

// What the manager tells its delegate: the ways listed each time.
class RecordingRefresh : public JVSelectNotifyManagerRefreshDelegate {
public:
    std::vector<std::vector<unsigned>> told;
    void JVSelectNotifyManager_shouldRefreshData(JVSelectNotifyManager&,
        const std::vector<std::shared_ptr<JVSceneNotityModel>>& list) override
    {
        std::vector<unsigned> types;
        for (const auto& way : list)
            types.push_back(way->type);
        told.push_back(types);
    }
};

class NoticePicker : public SceneActionFixture {
protected:
    void TearDown() override
    {
        JarvoUser::sharedInstance()->setMobile("");
        SceneActionFixture::TearDown();
    }

    // The editor of a saved automation, its actions as given.
    void openSavedRule(const std::vector<ActionPtr>& actions)
    {
        ASSERT_TRUE(automation("Tell me"));
        showTab(true);
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("auto_edit_0") != nullptr; }))
            << UITestDriver::viewDump();
        ASSERT_TRUE(tap("auto_edit_0") && editorArrived());
        ASSERT_TRUE(editor());
        auto session = JVSceneEditManager::sharedInstance();
        session->removeActions(session->currentSceneModel()->actions);
        for (const auto& action : actions)
            session->addAction(action, -1);
    }
    // The picker from the editor, once the paid ways are listed.
    std::shared_ptr<JVSelectNotifyViewController> openPicker()
    {
        addAction("Send a notice");
        EXPECT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("send_sms") != nullptr; }))
            << UITestDriver::viewDump();
        settle();
        return top<JVSelectNotifyViewController>();
    }
    static std::shared_ptr<JVSelectNotifyCell> row(const char* id)
    {
        return std::dynamic_pointer_cast<JVSelectNotifyCell>(UITestDriver::findViewWithAccessibilityIdentifier(id));
    }
    // The second line a row shows, "" when hidden.
    static std::string subtitle(const char* id)
    {
        auto cell = row(id);
        return cell && !cell->subTitleLabel()->isHidden() ? cell->subTitleLabel()->text() : std::string();
    }
    static std::vector<std::string> executors()
    {
        std::vector<std::string> list;
        for (const auto& a : JVSceneEditManager::sharedInstance()->currentSceneModel()->actions)
            list.push_back(a->actionExecutor);
        return list;
    }
    std::string ownerName()
    {
        auto owner = cloud->store().account("owner-uid");
        return !owner ? "" : !owner->nickname.empty() ? owner->nickname : owner->username;
    }
};

} // namespace

// Each paid way holds its own quota from the cloud and, for a saved rule,
// who receives it and whose package pays; a checked row names them.
TEST_F(NoticePicker, EachWayHoldsItsOwnQuotaAndASavedRulesReceiversShowUnderItsCheckedRow)
{
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kCall, 3, 1900000000, 2);
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kSms, 5, 1800000000, 1);
    JarvoUser::sharedInstance()->setMobile("13800000000");
    openSavedRule({});
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    auto manager = picker->notifyManager();
    ASSERT_TRUE(until([&] { return manager->callServiceModel()->callRemainingTimes == 3 && manager->smsServiceModel()->smsRemainingTimes == 5; }));
    ASSERT_TRUE(until([&] { return !manager->smsServiceModel()->smsPackageUser.empty(); }));
    const auto& call = *manager->callServiceModel();
    const auto& sms = *manager->smsServiceModel();
    EXPECT_EQ(call.callExpireDate, 1900000000);
    EXPECT_EQ(call.callPackageStatus, 2);
    EXPECT_EQ(sms.smsExpireDate, 1800000000);
    EXPECT_EQ(sms.smsPackageStatus, 1);
    EXPECT_EQ(call.callPackageUser, ownerName());
    EXPECT_EQ(sms.smsPackageUser, ownerName());
    // The call fills only the call's fields, the SMS only its own.
    EXPECT_EQ(call.smsRemainingTimes, 0u);
    EXPECT_EQ(sms.callRemainingTimes, 0u);
    EXPECT_EQ(call.smsUserList.count(), 0u);

    // Unchecked rows show no second line; a checked paid row its receivers.
    EXPECT_EQ(subtitle("send_phone"), "");
    ASSERT_TRUE(tap("send_phone"));
    EXPECT_TRUE(picker->callSelected());
    EXPECT_EQ(subtitle("send_phone"), std::string("Call to:") + ownerName());
    EXPECT_TRUE(row("send_phone")->subTitleLabel()->textColor()->isEqual(*JV_HexColor(0x81828B)));
    ASSERT_TRUE(tap("send_sms"));
    EXPECT_EQ(subtitle("send_sms"), std::string("SMS to:") + ownerName());
    EXPECT_GE(row("send_sms")->frame().size.height, JVSelectNotifyCell::kHeight);
    // A row reads as one item, its way with its receivers; its labels are no items of their own.
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel(row("send_sms")->titleLabel()->text() + ", " + subtitle("send_sms")), row("send_sms"));
    EXPECT_EQ(jv_enclosingAccessibilityElement(*row("send_sms")->titleLabel()), row("send_sms").get());
    // Both paid by the one account: the footer says it once.
    EXPECT_EQ(picker->fromLabel()->text(), std::string("Paid by the package of ") + ownerName());
    ASSERT_TRUE(tap("send_message_center"));
    EXPECT_EQ(subtitle("send_message_center"), "") << "push has no receivers";
    // Each row's picture is its way's.
    for (auto [id, type] : { std::pair { "send_message_center", 0u }, std::pair { "send_phone", 1u }, std::pair { "send_sms", 2u } }) {
        ASSERT_TRUE(row(id)) << id;
        EXPECT_EQ(row(id)->notifyType(), type);
        EXPECT_TRUE(row(id)->iconImageView()->image()) << id;
        EXPECT_EQ(JVSelectNotifyCell::iconName(type).find("jv_scene_notify_"), std::string("JVSmartSceneModule.bundle/images/").size());
    }
}

// A rule not saved yet has no receivers: they are not asked for.
TEST_F(NoticePicker, ANewRuleAsksForTheQuotasButNoReceivers)
{
    std::size_t callers = cloud->receivedCount("jarvo.m.linkage.voice.config.user.query");
    std::size_t texters = cloud->receivedCount("jarvo.m.notification.subscribe.linkage.usage");
    std::size_t calls = cloud->receivedCount("jarvo.m.mobile.voice.times.count");
    std::size_t texts = cloud->receivedCount("jarvo.m.notification.subscribe.info");
    showTab(true);
    newRule(false);
    // An automation's condition: the plug turning on.
    JVSceneEditManager::sharedInstance()->addCondition(JarvoSmartSceneConditionModel::fromJSON(Value::dict({ { "entityType", 1 },
        { "entityId", kPlug }, { "entitySubIds", "1" }, { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } })), -1);
    ASSERT_TRUE(JVSceneEditManager::sharedInstance()->currentSceneModel()->sceneId.empty());
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(until([&] {
        return cloud->receivedCount("jarvo.m.mobile.voice.times.count") == calls + 1
            && cloud->receivedCount("jarvo.m.notification.subscribe.info") == texts + 1;
    }));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.voice.config.user.query"), callers);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.notification.subscribe.linkage.usage"), texters);
    EXPECT_EQ(picker->notifyManager()->callServiceModel()->callUserList.count(), 0u);
}

// Next is lit only while a way is picked; with none it does nothing.
TEST_F(NoticePicker, NextIsLitOnlyWhileAWayIsPickedAndOtherwiseDoesNothing)
{
    openSavedRule({});
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    auto primary = JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF);
    // As the bar draws it.
    auto lit = [&] {
        auto button = UITestDriver::findViewWithAccessibilityIdentifier("send_message_next");
        for (const auto& view : button ? button->subviews() : std::vector<std::shared_ptr<UIView>> {})
            if (auto label = std::dynamic_pointer_cast<UILabel>(view))
                return label->textColor()->isEqual(*primary);
        ADD_FAILURE() << UITestDriver::viewDump();
        return false;
    };
    EXPECT_FALSE(picker->canClickNext());
    EXPECT_FALSE(lit());
    ASSERT_TRUE(tap("send_message_next"));
    EXPECT_EQ(top<JVSelectNotifyViewController>(), picker) << "nothing picked: Next stays";
    EXPECT_TRUE(executors().empty());
    ASSERT_TRUE(tap("send_message_center"));
    EXPECT_TRUE(picker->pushMessageSelected());
    EXPECT_TRUE(lit());
    ASSERT_TRUE(tap("send_message_center"));
    EXPECT_FALSE(lit());
    ASSERT_TRUE(tap("send_message_center"));
    ASSERT_TRUE(tap("send_message_next"));
    ASSERT_TRUE(until([&] { return editor() != nullptr; }));
    EXPECT_EQ(executors(), std::vector<std::string> { "appPushTrigger" });
}

// A rule's notices start picked; Next keeps what is still picked where it
// stands, removes what is not, and appends a bare notice for a new way,
// which the cloud keeps as its executor alone.
TEST_F(NoticePicker, NextKeepsPickedNoticesRemovesTheRestAndAppendsBareNewOnes)
{
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kSms, 2);
    JarvoUser::sharedInstance()->setMobile("13800000000");
    auto lamp = switchAction(kLamp, true);
    auto firstCall = JarvoSmartSceneActionFactory::createCallAction();
    auto call = JarvoSmartSceneActionFactory::createCallAction();
    auto device = JarvoSmartSceneActionModel::fromJSON(lamp);
    openSavedRule({ firstCall, device, call });
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->callSelected());
    EXPECT_FALSE(picker->pushMessageSelected());
    EXPECT_FALSE(picker->smsSelected());
    EXPECT_EQ(picker->callActionModel(), call) << "the last call of the rule";
    ASSERT_TRUE(picker->messageActionModel());
    EXPECT_EQ(picker->messageActionModel()->actionExecutor, "appPushTrigger") << "a fresh record for a way without one";
    EXPECT_TRUE(row("send_phone")->checked());
    EXPECT_FALSE(row("send_sms")->checked());

    // Unchanged: nothing is added or removed.
    ASSERT_TRUE(tap("send_message_next"));
    ASSERT_TRUE(until([&] { return editor() != nullptr; }));
    const auto& actions = JVSceneEditManager::sharedInstance()->currentSceneModel()->actions;
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[2], call);

    picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(until([&] { return picker->notifyManager()->smsServiceModel()->smsRemainingTimes == 2; }));
    ASSERT_TRUE(tap("send_phone"));
    ASSERT_TRUE(tap("send_sms"));
    ASSERT_TRUE(tap("send_message_next"));
    ASSERT_TRUE(until([&] { return editor() != nullptr; }));
    // The last call goes; the first one, not the way's action, stays.
    EXPECT_EQ(executors(), (std::vector<std::string> { "mobileVoiceSend", "dpIssue", "smsSend" }));
    auto sms = JVSceneEditManager::sharedInstance()->currentSceneModel()->actions.back();
    EXPECT_EQ(sms->entityName, "Text message");
    EXPECT_TRUE(sms->entityId.empty());
    EXPECT_EQ(sms->executorProperty.count(), 0u);
    EXPECT_EQ(sms->extraProperty.count(), 0u);

    JVSceneEditManager::sharedInstance()->removeAction(firstCall);
    saveAs("Tell me");
    auto saved = cloudRuleNamed("Tell me");
    ASSERT_TRUE(saved);
    // On the wire a notice is its executor alone.
    const Value& kept = (*saved)["actions"];
    ASSERT_EQ(kept.count(), 2u) << kept.toJSON();
    EXPECT_EQ(kept[1]["actionExecutor"].stringValue(), "smsSend");
    EXPECT_TRUE(kept[1]["entityId"].isNull()) << kept.toJSON();
    EXPECT_TRUE(kept[1]["executorProperty"].isNull()) << kept.toJSON();
}

// A saved SMS whose package ran out shows the cloud's note in red under
// its checked row; picked again with a quota left, the note goes.
TEST_F(NoticePicker, AnExpiredPackagesNoteShowsInRedUntilTheWayIsPickedAgainWithAQuota)
{
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kSms, 1);
    JarvoUser::sharedInstance()->setMobile("13800000000");
    auto sms = JarvoSmartSceneActionFactory::createSmsAction();
    sms->actionDisplayNew = Value::dict({ { "package_has_expired", Value::array({ "The SMS package has run out" }) } });
    openSavedRule({ sms });
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(subtitle("send_sms"), "The SMS package has run out");
    EXPECT_TRUE(row("send_sms")->subTitleLabel()->textColor()->isEqual(*JV_HexColor(0xFF584F)));
    EXPECT_EQ(JVSelectNotifyCell::getRedStringWithNotifyModel(*picker->notifyManager()->callServiceModel()), "")
        << "the call reads its own entry";
    ASSERT_TRUE(until([&] { return picker->notifyManager()->smsServiceModel()->smsRemainingTimes == 1; }));
    ASSERT_TRUE(until([&] { return !picker->notifyManager()->smsServiceModel()->smsPackageUser.empty(); }));
    ASSERT_TRUE(tap("send_sms"));
    EXPECT_FALSE(picker->smsSelected());
    EXPECT_EQ(subtitle("send_sms"), "") << "an unchecked row shows no note";
    const auto& kept = JVSceneEditManager::sharedInstance()->currentSceneModel()->actions.at(0);
    EXPECT_TRUE(kept->actionDisplayNew.isDictionary()) << "taken off, the note stays on the action";
    ASSERT_TRUE(tap("send_sms"));
    EXPECT_TRUE(picker->smsSelected());
    EXPECT_FALSE(kept->actionDisplayNew.isDictionary());
    EXPECT_EQ(subtitle("send_sms"), std::string("SMS to:") + ownerName());
}

// The paid ways come in the order the brand's list names them, after push;
// the delegate hears push alone first; a failed list leaves push alone
// and is not asked for again.
TEST_F(NoticePicker, ThePaidWaysFollowTheBrandsListAndAFailedListLeavesPushAlone)
{
    struct Registered {
        Registered() { JVModule::registService(OrderedValueAdded::kClassName, JVValueAddedServiceProtocol::kProtocolName); }
        ~Registered()
        {
            JVModule::moduleService()->unregistServiceOfProtocol(JVValueAddedServiceProtocol::kProtocolName);
            OrderedValueAdded::fails = false;
            OrderedValueAdded::keys.clear();
        }
    } registered;
    struct Case {
        std::vector<std::string> keys;
        bool fails;
        std::vector<unsigned> ways;
    } cases[] = {
        { { "personal_push_sms_service", "personal_push_call_service" }, false, { 0, 2, 1 } },
        { { "personal_push_call_service", "personal_push_sms_service", "personal_push_call_service" }, false, { 0, 1, 2 } },
        { { "personal_push_sms_service" }, false, { 0, 2 } },
        { { "personal_push_sms_service" }, true, { 0 } },
    };
    for (const auto& c : cases) {
        OrderedValueAdded::keys = c.keys;
        OrderedValueAdded::fails = c.fails;
        OrderedValueAdded::asked = 0;
        auto manager = std::make_shared<JVSelectNotifyManager>();
        auto delegate = std::make_shared<RecordingRefresh>();
        manager->setRefreshDelegate(delegate);
        manager->refreshServiceInfo();
        settle();
        ASSERT_FALSE(delegate->told.empty());
        EXPECT_EQ(delegate->told.front(), std::vector<unsigned> { 0 }) << "push alone at once";
        std::vector<unsigned> ways;
        for (const auto& way : manager->notifyList())
            ways.push_back(way->type);
        EXPECT_EQ(ways, c.ways) << c.keys.size() << c.fails;
        EXPECT_TRUE(manager->enableStatusLoaded());
        if (!c.fails) {
            EXPECT_EQ(delegate->told.back(), c.ways);
            EXPECT_EQ(manager->smsServiceModel()->serviceInfoUrl, "https://p.test/personal_push_sms_service?who=me");
        }
        bool ran = false;
        manager->requestCallServiceIsOpenComplete([&] { ran = true; });
        EXPECT_TRUE(ran) << "known, or failed once: not asked again";
        EXPECT_EQ(OrderedValueAdded::asked, 1);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        ASSERT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
    }
}

// In the guide, Next hands the guide only the notices it made; a way taken
// off still loses its action in the edited rule.
TEST_F(NoticePicker, InTheGuideNextHandsOverOnlyTheNewNoticesAndRemovesTheUnpicked)
{
    struct Case {
        const char* name;
        const char* kept;
        std::vector<const char*> taps;
        std::vector<std::string> handed;
        std::vector<std::string> left;
    } cases[] = {
        { "a call swapped for a push", "mobileVoiceSend", { "send_phone", "send_message_center" }, { "appPushTrigger" }, {} },
        { "a push kept", "appPushTrigger", {}, {}, { "appPushTrigger" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = JVSceneEditManager::sharedInstance();
        session->initialNewSceneModel();
        auto kept = std::string(c.kept) == "appPushTrigger" ? JarvoSmartSceneActionFactory::createSendNotificationAction()
                                                            : JarvoSmartSceneActionFactory::createCallAction();
        session->addAction(kept, -1);
        auto guide = std::make_shared<JVAddSmartGuidViewController>();
        nav->setViewControllers({ std::make_shared<UIViewController>(), guide }, false);
        settle();
        ASSERT_TRUE(JVAddSceneGuideManager::isInGuide());
        auto picker = std::make_shared<JVSelectNotifyViewController>();
        nav->pushViewController(picker, false);
        settle();
        for (const char* id : c.taps)
            ASSERT_TRUE(tap(id));
        auto edited = session->currentSceneModel();
        ASSERT_TRUE(tap("send_message_next"));
        settle();
        std::vector<std::string> left;
        for (const auto& action : edited->actions)
            left.push_back(action->actionExecutor);
        EXPECT_EQ(left, c.left);
        // A task handed over opens the editor with it; none leaves the guide.
        std::vector<ActionPtr> handed;
        if (c.handed.empty()) {
            EXPECT_EQ(nav->topViewController(), guide) << UITestDriver::viewDump();
            if (auto actions = JVAddSceneGuideManager::sharedInstance()->selectedActions())
                handed = *actions;
        } else {
            ASSERT_TRUE(until([&] { return editor() != nullptr; })) << UITestDriver::viewDump();
            handed = session->currentSceneModel()->actions;
        }
        std::vector<std::string> executors;
        for (const auto& a : handed) {
            executors.push_back(a->actionExecutor);
            EXPECT_NE(a, kept);
        }
        EXPECT_EQ(executors, c.handed);
        JVAddSceneGuideManager::sharedInstance()->clearData();
        if (nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        nav->setViewControllers({ root }, false);
        settle();
    }
}

// An SMS package's page has no other source than the service list: Buy
// without its address closes the card and opens nothing, and the picker
// asks for the quotas again when it shows next.
TEST_F(NoticePicker, BuyingSmsWithoutAPageAddressOpensNothing)
{
    JarvoUser::sharedInstance()->setMobile("13800000000");
    openSavedRule({});
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    auto sms = picker->notifyManager()->model(2);
    ASSERT_TRUE(sms);
    sms->serviceInfoUrl.clear();
    ASSERT_TRUE(tap("send_sms"));
    EXPECT_FALSE(picker->smsSelected()) << "no SMS left";
    EXPECT_EQ(picker->perchaseType(), 2u);
    ASSERT_TRUE(picker->purchaseTitleLabel());
    EXPECT_EQ(picker->purchaseTitleLabel()->text(), "SMS notices");
    EXPECT_TRUE(picker->purchaseBgImageView()->image());
    ASSERT_TRUE(bool(UITestDriver::tapViewWithText("Buy")));
    EXPECT_TRUE(picker->hadClickedBuyButton());
    ASSERT_TRUE(until([&] { return picker->dimView()->superview() == nullptr; })) << "the card fades out";
    settle();
    EXPECT_EQ(top<JVSelectNotifyViewController>(), picker) << "no page opened";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_loading"))) << "the loading message is gone";

    std::size_t asked = cloud->receivedCount("jarvo.m.notification.subscribe.info");
    picker->viewDidAppear(false);
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.notification.subscribe.info") == asked + 1; }));
    EXPECT_FALSE(picker->hadClickedBuyButton());
}
