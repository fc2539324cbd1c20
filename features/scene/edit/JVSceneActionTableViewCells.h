#pragma once
// The editor's rows of the other actions, each a two-line row of the
// family (JVSceneEditSceneBaseTableViewCell): its icon, a title over a
// second line, the arrow. Their class methods give the row plan its texts
// and heights before any row exists; cellWillAppear fills a row from its
// item's action (rawModel: JVSceneEditActionEntry).
//   - JVSceneNotifyActionTableViewCell: a push to the user's phone;
//   - JVSceneCallActionTableViewCell: a phone call or a text message, its
//     second line the package's expiry in red when the cloud says so;
//   - JVSceneDelayActionTableViewCell: "Delay" over "1h30min5s";
//   - JVSceneSceneActionTableViewCell: another rule, "Scene:Run" and so on.
//
//   double h = JVSceneDelayActionTableViewCell::calculateHeightWithActionModel(delay.get(), width);
//
// Thread-safety: main thread only (the run-scene row reads the scene cache).

#include <memory>
#include <string>

#include "features/scene/edit/JVSceneEditSceneBaseTableViewCell.h"

struct JarvoSmartSceneModel;

// The action of the row's item, shared by the four rows.
class JVSceneActionRowCell : public JVSceneEditTwoLineTableViewCell {
    JV_CLASS(JVSceneActionRowCell, JVSceneEditTwoLineTableViewCell)
public:
    std::shared_ptr<JarvoSmartSceneActionModel> actionModel() const;
    void initView() override;

protected:
    // A notice's second line keeps its width against the title's.
    void keepSecondLineAcross();
};

class JVSceneNotifyActionTableViewCell : public JVSceneActionRowCell {
    JV_CLASS(JVSceneNotifyActionTableViewCell, JVSceneActionRowCell)
public:
    static constexpr const char* kIcon = "JVSmartSceneModule.bundle/images/jv_scene_notify_msg";
    // The notice's own name; the rule keeps what the cloud stored.
    static std::string getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    static std::string getSubtitleString();
    static double calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
        double textWidth = defaultTextWidth());
    void initView() override;
    void cellWillAppear() override;
};

class JVSceneCallActionTableViewCell : public JVSceneActionRowCell {
    JV_CLASS(JVSceneCallActionTableViewCell, JVSceneActionRowCell)
public:
    static constexpr const char* kCallIcon = "JVSmartSceneModule.bundle/images/jv_scene_notify_call";
    static constexpr const char* kSmsIcon = "JVSmartSceneModule.bundle/images/jv_scene_notify_sms";
    static std::string getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    // The package-expiry note the cloud attached, else that it opens the app.
    static std::string getSubtitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    // Any note the cloud attached reads as a warning.
    static bool isActionDisplayNew(const JarvoSmartSceneActionModel& action);
    static std::string iconOfActionModel(const JarvoSmartSceneActionModel& action);
    static double calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
        double textWidth = defaultTextWidth());
    void initView() override;
    void cellWillAppear() override;
};

class JVSceneDelayActionTableViewCell : public JVSceneActionRowCell {
    JV_CLASS(JVSceneDelayActionTableViewCell, JVSceneActionRowCell)
public:
    static std::string getTitleString();
    // Hours, minutes and seconds, each only when it is not 0, with nothing between.
    static std::string getSubtitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    static std::string iconOfActionModel(const JarvoSmartSceneActionModel& action);
    static double calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
        double textWidth = defaultTextWidth());
    void initView() override;
    void cellWillAppear() override;
};

class JVSceneSceneActionTableViewCell : public JVSceneActionRowCell {
    JV_CLASS(JVSceneSceneActionTableViewCell, JVSceneActionRowCell)
public:
    // The target's name as the lists know it now (renamed since, too),
    // else the name the action stored.
    static std::string getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    static std::string getTitleStringFromSceneModel(const JarvoSmartSceneModel* scene);
    // "Scene:Run", "Automation:Turn on", "Automation:Turn off".
    static std::string getSubtitleStringFromActionModel(const JarvoSmartSceneActionModel& action);
    // The target's picture, else the default scene or automation one.
    static std::string iconOfActionModel(const JarvoSmartSceneActionModel& action);
    static double calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
        double textWidth = defaultTextWidth());
    // The rule's picture: the row's icon view, cut to its rounded square;
    // the empty rule picture until the row is filled.
    const std::shared_ptr<UIImageView>& backgroundImageView() { return iconImageview(); }

    void initView() override;
    void cellWillAppear() override;

protected:
    // A rule's cover stands alone.
    bool showsIconInCircle() const override { return false; }
    std::shared_ptr<UIImage> iconPlaceholder() const override;
};
