// The plug's web panel: data point "1" is the relay. It talks to the app
// through the page object the web panel screen installs (JarvoWebView) and
// hears reports through window.onDpsUpdate.
(function () {
  var on = false;
  var button = document.getElementById("power");
  var state = document.getElementById("state");
  function show() {
    button.className = on ? "on" : "off";
    button.setAttribute("aria-pressed", on ? "true" : "false");
    state.textContent = on ? "On" : "Off";
  }
  window.onDpsUpdate = function (dps) {
    if (dps && typeof dps["1"] === "boolean") {
      on = dps["1"];
      show();
    }
  };
  button.addEventListener("click", function () {
    var bridge = window.JarvoWebView;
    if (bridge && bridge.publishDps)
      bridge.publishDps(JSON.stringify({ "1": !on }));
  });
  show();
})();
