#pragma once
// JVSceneSaver: the Save of the scene editor. It checks the session's rule
// (JVSceneSaveChecks), sends it with one of three cloud operations (a
// template saved into the home, a new rule, a changed rule), then updates
// the scene cache, tells the app by notifications and an open device panel
// by panel events, asks whether to enable a new automation, and lets the
// screen leave. What needs the screen (messages, the name editor, the
// enable prompt, leaving) goes through the Host; the cloud through a seam.
//
//   saver->setHost(host);
//   saver->save(changed);          // ignored while the gate is closed
//
// The gate is closed from the first tap until the cloud answered, for an
// unchanged rule too, so a double tap never sends twice. A refusal opens
// it again and keeps every edit for another try. A save whose answer did
// not come may still be carried out: the gate stays closed, the screen
// says the outcome is not known yet, and the save goes again under the
// same request id until the cloud answers, which then gives the first
// one's outcome (docs/protocols.md 3.10): never a second rule.
//
// Thread-safety: main thread only; the cloud's answers come on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/scene/edit/JVSceneSaveChecks.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

inline constexpr const char* kNotificationSmartSceneSaved = "kNotificationSmartSceneSaved";
// Posted instead of the list update when the editor deleted a template.
inline constexpr const char* kNotificationSmartSceneRecomDeleted = "kNotificationSmartSceneRecomDeleted";
inline constexpr const char* kNotificationSceneEditName = "kNotificationSceneEditName";
inline constexpr const char* kNotificationSceneCheckCanAutoSave = "kNotificationSceneCheckCanAutoSave";
inline constexpr const char* kNotificationSmartSceneCreateSmartSuccess = "JVSmartSceneCreateSmartSuccess";
inline constexpr const char* kNotificationAddSmartSceneForWatch = "AddSmartSceneForWatch";
// Usage events of the answer to "turn the new automation on now?".
inline constexpr const char* kEventEnableNow = "JV_EVENT_AUTO_ENABLE_NOW";
inline constexpr const char* kEventNotEnableNow = "JV_EVENT_AUTO_NOT_ENABLE_NOW";

class JVSceneSaver : public std::enable_shared_from_this<JVSceneSaver> {
public:
    using ModelPtr = std::shared_ptr<JarvoSmartSceneModel>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    using Created = std::function<void(const ModelPtr&)>;

    class Host {
    public:
        virtual ~Host() = default;
        // A check failed: show the message of this key.
        virtual void saverShowMessage(const std::string& key) = 0;
        // The cloud refused: show the error; the edits stay.
        virtual void saverShowError(const NSError& error) = 0;
        // Asks whether to enable a new automation now; `answer` exactly once.
        virtual void saverAskEnable(const std::string& sceneId, std::function<void(bool enable)> answer) = 0;
        // Saved: leave the editor.
        virtual void saverLeave(bool successToast) = 0;
        // The cloud has the save and has not answered: show progress with
        // the message of this key until saverDone().
        virtual void saverWaiting(const std::string& /*key*/) { }
        virtual void saverDone() { }
    };

    // How long after a lost answer the save goes again.
    static constexpr double kResendDelay = 3.0;

    // The three cloud operations and enabling (tests give their own).
    struct Cloud {
        std::function<void(const JarvoSmartSceneModel&, std::int64_t homeId, Created, Failure)> add;
        std::function<void(const JarvoSmartSceneModel&, Done, Failure)> modify;
        std::function<void(const ModelPtr&, std::int64_t homeId, Created, Failure)> saveTemplate;
        std::function<void(const std::string& sceneId, Done, Failure)> enable;
        static Cloud kit();
    };

    JVSceneSaver();

    void setHost(const std::shared_ptr<Host>& host) { m_host = host; }
    void setCloud(Cloud cloud) { m_cloud = std::move(cloud); }
    void setHomeIdSource(std::function<std::int64_t()> source) { m_homeId = std::move(source); }
    // The gateway-local step of a changed rule's save: true when it took
    // the save over and runs `proceed` (the cloud save) itself later.
    using GatewayStep = std::function<bool(std::function<void()> proceed)>;
    void setGatewayStep(GatewayStep step) { m_gatewayStep = std::move(step); }
    // Called once with a newly created rule (the add-scene service's block).
    void setAddSuccess(Created block) { m_addSuccess = std::move(block); }

    bool canSave() const { return m_canSave; }
    // True from a lost answer until the cloud answered a resend.
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    void setCanSave(bool open) { m_canSave = open; }

    // Runs the checks on the session's rule and starts the cloud save. The
    // problem that stopped it, or None once the rule is under way (also
    // when the gate was closed: nothing happens then).
    JVSceneSaveChecks::Problem save(bool changed);
    // Skips the checks: the gateway write's hand-back.
    void handleSaveScene();
    // Sends a panel event to an open device panel, if any.
    static void dispatchPanelEvent(const std::string& name, const Value& data);
    // The question after a new automation is saved: No, then a bold Yes;
    // `answer` runs once, with the button tapped. The alert is shown.
    static std::shared_ptr<JVAlertView> showEnableAlert(std::function<void(bool enable)> answer);

private:
    void savedNew(const ModelPtr& created);
    void savedChanged(const ModelPtr& sent);
    void savedTemplate(const ModelPtr& saved, const ModelPtr& sent);
    void succeeded(bool toast, bool refreshList);
    void failed(const NSError& error);
    void answered();
    void resendLater();
    void waitForName();
    void nameEntered();

    std::weak_ptr<Host> m_host;
    Cloud m_cloud;
    std::function<std::int64_t()> m_homeId;
    Created m_addSuccess;
    GatewayStep m_gatewayStep;
    bool m_canSave { true };
    bool m_changed { false };
    bool m_outcomeUnknown { false };
    // The id every send of this save carries, until the cloud answered it.
    std::string m_requestId;
    std::shared_ptr<int> m_nameWait;
};
