#pragma once
// plugin.clipboard: the general pasteboard's text for pages.
//   read   -> the text ("" when none), but only once the user allowed the
//             page's host in a native alert; the first read of a host asks,
//             the answer holds for the rest of the run; refused: 2003
//             "user_canceled". Reads of a host while its alert is up wait
//             for that one answer.
//   write  <- a string (null or nothing writes nothing); 1202 for others.
// What the user copied may be private (codes, addresses), so a page may
// not take it unasked. One instance serves every container; it answers for
// the page of the container it is installed on.
//
// Thread-safety: main thread only.

#include <map>
#include <string>
#include <vector>

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridClipboardPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridClipboardPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "clipboard"; }
    static bool requiresSingletonInstance() { return true; }
    JVHybridClipboardPlugin();

    // The host the calls currently come from: the container's page.
    std::string pageHost() const;
    // Forgets every answer (sign-out, tests).
    void resetAnswers() { m_answers.clear(); }

private:
    void read(JVHybridCompletion done);
    void answerRead(const std::string& host, bool allowed);

    std::map<std::string, bool> m_answers;
    std::map<std::string, std::vector<JVHybridCompletion>> m_waiting;
};
