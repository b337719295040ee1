// Playing the browser build from a test: open the page, wait for the game, read its snapshot, touch it.
"use strict";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// Polls `fn` in the page (a function of the snapshot, or of nothing with `raw`) until it is truthy.
async function until(page, what, fn, timeoutMs = 60000, arg) {
  const start = Date.now();
  let last;
  for (;;) {
    try {
      last = await page.evaluate(fn, arg);
      if (last) return last;
    } catch (e) {
      last = e.message;
    }
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
    await sleep(200);
  }
}

const started = (page) => until(page, "the game to start", () => window.CityDrive && CityDrive.started && CityDrive.firstFrameAt > 0);
const snapshot = (page) => page.evaluate(() => CityDrive.snapshot());
const rect = (page, id) => page.evaluate((i) => CityDrive.rects(i).ui, id);
const pads = (page) => page.evaluate(() => CityDrive.rects("").pads);
const centre = (r) => ({ x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 });

/// A finger tap on the middle of a UI object, once it is shown.
async function tap(page, id) {
  const r = await until(page, `${id} to be shown`, (i) => CityDrive.rects(i).ui, 60000, id);
  const c = centre(r);
  await page.touchscreen.tap(c.x, c.y);
}

/// Fingers held on touch controls for `ms`: several at once, as on a phone (steer and gas together).
async function hold(page, cdp, padNames, ms) {
  const all = await pads(page);
  const points = padNames.map((name, i) => ({ ...centre(all[name]), id: i + 1 }));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  const end = Date.now() + ms;
  while (Date.now() < end) {
    await sleep(100);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: points });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

/// The steps of a script (as `citydrive play --script` takes) in the page's address.
const scriptQuery = (steps) => "script=" + encodeURIComponent(JSON.stringify(steps));

/// Drives car1 through checkpoint level 1 and takes the reward (the QA ids of assets/scenes/README.md).
function raceScript() {
  const steps = [{ wait: 1 }, { teleport: "#car1" }, { wait: 0.3 }, { press: "E" }, { wait: 2.5 },
    { teleport: "#checkpointStarter1" }, { wait: 1 }, { click: "#checkpointStartButton" }, { wait: 5 }];
  for (let k = 1; k <= 8; k++) steps.push({ teleport: `#checkpointLevel1Checkpoint${k}` }, { wait: 0.6 });
  steps.push({ wait: 1 }, { click: "#checkpointRewardButton" }, { wait: 1 });
  return steps;
}

module.exports = { sleep, until, started, snapshot, rect, pads, centre, tap, hold, scriptQuery, raceScript };
