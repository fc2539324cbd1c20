// The plug's web panel: data point "1" is the relay. The page talks to the
// app through the web panel's command interface: it sends commands as
// "hybrid://panel:<n>/<command>?<percent-encoded JSON>" navigations and
// hears answers and device events on its page object JarvoWebView.
(function () {
  var on = false;
  var nextId = 100;
  var pending = {};
  var button = document.getElementById("power");
  var state = document.getElementById("state");
  var name = document.getElementById("name");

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
  function send(command, parameters, done) {
    var id = nextId++;
    pending[id] = done || function () {};
    parameters = parameters || {};
    parameters.sid = id;
    location.href = "hybrid://panel:3/" + command + "?" + encodeURIComponent(JSON.stringify(parameters));
  }
  function answer(id, ok, data) {
    var done = pending[id];
    delete pending[id];
    if (done)
      done(ok, data);
  }

  window.JarvoWebView = {
    onSuccess: function (id, data) { answer(id, true, data); },
    onFailure: function (id, data) { answer(id, false, data); },
    fireEvent: function (event, data) {
      if (event === "JarvoWebViewReady") {
        send("getDevInfo", {}, function (ok, info) {
          if (!ok)
            return;
          if (info.name)
            name.textContent = info.name;
          take(info.dps);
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
    send("putDpData", { command: { "1": !on } }, function (ok, data) {
      if (!ok)
        state.textContent = data && data.ret ? data.ret : "Failed";
    });
  });
  show();
})();
