// Shared by the browser tests and benchmarks: serves build/web from 127.0.0.1 and starts Debian's chromium
// through puppeteer-core (no browser is downloaded).
"use strict";
const http = require("http");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const site = path.resolve(__dirname, "../../build/web");
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
  ".png": "image/png", ".json": "application/json",
};

/// A static server of build/web on 127.0.0.1 (a free port), gzip where the browser takes it, as a plain
/// static host would. `requests` counts what it served.
function serve() {
  return new Promise((resolve, reject) => {
    const server = http.createServer((req, res) => {
      const url = new URL(req.url, "http://127.0.0.1");
      let file = path.normalize(path.join(site, decodeURIComponent(url.pathname)));
      if (!file.startsWith(site)) { res.writeHead(403).end(); return; }
      if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
      fs.readFile(file, (err, body) => {
        if (err) { res.writeHead(404).end(); return; }
        server.requests++;
        const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
        if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && !file.endsWith(".png")) {
          headers["Content-Encoding"] = "gzip";
          body = zlib.gzipSync(body, { level: 6 });
        }
        res.writeHead(200, headers).end(body);
      });
    });
    server.requests = 0;
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      server.origin = "http://127.0.0.1:" + server.address().port;
      resolve(server);
    });
  });
}

/// Debian's chromium, headless, with a new empty profile; SwiftShader draws WebGL (no GPU here).
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "citydrive-chromium-"));
  const args = [
    "--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-default-apps", "--disable-extensions", "--mute-audio", "--disable-audio-output",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    ...(process.env.CITYDRIVE_UNLIMITED ? ["--disable-gpu-vsync", "--disable-frame-rate-limit"] : []), "--autoplay-policy=user-gesture-required",
    "--user-data-dir=" + profile,
    ...(process.env.CITYDRIVE_DUMPIO ? ["--enable-logging=stderr", "--v=0"] : []),
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args, pipe: true, protocolTimeout: 120000, dumpio: !!process.env.CITYDRIVE_DUMPIO,
  });
  browser.profile = profile;
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

/// The phone the tests and benchmarks play on: 390x844 CSS pixels at 3 device pixels each, touch.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };

module.exports = { serve, launch, phone, site };
