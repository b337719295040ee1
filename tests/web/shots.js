// Draws the README's browser pictures (docs/web-phone-*.png): the build on a phone held sideways
// (844x390 CSS pixels at 3x, touch), halved for the page. Run after make web: node tests/web/shots.js
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch } = require("./browser");
const { sleep, until, started, tap, hold, scriptQuery } = require("./play");

const docs = path.resolve(__dirname, "../../docs");
const landscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

async function save(page, name) {
  const png = await page.screenshot({ encoding: "base64" });
  const half = await page.browser().newPage();
  const data = await half.evaluate(async (src) => {
    const img = new Image();
    img.src = "data:image/png;base64," + src;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = Math.round(img.width / 2);
    c.height = Math.round(img.height / 2);
    c.getContext("2d").drawImage(img, 0, 0, c.width, c.height);
    return c.toDataURL("image/png").split(",")[1];
  }, png);
  await half.close();
  fs.writeFileSync(path.join(docs, name), Buffer.from(data, "base64"));
}

(async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: landscape, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    await page.goto(`${server.origin}/index.html?nofullscreen`);
    await started(page);
    await until(page, "the privacy question", () => CityDrive.rects("splashAcceptButton").ui);
    await sleep(500);
    await save(page, "web-phone-splash.png");

    await page.goto(`${server.origin}/index.html?scene=City&seed=7&${scriptQuery([{ wait: 0.5 }, { teleport: "#car1" }, { wait: 0.3 }, { press: "E" }])}`);
    await started(page);
    const cdp = await page.createCDPSession();
    await sleep(1500);
    await until(page, "the player in car1", () => CityDrive.snapshot().hub.drivingCarType !== "none", 20000);
    await sleep(2500);
    await page.keyboard.press("c");
    await hold(page, cdp, ["Gas"], 1800);
    const all = await page.evaluate(() => CityDrive.rects("").pads);
    const points = ["Gas", "SteerRight"].map((n, i) => ({ x: all[n][0] + all[n][2] / 2, y: all[n][1] + all[n][3] / 2, id: i + 1 }));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    await sleep(700);
    await save(page, "web-phone-driving.png");
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    void tap;
  } finally {
    await browser.close();
    server.close();
  }
})();
