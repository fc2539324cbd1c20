#pragma once
// The editor's condition rows, one class by kind of condition, each a row
// of JVSceneEditSceneBaseTableViewCell (its arrow, its icon-and-texts
// layout). Their class methods give the texts and heights the row plan
// needs before a row exists; cellWillAppear fills a row from its item's
// condition (rawModel: JVSceneEditConditionEntry).
//   - JVSceneDefaultConditionTableViewCell: a device's point, the weather,
//     motion, a held point, faces and lock members, in two lines;
//   - JVSceneTimerConditionTableViewCell: "Timer:07:30" over its days;
//   - JVSceneConditionGeofenceCell: "Arrive at Home", one line;
//   - JVSceneManualConditionTableViewCell: the tap that runs the scene (72, no arrow).
//
//   double h = JVSceneTimerConditionTableViewCell::calculateHeightWithConditionModel(timer.get(), width);
//
// Thread-safety: main thread only (they read the device cache).

#include <memory>
#include <string>

#include "features/scene/edit/JVSceneEditSceneBaseTableViewCell.h"

// What every condition row shares: its condition, its picture and dimming.
class JVSceneConditionRowCell : public JVSceneEditTwoLineTableViewCell {
    JV_CLASS(JVSceneConditionRowCell, JVSceneEditTwoLineTableViewCell)
public:
    // The condition of the row's item.
    std::shared_ptr<JarvoSmartSceneConditionModel> getConditionModel() const;

    // A condition's picture (a URL or a bundle image) and whether its row is
    // dimmed: a device's point whose device left the home.
    static std::string iconOfConditionModel(const JarvoSmartSceneConditionModel& condition);
    static bool isDimmedConditionModel(const JarvoSmartSceneConditionModel& condition);

protected:
    void showCondition(const JarvoSmartSceneConditionModel& condition, const std::string& title, const std::string& subTitle);
};

class JVSceneDefaultConditionTableViewCell : public JVSceneConditionRowCell {
    JV_CLASS(JVSceneDefaultConditionTableViewCell, JVSceneConditionRowCell)
public:
    // A device's point: the device (by its name now), then what it does;
    // faces and lock members: what, then who; the rest: what, then where.
    static std::string titleStringFromConditionModel(const JarvoSmartSceneConditionModel& condition);
    static std::string subTitleStringFromConditionModel(const JarvoSmartSceneConditionModel& condition);
    static double calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* condition,
        double textWidth = defaultTextWidth());
    void cellWillAppear() override;
};

class JVSceneTimerConditionTableViewCell : public JVSceneConditionRowCell {
    JV_CLASS(JVSceneTimerConditionTableViewCell, JVSceneConditionRowCell)
public:
    // "Timer:" and its time on the user's clock; its date or repeat days.
    static std::string titleStringFromConditionModel(const JarvoSmartSceneConditionModel& condition);
    static std::string subTitleStringFromConditionModel(const JarvoSmartSceneConditionModel& condition);
    static double calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* condition,
        double textWidth = defaultTextWidth());
    void cellWillAppear() override;
};

class JVSceneConditionGeofenceCell : public JVSceneConditionRowCell {
    JV_CLASS(JVSceneConditionGeofenceCell, JVSceneConditionRowCell)
public:
    // The direction and the place; a direction the record cannot tell arrives.
    static std::string titleStringFromConditionModel(const JarvoSmartSceneConditionModel& condition);
    static double calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* condition,
        double textWidth = defaultTextWidth());
    void initView() override;
    void cellWillAppear() override;

protected:
    bool stacksTexts() const override { return false; }
};

class JVSceneManualConditionTableViewCell : public JVSceneConditionRowCell {
    JV_CLASS(JVSceneManualConditionTableViewCell, JVSceneConditionRowCell)
public:
    // Keeps the base's 72; its arrow keeps its place, unseen.
    void initView() override;
    void cellWillAppear() override;

protected:
    bool stacksTexts() const override { return false; }
};
