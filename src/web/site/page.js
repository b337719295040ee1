// The page around the game: loads it, keeps its store in IndexedDB, and joins it to the browser (full screen,
// the back gesture, focus and visibility, one tab at a time). The game itself is citydrive.js/.wasm/.data.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const statusPanel = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const statusBar = document.getElementById("status-bar");
  const notePanel = document.getElementById("note");
  const touchScreen = params.has("touch") || navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches;
  const storeDir = "/persist";
  const lockName = "citydrive-store";
  const channel = "BroadcastChannel" in window ? new BroadcastChannel("citydrive") : null;

  // What the page knows of itself, for the player and for the browser tests.
  const page = (window.CityDrive = {
    started: false, firstFrameAt: 0, storeRefused: false, syncs: 0, syncing: false, notes: [], ended: false,
    elsewhere: false,
  });

  function note(text, seconds) {
    page.notes.push(text);
    notePanel.textContent = text;
    notePanel.hidden = false;
    clearTimeout(note.timer);
    note.timer = setTimeout(() => { notePanel.hidden = true; }, (seconds || 5) * 1000);
  }

  function setStatus(text) {
    // emscripten reports the download as "Downloading data... (done/total)".
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m) statusBar.value = Number(m[1]) / Math.max(1, Number(m[2]));
    else if (text) statusText.textContent = text;
  }

  // The WebGL renderer's own name (SwiftShader, a GPU's), from which the game picks its samples.
  function webglRenderer() {
    try {
      const gl = document.createElement("canvas").getContext("webgl2");
      if (!gl) return "";
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return name;
    } catch (e) {
      return "";
    }
  }

  // The store: the game writes its SQLite file under /persist; after every frame in which a file there
  // changed, the folder is written back to IndexedDB (one sync at a time, again when more came meanwhile).
  const stamps = new Map();
  let syncAgain = false;
  function storeChanged() {
    let changed = false;
    let names = [];
    try { names = FS.readdir(storeDir); } catch (e) { return false; }
    for (const name of names) {
      if (name === "." || name === "..") continue;
      let stamp = 0;
      try { const st = FS.stat(storeDir + "/" + name); stamp = st.mtime.getTime() + ":" + st.size; } catch (e) { continue; }
      if (stamps.get(name) !== stamp) { stamps.set(name, stamp); changed = true; }
    }
    return changed;
  }
  function syncStore(done) {
    if (page.storeRefused) { if (done) done(); return; }
    if (page.syncing) { syncAgain = true; if (done) page.afterSync = done; return; }
    page.syncing = true;
    FS.syncfs(false, (err) => {
      page.syncing = false;
      page.syncs++;
      if (err) refuseStore("the browser would not keep your progress (" + (err.message || err) + ")");
      if (syncAgain) { syncAgain = false; syncStore(done || page.afterSync); page.afterSync = null; return; }
      if (done) done();
      const waiting = page.afterSync; page.afterSync = null; if (waiting) waiting();
    });
  }
  function refuseStore(why) {
    if (page.storeRefused) return;
    page.storeRefused = true;
    note("Progress is not saved in this browser: " + why + ". The game plays on.", 8);
  }

  function focusGame(focused) {
    if (page.started && !page.ended) Module.ccall("citydrive_set_focused", null, ["number"], [focused ? 1 : 0]);
  }

  // The first tap or key: full screen and landscape on a phone (browsers allow both only inside a gesture);
  // sound starts on it too (SDL resumes the audio context on the same events).
  let gestured = false;
  function firstGesture() {
    if (gestured) return;
    gestured = true;
    if (touchScreen && document.fullscreenEnabled && !document.fullscreenElement && !params.has("nofullscreen")) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
        .catch(() => {});
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) addEventListener(type, firstGesture, { capture: true });

  // Back: the browser's back gesture (or key) pauses the game instead of leaving the page, as the game's own
  // Pause button does; the page keeps one entry of its own on the history to catch it.
  function armBack() { history.pushState({ citydrive: true }, "", location.href); }
  addEventListener("popstate", () => {
    if (!page.started || page.ended) return;
    Module.ccall("citydrive_back", null, [], []);
    armBack();
  });

  document.addEventListener("visibilitychange", () => {
    focusGame(document.visibilityState === "visible");
    if (document.visibilityState === "hidden" && page.started) syncStore();
  });
  addEventListener("blur", () => focusGame(false));
  addEventListener("focus", () => focusGame(true));
  addEventListener("pagehide", () => { if (page.started) syncStore(); });

  const Module = (window.Module = {
    canvas: canvas,
    noInitialRun: true,
    citydriveTouchScreen: touchScreen,
    citydriveStoreRefused: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: setStatus,
    preRun: [function () {
      ENV.CITYDRIVE_WEBGL_RENDERER = webglRenderer();
      if (params.get("samples")) ENV.CITYDRIVE_SAMPLES = params.get("samples");
      FS.mkdir(storeDir);
      try {
        FS.mount(IDBFS, {}, storeDir);
      } catch (e) {
        refuseStore("no storage");
        Module.citydriveStoreRefused = true;
        return;
      }
      Module.addRunDependency("store");
      FS.syncfs(true, (err) => {
        if (err) {
          refuseStore("storage is refused (" + (err.message || err) + ")");
          Module.citydriveStoreRefused = true;
        }
        storeChanged();  // what was read is what IndexedDB holds
        Module.removeRunDependency("store");
      });
    }],
    onRuntimeInitialized: function () {
      statusText.textContent = "Starting…";
      // The game reads `citydrive play`'s options from the address (index.html?scene=City&seed=7).
      Module.callMain([location.search]);
    },
    citydriveStarted: function () {
      page.started = true;
      statusPanel.hidden = true;
      armBack();
      canvas.focus();
    },
    citydriveBeforeStep: function () { page.stepStart = performance.now(); },
    citydriveAfterStep: function () {
      const now = performance.now();
      if (!page.firstFrameAt) page.firstFrameAt = now;  // since the navigation began
      if (page.frameTimes) { page.frameTimes.push(now); page.stepTimes.push(now - page.stepStart); }
      if (storeChanged()) syncStore();
    },
    citydriveFailed: function (what) {
      statusPanel.hidden = false;
      statusBar.hidden = true;
      statusText.textContent = "City Drive stopped: " + what;
    },
    citydriveEnded: function () {
      page.ended = true;
      syncStore();
    },
  });
  window.addEventListener("error", (e) => { statusText.textContent = "City Drive stopped: " + e.message; });

  // Hooks for the browser tests and for bug reports: the --dump snapshot of this moment, where a UI object and
  // the touch controls are on the page, and a C++ exception thrown and caught.
  page.snapshot = () => JSON.parse(Module.UTF8ToString(Module.ccall("citydrive_snapshot", "number", [], [])));
  page.rects = (id) => JSON.parse(Module.UTF8ToString(Module.ccall("citydrive_page_rects", "number", ["string"], [id || ""])));
  page.exceptionsWork = () => Module.ccall("citydrive_exception_check", "number", [], []) === 1;
  page.saveNow = () => new Promise((resolve) => syncStore(resolve));

  function loadGame() {
    const script = document.createElement("script");
    script.src = "citydrive.js";
    script.onerror = () => { statusText.textContent = "City Drive could not be loaded."; };
    document.body.appendChild(script);
  }

  // One tab plays at a time: two would each keep a copy of the store and the later write would undo the
  // earlier. A second tab waits until the player chooses it; the first then saves, stops and says so.
  function holdStore(steal) {
    return new Promise((resolve) => {
      navigator.locks.request(lockName, steal ? { steal: true } : { ifAvailable: true }, (lock) => {
        if (!lock) { resolve(false); return; }
        resolve(true);
        return new Promise(() => {});  // held for the page's life
      }).catch(() => { if (page.started) stopHere(); });
    });
  }
  function stopHere() {
    if (page.elsewhere) return;
    page.elsewhere = true;
    focusGame(false);
    const tell = () => { if (channel) channel.postMessage({ saved: true }); };
    syncStore(() => {
      try { Module.pauseMainLoop(); } catch (e) {}
      tell();
    });
    document.getElementById("elsewhere-text").textContent = "City Drive is now playing in another tab.";
    document.getElementById("play-here").textContent = "Play here again";
    document.getElementById("play-here").onclick = () => location.reload();
    document.getElementById("elsewhere").hidden = false;
  }
  function waitForSaved(ms) {
    return new Promise((resolve) => {
      if (!channel) { setTimeout(resolve, 300); return; }
      const timer = setTimeout(resolve, ms);
      channel.onmessage = (e) => { if (e.data && e.data.saved) { clearTimeout(timer); resolve(); } };
    });
  }

  if (!("locks" in navigator)) {
    loadGame();
  } else {
    holdStore(false).then((held) => {
      if (held) { loadGame(); return; }
      statusPanel.hidden = true;
      const panel = document.getElementById("elsewhere");
      panel.hidden = false;
      document.getElementById("play-here").onclick = () => {
        panel.hidden = true;
        statusPanel.hidden = false;
        const saved = waitForSaved(3000);
        holdStore(true).then(() => saved).then(loadGame);
      };
    });
  }

  // Offline and home screen: the service worker keeps the site's files.
  if ("serviceWorker" in navigator && location.protocol !== "file:" && !params.has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
})();
