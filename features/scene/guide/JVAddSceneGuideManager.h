#pragma once
// JVAddSceneGuideManager: what the user has chosen so far in the add-smart
// guide: the conditions of its first step and the tasks of its second. The
// condition and action pickers ask it whether the guide is open; when it
// is, they hand their records here (and go back to the guide) instead of
// into the editor's session, which the guide has not opened yet.
//
//   auto guide = JVAddSceneGuideManager::sharedInstance();
//   if (guide->takeConditions({ condition })) return;   // the guide has it
//   session->addCondition(condition, position);         // else the editor
//
// The delegate (the guide screen) is held weakly and told synchronously,
// nil and empty selections included.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVAddSceneGuideManager;

class JVAddSceneGuideManagerDataChangeDelegate {
public:
    using Conditions = std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>>;
    using Actions = std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>;
    virtual ~JVAddSceneGuideManagerDataChangeDelegate() = default;
    // nullopt: the selection was set to nil.
    virtual void JVAddSceneGuideManager_didChangeConditions(JVAddSceneGuideManager&, const std::optional<Conditions>&) { }
    virtual void JVAddSceneGuideManager_didChangeActions(JVAddSceneGuideManager&, const std::optional<Actions>&) { }
};

class JVAddSceneGuideManager {
public:
    using Conditions = JVAddSceneGuideManagerDataChangeDelegate::Conditions;
    using Actions = JVAddSceneGuideManagerDataChangeDelegate::Actions;

    static std::shared_ptr<JVAddSceneGuideManager> sharedInstance();

    const std::optional<Conditions>& selectedConditions() const { return m_conditions; }
    const std::optional<Actions>& selectedActions() const { return m_actions; }
    void setSelectedConditions(std::optional<Conditions> conditions);
    void setSelectedActions(std::optional<Actions> actions);
    void clearData();

    void setDelegate(std::weak_ptr<JVAddSceneGuideManagerDataChangeDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVAddSceneGuideManagerDataChangeDelegate> delegate() const { return m_delegate.lock(); }

    // A guide screen is in the navigation stack of the top screen.
    static bool isInGuide();
    // A tap-to-run condition is among the selected ones.
    bool isManualCondition() const;
    // Pops to the first guide in the top screen's stack; nothing without one.
    static void backToGuideVC();

    // The pickers' side: when the guide is open, the records become its
    // selection and the stack goes back to it; false (nothing done) else.
    bool takeConditions(Conditions conditions);
    bool takeActions(Actions actions);

    static double headViewHeight() { return 109; }
    static double recommendViewHeight();

private:
    std::optional<Conditions> m_conditions;
    std::optional<Actions> m_actions;
    std::weak_ptr<JVAddSceneGuideManagerDataChangeDelegate> m_delegate;
};
