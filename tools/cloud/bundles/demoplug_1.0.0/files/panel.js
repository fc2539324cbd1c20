// The plug's web panel: data point "1" is the relay. The page talks to the
// app through the web panel's command interface: it sends commands as
// "hybrid://panel:<n>/<command>?<percent-encoded JSON>" navigations and
// hears answers and device events on its page object JarvoWebView.
// The "Send" chooser picks the road a switch takes: the app's choice
// (putDpData), the cloud only (putMqttDpData) or the home network only
// (putLocalDpData).
(function () {
  var on = false;
  var nextId = 100;
  var pending = {};
  var roads = { auto: "putDpData", cloud: "putMqttDpData", local: "putLocalDpData" };
  var roadNames = { auto: "automatic", cloud: "cloud", local: "home network" };
  var road = "auto";
  var button = document.getElementById("power");
  var state = document.getElementById("state");
  var name = document.getElementById("name");
  var roadButton = document.getElementById("road");
  var network = document.getElementById("network");

  function show() {
    button.className = on ? "on" : "off";
    button.setAttribute("aria-pressed", on ? "true" : "false");
    state.textContent = on ? "On" : "Off";
    document.body.setAttribute("data-power", on ? "on" : "off");
  }
  function take(dps) {
    if (dps && typeof dps["1"] === "boolean") {
      on = dps["1"];
      show();
    }
  }
  function showRoad() {
    roadButton.textContent = "Send: " + roadNames[road];
    document.body.setAttribute("data-road", road);
  }
  // One command in flight: a navigation started while another is pending
  // would cancel it. The app answers every command once, which sends the next.
  var queue = [];
  var inFlight = false;
  function pump() {
    if (inFlight || queue.length === 0)
      return;
    inFlight = true;
    var next = queue.shift();
    location.href = "hybrid://panel:3/" + next.command + "?" + encodeURIComponent(JSON.stringify(next.parameters));
  }
  function send(command, parameters, done) {
    var id = nextId++;
    pending[id] = done || function () {};
    parameters = parameters || {};
    parameters.sid = id;
    queue.push({ command: command, parameters: parameters });
    pump();
  }
  function answer(id, ok, data) {
    var done = pending[id];
    delete pending[id];
    inFlight = false;
    if (done)
      done(ok, data);
    pump();
  }

  window.JarvoWebView = {
    onSuccess: function (id, data) { answer(id, true, data); },
    onFailure: function (id, data) { answer(id, false, data); },
    fireEvent: function (event, data) {
      if (event === "JarvoWebViewReady") {
        send("setTopBar", { backgroundColor: [244, 244, 244, 1], textColor: [48, 48, 48, 1] });
        send("getDevInfo", {}, function (ok, info) {
          if (!ok)
            return;
          if (info.name) {
            name.textContent = info.name;
            send("setWebViewTitle", { titleName: info.name });
          }
          take(info.dps);
        });
        send("getNetworkType", {}, function (ok, data) {
          if (!ok)
            return;
          document.body.setAttribute("data-network-type", data.type);
          network.textContent = data.type === "WIFI" ? "Phone on Wi-Fi" : "Phone without Wi-Fi";
        });
      } else if (event === "JV.Event.DP.dataChange") {
        take(data);
      } else if (event === "JV.Event.network.state") {
        document.body.setAttribute("data-network", data && data.state ? "online" : "offline");
        state.textContent = data && data.state ? (on ? "On" : "Off") : "Offline";
      }
    }
  };

  button.addEventListener("click", function () {
    send("showLoading", {});
    send(roads[road], { command: { "1": !on } }, function (ok, data) {
      send("hideLoading", {});
      document.body.setAttribute("data-last-send", ok ? "ok" : "failed");
      if (!ok)
        state.textContent = data && data.ret ? data.ret : "Failed";
    });
  });
  roadButton.addEventListener("click", function () {
    var keys = ["auto", "cloud", "local"];
    send("alertPickerView", {
      alertPickBean: {
        title: "Send switches over",
        rangeKeys: keys,
        rangeValues: keys.map(function (k) { return roadNames[k]; }),
        selected: keys.indexOf(road),
        cancelText: "Cancel",
        confirmText: "OK"
      }
    }, function (ok, data) {
      if (ok && data.selectedKey && roads[data.selectedKey]) {
        road = data.selectedKey;
        showRoad();
      }
    });
  });
  show();
  showRoad();
})();
