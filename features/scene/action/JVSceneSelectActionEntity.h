#pragma once
// JVSceneSelectActionEntity: one row of the action type menu: its title,
// its subtitle (how many such actions the rule has), and its kind.
//
// Thread-safety: a plain value.

#include <string>

struct JVSceneSelectActionEntity {
    enum Kind : unsigned { RunScene = 0, Automation = 1, Notice = 2, Delay = 3, Device = 4 };
    std::string title;
    std::string subTitle;
    unsigned type { RunScene };
};
