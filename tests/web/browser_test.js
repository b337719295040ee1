// The browser build played in Debian's chromium (headless, SwiftShader): run by scripts/test-web after the
// logic's tests under node. Each test starts its own browser with an empty profile and serves build/web
// from 127.0.0.1.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { serve, launch, phone } = require("./browser");
const { sleep, until, started, snapshot, rect, centre, tap, hold, scriptQuery, raceScript } = require("./play");

/// Colours of the page's pixels at `points` ({x, y} in CSS pixels), read from a screenshot.
async function pixels(page, points) {
  const png = await page.screenshot({ encoding: "base64" });
  if (process.env.CITYDRIVE_SHOTS) require("fs").writeFileSync(`${process.env.CITYDRIVE_SHOTS}/probe-${Date.now()}.png`, Buffer.from(png, "base64"));
  const probe = await page.browser().newPage();
  try {
    return await probe.evaluate(async (data, pts, scale) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return pts.map((p) => Array.from(g.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data.slice(0, 3)));
    }, png, points, page.viewport().deviceScaleFactor || 1);
  } finally {
    await probe.close();
  }
}

async function withBrowser(body) {
  const server = await serve();
  const browser = await launch();
  try {
    await body(browser, server);
  } finally {
    await browser.close();
    server.close();
  }
}

const noisy = (page, errors) => {
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (/stopped|error/i.test(m.text())) errors.push(m.text()); });
};

test("the consent splash is answered by taps and the City draws the right way round", async () => {
  for (const samples of [1, 4]) {
    await withBrowser(async (browser, server) => {
      const page = await browser.newPage();
      const errors = [];
      noisy(page, errors);
      await page.setViewport({ width: 1280, height: 720, hasTouch: true });
      await page.goto(`${server.origin}/index.html?samples=${samples}`);
      await started(page);
      assert.equal((await snapshot(page)).scene, "Splash");
      assert.ok(await page.evaluate(() => CityDrive.exceptionsWork()), "a C++ exception is thrown and caught");
      // The splash's designed wait, then the two questions.
      await tap(page, "splashPolicyToggle");
      await tap(page, "splashAcceptButton");
      await tap(page, "splashPersonalizedAdsButton");
      await until(page, "the City", () => CityDrive.snapshot().scene === "City", 90000);
      await sleep(1500);
      // The chase view shows the sky above the road.
      await page.keyboard.press("c");
      await sleep(1500);
      const video = await rect(page, "freeMoneyButton");
      const vp = page.viewport();
      // Sky shows between and above the buildings somewhere in the top of the view: probe a grid there.
      const skyPoints = [];
      for (let fx = 0.3; fx <= 0.8; fx += 0.025) for (const fy of [0.1, 0.18, 0.26]) skyPoints.push({ x: vp.width * fx, y: vp.height * fy });
      const probed = await pixels(page, [{ x: vp.width / 2, y: vp.height * 0.95 }, { x: video[0] + 3, y: video[1] + video[3] / 2 }, ...skyPoints]);
      const [road, hud] = probed;
      const sky = probed.slice(2).filter(([r, , b]) => b > r + 40 && b > 170);
      assert.ok(sky.length >= 3, `sky-blue pixels with ${samples} samples: ${sky.length} of ${skyPoints.length}`);
      assert.ok(Math.max(...road) - Math.min(...road) < 40 && road[0] > 30, `road is grey: ${road}`);
      assert.ok(hud[0] > 180 && hud[2] < 120 && hud[0] > hud[1], `the video button is orange, not blue: ${hud}`);
      assert.deepEqual(errors, []);
    });
  }
});

test("as a phone, holding the pedal moves the car and steering turns it", async () => {
  await withBrowser(async (browser, server) => {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()).replace("X11; Linux x86_64", "Linux; Android 14") + " Mobile" });
    const cdp = await page.createCDPSession();
    await page.goto(`${server.origin}/index.html?scene=City&seed=7&${scriptQuery([{ wait: 0.5 }, { teleport: "#car1" }])}`);
    await started(page);
    await until(page, "the touch controls", () => CityDrive.rects("").pads.Gas);
    await sleep(1500);
    await hold(page, cdp, ["Door"], 300);
    await until(page, "the player in car1", () => CityDrive.snapshot().hub.drivingCarType !== "none", 20000);
    await sleep(2500);  // the get-in sequence
    const before = (await snapshot(page)).transforms.car1;
    await hold(page, cdp, ["Gas"], 2500);
    const moved = (await snapshot(page)).transforms.car1;
    const distance = Math.hypot(moved.position[0] - before.position[0], moved.position[2] - before.position[2]);
    assert.ok(distance > 3, `the pedal moved the car ${distance.toFixed(2)} m`);
    await hold(page, cdp, ["Gas", "SteerLeft"], 2500);  // two fingers at once
    const turned = (await snapshot(page)).transforms.car1;
    let turn = Math.abs(turned.heading - moved.heading);
    if (turn > 180) turn = 360 - turn;
    assert.ok(turn > 20, `steering turned the car ${turn.toFixed(1)} degrees`);

    // The browser's back gesture pauses the game and leaves the page where it is.
    const address = page.url();
    await page.goBack();
    await until(page, "the game paused by back", () => CityDrive.snapshot().timeScale === 0, 10000);
    assert.equal(page.url(), address, "back stays on the game's page");
  });
});

test("progress survives a reload, a reload offline, and a second tab", async () => {
  await withBrowser(async (browser, server) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 540 });
    await page.goto(`${server.origin}/index.html?scene=City&seed=7&${scriptQuery(raceScript())}`);
    await started(page);
    const won = await until(page, "level 1 of the race paid", () => {
      const s = CityDrive.snapshot().save;
      return s && s.money >= 800 && s.checkpointsMissionsList[0] === 1 ? s : null;
    }, 120000);
    await page.evaluate(() => CityDrive.saveNow());
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));  // the site's files are kept

    await page.goto(`${server.origin}/index.html?scene=City`);
    await started(page);
    let save = (await snapshot(page)).save;
    assert.equal(save.money, won.money, "money after a reload");
    assert.deepEqual(save.checkpointsMissionsList, won.checkpointsMissionsList, "finished levels after a reload");

    // Offline: the service worker serves the site; the store is in IndexedDB.
    await until(page, "the page under the service worker", () => !!navigator.serviceWorker.controller, 30000);
    await page.setOfflineMode(true);
    server.close();
    server.closeAllConnections();
    await page.reload();
    await started(page);
    save = (await snapshot(page)).save;
    assert.equal(save.money, won.money, "money after an offline reload");
    await page.setOfflineMode(false);
  });

  await withBrowser(async (browser, server) => {
    const first = await browser.newPage();
    await first.goto(`${server.origin}/index.html?scene=City&seed=7&${scriptQuery(raceScript())}`);
    await started(first);
    const won = await until(first, "level 1 paid in the first tab", () => {
      const s = CityDrive.snapshot().save;
      return s && s.money >= 800 ? s : null;
    }, 120000);
    const second = await browser.newPage();
    await second.goto(`${server.origin}/index.html?scene=City`);
    await until(second, "the second tab to wait", () => !document.getElementById("elsewhere").hidden);
    assert.equal(await second.evaluate(() => CityDrive.started), false, "the second tab does not play over the first");
    await second.click("#play-here");
    await started(second);
    assert.equal((await snapshot(second)).save.money, won.money, "the second tab has the first one's money");
    await until(first, "the first tab to stand aside", () => CityDrive.elsewhere);
  });
});
