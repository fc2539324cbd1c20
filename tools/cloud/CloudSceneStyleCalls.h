#pragma once
// CloudSceneStyleCalls: the looks a scene rule may take, for the scene
// editor's style and cover choosers (docs/protocols.md, section 33).
//
//   "jarvo.m.linkage.res.cover.list" 2.0 -> {"coverColors": [hex], "coverIconList": [url], "coverPics": [url]}
//   "jarvo.m.linkage.res.cover.list" 1.0 -> [cover picture url]
//
// The icons and covers are pictures of the cloud's set (CloudPictures),
// served at /pictures/<name>. A signed-in session is needed.
//
// Thread-safety: stateless; any thread.

class LocalCloud;

class CloudSceneStyleCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
