// Draws src/web/site/icon-192.png and icon-512.png from icon.svg in chromium (run again after changing the
// picture: node tests/web/make_icons.js).
"use strict";
const fs = require("fs");
const path = require("path");
const { launch } = require("./browser");

(async () => {
  const dir = path.resolve(__dirname, "../../src/web/site");
  const svg = fs.readFileSync(path.join(dir, "icon.svg"), "utf8");
  const browser = await launch();
  const page = await browser.newPage();
  for (const size of [192, 512]) {
    await page.setViewport({ width: size, height: size });
    await page.setContent(`<body style="margin:0;background:transparent">${svg.replace("<svg ", `<svg width="${size}" height="${size}" `)}</body>`);
    await page.screenshot({ path: path.join(dir, `icon-${size}.png`), omitBackground: true });
  }
  await browser.close();
})();
