#pragma once
// CloudValueAddedCalls: the partner services the local cloud lists and the
// partner pages it serves (docs/protocols.md, section 39.5):
//
//   "jarvo.m.app.third.party.info" 4.0 {"appVersion", "appId": app key}
//       -> [{"nameKey", "url", "group", "iconV2", "remark", "iconShow"}, ...]
//       (session; PARAM_ERROR without an app key)
//   "jarvo.m.app.skill.tip" 1.0 {"gid"} -> {"type": "Alexa", "support": bool}
//       (session; support while the tip is offered, the account has not
//       linked Alexa and owns the home; offered unless offerSkillTip(false))
//   (the phone-call count "jarvo.m.mobile.voice.times.count" is the notice
//   quotas', CloudSceneActionCalls)
//   GET /partner/<nameKey>  the partner's page (HTML naming the service and
//       the clientId, lang, homeId and appId it was opened with)
//
//   CloudValueAddedCalls::publishServices(cloud);   // the demo's list
//
// Thread-safety: handlers run on server threads; the store locks.

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudValueAddedCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // Puts the demo's six services (partner pages on this cloud).
    static Status publishServices(LocalCloud& cloud);
    static Status putService(LocalCloud& cloud, const Value& item);
    // Whether the assistant tip is offered at all (the program turns it
    // off unless asked, so journeys start without the pop-up).
    static Status offerSkillTip(LocalCloud& cloud, bool offered);

    static bool handles(const CloudHttpRequest& request);
    static CloudHttpReply handle(const LocalCloud& cloud, const CloudHttpRequest& request);
};
