// Benchmarks of the browser build in headless chromium (SwiftShader: no GPU), printed one line each:
//   web_frame/1280x720, web_frame/phone  median and 90th percentile of the time between two presented
//                                        frames over 600 frames of the City with traffic (the browser's
//                                        frame callback at 60 Hz: 16.7 ms means it keeps up)
//   web_load/City                        navigation to the first City frame (no splash, so none of its
//                                        designed wait), median of 3 loads with an empty profile
//   web_download                         citydrive.wasm + .data + .js as a static host sends them (gzip)
// Run with `make bench-web` (or node tests/web/bench.js after make web).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { serve, launch, phone, site } = require("./browser");
const { sleep, started } = require("./play");

const frames = Number(process.env.CITYDRIVE_BENCH_FRAMES || 600);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

async function frameBench(name, viewport) {
  const server = await serve();
  const browser = await launch();
  try {
    const page = await browser.newPage();
    if (viewport.isMobile) await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    else await page.setViewport(viewport);
    await page.goto(`${server.origin}/index.html?scene=City&seed=7`);
    await started(page);
    await sleep(3000);  // traffic spawned, caches warm
    await page.evaluate(() => { CityDrive.frameTimes = []; CityDrive.stepTimes = []; });
    const times = await page.evaluate((n) => new Promise((resolve) => {
      const check = () => (CityDrive.frameTimes.length > n ? resolve(CityDrive.frameTimes) : setTimeout(check, 100));
      check();
    }), frames);
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const busy = await page.evaluate(() => CityDrive.stepTimes);
    console.log(`${name}\tmedian ${median(gaps).toFixed(2)} ms\tp90 ${pct(gaps, 0.9).toFixed(2)} ms\tover ${gaps.length} frames` +
      `\tgame thread ${median(busy).toFixed(2)} ms\tcanvas ${canvas[0]}x${canvas[1]}`);
  } finally {
    await browser.close();
    server.close();
  }
}

async function loadBench() {
  const loads = [];
  for (let i = 0; i < 3; i++) {
    const server = await serve();
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 720 });
      await page.goto(`${server.origin}/index.html?scene=City&seed=7`);
      await started(page);
      loads.push(await page.evaluate(() => CityDrive.firstFrameAt));
    } finally {
      await browser.close();
      server.close();
    }
  }
  console.log(`web_load/City\tmedian ${median(loads).toFixed(0)} ms\t(${loads.map((t) => t.toFixed(0)).join(", ")})`);
}

function downloadBench() {
  let total = 0;
  const parts = [];
  for (const f of ["citydrive.wasm", "citydrive.data", "citydrive.js"]) {
    const gz = zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
    total += gz;
    parts.push(`${f} ${(gz / 1e6).toFixed(2)} MB`);
  }
  console.log(`web_download\t${(total / 1e6).toFixed(2)} MB gzip\t(${parts.join(", ")})`);
}

(async () => {
  downloadBench();
  await loadBench();
  await frameBench("web_frame/1280x720", { width: 1280, height: 720 });
  await frameBench("web_frame/phone", phone);
})();
