#pragma once
// The two rows that do work of their own: the cache row of the settings
// screen (the cached size, measured off the main queue, and the cleaning)
// and the log-upload row of the about screen (the diagnostic summary, then
// the upload of the log files). Both tell the outcome: a failed cleaning or
// upload shows its error, never the success toast.
//
// Thread-safety: main thread only.

#include <string>

#include "features/settings/JVSettingRows.h"

class JVSettingCacheViewCell : public JVSettingBaseViewCell {
    JV_CLASS(JVSettingCacheViewCell, JVSettingBaseViewCell)
public:
    void cellWillAppear() override;
    void layoutSubviews() override;
    void didSelectRow() override;
    int getLayout() const override;

    static std::string getCacheString();
    static double getHeightWithLeftTitle(const std::string& title, const std::string& rightTitle);
};

class JVSettingUploadLogViewCell : public JVSettingBaseViewCell {
    JV_CLASS(JVSettingUploadLogViewCell, JVSettingBaseViewCell)
public:
    void cellWillAppear() override;
    void didSelectRow() override;
};
