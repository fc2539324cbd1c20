#pragma once
// Which page shows a model: the kinds a model can adopt, tried in one
// fixed order, the first adopted kind winning. A model may adopt several
// kinds (a switch that is also a number); the table settles it the same
// way everywhere. The single-page dialog with a delegate also needs the
// delegate to adopt the kind's delegate protocol, and else tries the next.
//
// Thread-safety: pure functions.

#include <array>
#include <optional>

#include "features/panel/actiondialog/JVSmartActionDialogEventDelegates.h"
#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"

enum class JVSmartActionDialogPageKind {
    Switch,
    Selector,
    Number,
    Colours,
    SaturabilityIntensity,
    ColoursSaturabilityIntensity,
    Timer,
};

struct JVSmartActionDialogPageKindEntry {
    JVSmartActionDialogPageKind kind;
    bool (*modelAdopts)(const JVSmartActionDialogModelProtocol&);
    bool (*delegateAdopts)(const JVSmartActionDialogEventDelegate&);
};

// In the order the kinds are tried.
const std::array<JVSmartActionDialogPageKindEntry, 7>& JVSmartActionDialogPageKinds();

// The page of a model in the paged dialog; none when it adopts no kind.
std::optional<JVSmartActionDialogPageKind> JVSmartActionDialogPageKindOfModel(const JVSmartActionDialogModelProtocol* model);

// The page of a model with a delegate; none without a match or with either missing.
std::optional<JVSmartActionDialogPageKind> JVSmartActionDialogPageKindOfModel(const JVSmartActionDialogModelProtocol* model,
    const JVSmartActionDialogEventDelegate* delegate);
