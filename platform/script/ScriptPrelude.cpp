/*
 * Supplies one JavaScript program that connects a script context to its native host. Calls leave
 * through the host functions read at its top and come back through the __jv globals it defines,
 * with structured data crossing as JSON text. What JSON cannot carry, such as a callback, a view's
 * event handler, a timer function or a pending fetch, stays in a script-side table and is known to
 * the host by a number, which the host passes back to reach it. The order matters: host functions
 * first, then this program, then __jvInstallModules, then bundles that register components, and
 * __jvRunApplication last.
 */
#include "platform/script/ScriptPrelude.h"

// Promise methods depend on an argument order shared with ScriptCall: resolve and reject are
// pushed last, so f("a") crosses as ["a", {"__jvCallback": 1}, {"__jvCallback": 2}], where
// resolver() takes index 3 - 2 = 1 and rejecter() index 3 - 1 = 2. The reject function turns the
// {code, message, domain} object sent for an NSError into a script Error. An undefined argument
// becomes null, which keeps later arguments at their index. The constants host function must
// return the JSON of an object, "{}" for none, since Object.keys throws on null; a constant named
// like a method is skipped, so the method stays.
std::string_view scriptPreludeSource()
{
    static constexpr std::string_view source = R"JS(
(function (global) {
  'use strict';
  var hostCall = global.__jvHostCall, hostRender = global.__jvHostRender;
  var hostSetTimer = global.__jvHostSetTimer, hostClearTimer = global.__jvHostClearTimer;
  var hostLog = global.__jvHostLog, hostConstants = global.__jvHostConstants;
  var hostFetch = global.__jvHostFetch;

  // Callbacks handed to native methods, by id; native releases a call's
  // ids together once one of them ran or the call was dropped.
  var nextCallbackId = 1;
  var callbacks = {};
  function encodeArgs(args) {
    var out = [];
    for (var i = 0; i < args.length; i++) {
      var a = args[i];
      if (typeof a === 'function') {
        var id = nextCallbackId++;
        callbacks[id] = a;
        out.push({ __jvCallback: id });
      } else {
        out.push(a === undefined ? null : a);
      }
    }
    return out;
  }
  global.__jvInvokeCallback = function (id, argsJSON, releaseJSON) {
    var fn = callbacks[id];
    var release = JSON.parse(releaseJSON);
    for (var i = 0; i < release.length; i++) delete callbacks[release[i]];
    if (fn) fn.apply(null, JSON.parse(argsJSON));
  };
  global.__jvInvokeBytesCallback = function (id, moreJSON, releaseJSON, bytes) {
    var fn = callbacks[id];
    var release = JSON.parse(releaseJSON);
    for (var i = 0; i < release.length; i++) delete callbacks[release[i]];
    if (fn) fn.apply(null, [bytes].concat(JSON.parse(moreJSON)));
  };
  global.__jvReleaseCallbacks = function (releaseJSON) {
    var release = JSON.parse(releaseJSON);
    for (var i = 0; i < release.length; i++) delete callbacks[release[i]];
  };
  global.__jvPendingCallbackCount = function () { return Object.keys(callbacks).length; };

  var NativeModules = {};
  global.NativeModules = NativeModules;
  global.__jvInstallModules = function (configJSON) {
    var config = JSON.parse(configJSON);
    config.forEach(function (module) {
      var object = { __name: module.name };
      var promises = module.promises || [];
      module.methods.forEach(function (method) {
        if (promises.indexOf(method) >= 0) {
          object[method] = function () {
            var args = Array.prototype.slice.call(arguments);
            return new Promise(function (resolve, reject) {
              args.push(resolve, function (e) {
                var error = new Error(e && e.message);
                if (e) { error.code = e.code; error.domain = e.domain; }
                reject(error);
              });
              hostCall(module.name, method, JSON.stringify(encodeArgs(args)));
            });
          };
          return;
        }
        object[method] = function () {
          hostCall(module.name, method, JSON.stringify(encodeArgs(Array.prototype.slice.call(arguments))));
        };
      });
      // Constants join the module object the first time a script reaches it,
      // when the panel around the bridge is known.
      var constantsRead = false;
      Object.defineProperty(NativeModules, module.name, {
        enumerable: true,
        configurable: true,
        get: function () {
          if (!constantsRead) {
            constantsRead = true;
            var constants = JSON.parse(hostConstants(module.name));
            Object.keys(constants).forEach(function (key) {
              if (!(key in object)) object[key] = constants[key];
            });
          }
          return object;
        }
      });
    });
  };

  // Event channels: '' is the global (app event) channel, a module's name
  // its own emitter channel.
  var listeners = {};
  function addListener(channel, name, fn) {
    var key = channel + '\u0000' + name;
    (listeners[key] = listeners[key] || []).push(fn);
    return { remove: function () {
      var list = listeners[key] || [];
      var at = list.indexOf(fn);
      if (at >= 0) list.splice(at, 1);
    } };
  }
  global.__jvEmit = function (channel, name, bodyJSON) {
    var list = (listeners[channel + '\u0000' + name] || []).slice();
    var body = bodyJSON === '' ? undefined : JSON.parse(bodyJSON);
    for (var i = 0; i < list.length; i++) list[i](body);
  };
  global.DeviceEventEmitter = {
    addListener: function (name, fn) { return addListener('', name, fn); }
  };
  function NativeEventEmitter(module) {
    if (!module || !module.__name) throw new Error('NativeEventEmitter needs a native module');
    this.channel = module.__name;
  }
  NativeEventEmitter.prototype.addListener = function (name, fn) { return addListener(this.channel, name, fn); };
  global.NativeEventEmitter = NativeEventEmitter;

  // Timers run on the platform clock; their callbacks run on this bridge.
  var nextTimerId = 1;
  var timers = {};
  function startTimer(fn, ms, repeats, extra) {
    if (typeof fn !== 'function') throw new TypeError('timer callback is not a function');
    var id = nextTimerId++;
    timers[id] = { fn: fn, repeats: repeats, args: extra };
    hostSetTimer(id, Math.max(0, +ms || 0), repeats);
    return id;
  }
  function stopTimer(id) {
    if (timers[id]) { delete timers[id]; hostClearTimer(id); }
  }
  global.setTimeout = function (fn, ms) { return startTimer(fn, ms, false, Array.prototype.slice.call(arguments, 2)); };
  global.setInterval = function (fn, ms) { return startTimer(fn, ms, true, Array.prototype.slice.call(arguments, 2)); };
  global.clearTimeout = stopTimer;
  global.clearInterval = stopTimer;
  global.__jvFireTimer = function (id) {
    var timer = timers[id];
    if (!timer) return;
    if (!timer.repeats) delete timers[id];
    timer.fn.apply(null, timer.args);
  };

  // fetch(url): an HTTPS GET to a host the panel's native side allowed;
  // resolves {status, ok, contentType, base64}, rejects an Error with code.
  var nextFetchId = 1;
  var fetches = {};
  global.fetch = function (url) {
    return new Promise(function (resolve, reject) {
      var id = nextFetchId++;
      fetches[id] = { resolve: resolve, reject: reject };
      hostFetch(String(id), String(url));
    });
  };
  global.__jvFetchDone = function (id, json) {
    var pending = fetches[id];
    if (!pending) return;
    delete fetches[id];
    var r = JSON.parse(json);
    if (r.error) {
      var e = new Error(r.error.message);
      e.code = r.error.code;
      e.domain = r.error.domain;
      pending.reject(e);
    } else {
      pending.resolve({ status: r.status, ok: r.status >= 200 && r.status < 300, contentType: r.contentType,
                        base64: r.base64 });
    }
  };

  function format(args) {
    return Array.prototype.map.call(args, function (a) {
      if (typeof a === 'string') return a;
      try { return JSON.stringify(a); } catch (e) { return String(a); }
    }).join(' ');
  }
  global.console = {
    log: function () { hostLog('info', format(arguments)); },
    info: function () { hostLog('info', format(arguments)); },
    warn: function () { hostLog('warn', format(arguments)); },
    error: function () { hostLog('error', format(arguments)); }
  };

  // Views: h(type, props, ...children) describes a host view; strings and
  // numbers among the children are text.
  global.h = function (type, props) {
    var children = [];
    (function add(list) {
      for (var i = 0; i < list.length; i++) {
        var c = list[i];
        if (c === null || c === undefined || c === false || c === true) continue;
        if (Array.isArray(c)) add(c); else children.push(c);
      }
    })(Array.prototype.slice.call(arguments, 2));
    return { type: type, props: props || {}, children: children };
  };

  var nextHandlerId = 1;
  function serialize(node, handlers) {
    if (typeof node === 'string' || typeof node === 'number') return { type: '#text', props: { text: String(node) }, children: [] };
    if (!node || typeof node.type !== 'string') throw new TypeError('a view must be made with h(type, props, ...children)');
    var props = {};
    for (var k in node.props) {
      var v = node.props[k];
      if (typeof v === 'function') {
        var id = nextHandlerId++;
        handlers[id] = v;
        props[k] = { __jvHandler: id };
      } else if (v !== undefined) {
        props[k] = v;
      }
    }
    return { type: node.type, props: props, children: node.children.map(function (c) { return serialize(c, handlers); }) };
  }
  // A touch names a handler of the frame on screen when it landed, and the
  // script may render several frames before the main queue mounts them:
  // each frame's handlers stay until the host says a later frame is
  // mounted, so that touch still lands on what the user saw.
  var nextFrame = 1;
  function Root(tag) { this.tag = tag; this.frames = []; }
  Root.prototype.render = function (tree) {
    var handlers = {};
    var json = JSON.stringify(serialize(tree, handlers));
    var frame = nextFrame++;
    this.frames.push({ frame: frame, handlers: handlers });
    hostRender(this.tag, json, String(frame));
  };
  Root.prototype.mounted = function (frame) {
    while (this.frames.length > 1 && this.frames[0].frame < frame) this.frames.shift();
  };
  var roots = {};
  global.__jvHostMounted = function (tag, frame) {
    var root = roots[tag];
    if (root) root.mounted(+frame);
  };
  global.__jvHostEvent = function (tag, handlerId, bodyJSON) {
    var root = roots[tag];
    if (!root) return;
    for (var i = root.frames.length - 1; i >= 0; i--) {
      var fn = root.frames[i].handlers[handlerId];
      if (fn) return fn(bodyJSON === '' ? undefined : JSON.parse(bodyJSON));
    }
  };

  var components = {};
  global.AppRegistry = {
    registerComponent: function (name, provider) {
      if (typeof provider !== 'function') throw new TypeError('registerComponent needs a provider function');
      components[name] = provider;
      return name;
    }
  };
  global.__jvRunApplication = function (name, tag, propsJSON) {
    var provider = components[name];
    if (!provider) throw new Error('no component registered as "' + name + '"');
    var app = provider();
    if (typeof app !== 'function') throw new TypeError('the provider of "' + name + '" returned no component');
    var root = new Root(+tag);
    roots[tag] = root;
    app(JSON.parse(propsJSON), root);
  };
  global.__jvStopApplication = function (tag) { delete roots[tag]; };
})(this);
)JS";
    return source;
}
