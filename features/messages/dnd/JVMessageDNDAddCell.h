#pragma once
// JVMessageDNDAddCell: the schedule list's last row, the bold words that
// add a period, in the theme's button colour. The row's rawModel is the
// text (a string).
//
// Thread-safety: main thread only.

#include "uikit/table/JVTableViewCell.h"

class JVMessageDNDAddCell : public JVTableViewCell {
    JV_CLASS(JVMessageDNDAddCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
};
