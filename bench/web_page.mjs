// Measures the browser edition in headless Chromium (numbers, no verdict):
//   first frame after navigation (median of 5 fresh profiles), the page's
//   main-thread CPU while the main menu sits idle for 10 s, and how far the
//   wall clock runs behind the magazine's nominal waits through the intro.
//   Beside the first frame, the same browser's floor: when a page of one
//   canvas and one inline script runs that script (served the same way,
//   runs interleaved), as the machine's load moves both.
//   On a throttled link (150 KB/s each way, 100 ms round trip, no cache):
//   from the HTML's first byte (and from navigation) to the loading bar on
//   screen, to its first move, and to the music question (median of 3).
//   node bench/web_page.mjs SITE_DIR
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, pressKey } from '../tests/web/cdp.mjs';

const site = process.argv[2] || 'build-web/site';
const freePort = () => new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const p = probe.address().port;
    probe.close(() => resolve(p));
  });
});
const serve = async (dir) => {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port), '--directory', dir],
    { stdio: 'ignore' });
  return { server, url: `http://127.0.0.1:${port}/index.html` };
};
const floorDir = mkdtempSync(join(tmpdir(), 'glimmox-floor-'));
writeFileSync(join(floorDir, 'index.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html, body { margin: 0; background: #000; } canvas { display: block; }</style></head>
<body><canvas width="720" height="400"></canvas><script>window.glimmox = {glimmoxWeb: {firstFrameMs: performance.now(),
  sleeping: {untilKey: true}, events: [], drawPending: false}};</script></body></html>`);
const [{ server, url }, floor] = [await serve(site), await serve(floorDir)];
await new Promise((r) => setTimeout(r, 700));
const SETTLED = `(() => { const w = window.glimmox && glimmox.glimmoxWeb;
  return !!(w && w.sleeping && w.sleeping.untilKey && !w.events.length && !w.drawPending); })()`;

async function page(address) {
  const browser = await launch();
  await browser.send('Page.enable');
  await browser.send('Page.navigate', { url: address });
  await browser.waitFor(SETTLED, 20000, 'the music question');
  return browser;
}

// What the page records of itself on a slow link: when the bar was first
// laid out and painted, when it first moved, when the question waited.
const WATCH = `(() => { const seen = window.glimmoxSeen = {};
  new PerformanceObserver((list) => { for (const e of list.getEntries()) if (e.name === 'first-paint') seen.paint = e.startTime; })
    .observe({ type: 'paint', buffered: true });
  const look = () => { const bar = document.getElementById('loaded'), w = window.glimmox && glimmox.glimmoxWeb;
    const now = performance.now();
    if (bar && !seen.bar && bar.getBoundingClientRect().width > 0 && !bar.hidden) seen.bar = now;
    if (bar && !seen.moved && bar.value > 0) seen.moved = now;
    if (w && w.sleeping && w.sleeping.untilKey && !w.drawPending) { seen.question = now; return; }
    requestAnimationFrame(look); };
  requestAnimationFrame(look); })();`;

// The times on the browser's own clock: the navigation's request, the
// HTML's first bytes as they reach the page, its first paint (the bar is in
// the HTML and laid out by then: the page says when).
async function throttled(address) {
  const browser = await launch();
  await browser.send('Page.enable');
  await browser.send('Page.setLifecycleEventsEnabled', { enabled: true });
  await browser.send('Network.enable');
  await browser.send('Network.setCacheDisabled', { cacheDisabled: true });
  await browser.send('Network.emulateNetworkConditions', { offline: false, latency: 100,
    downloadThroughput: 150 * 1024, uploadThroughput: 150 * 1024 });
  await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: WATCH });
  const at = {};
  let documentId = null;
  browser.on((method, params) => {
    if (method === 'Network.requestWillBeSent' && params.type === 'Document' && !documentId) {
      documentId = params.requestId;
      at.request = params.timestamp;
    }
    if (method === 'Network.dataReceived' && params.requestId === documentId && !at.firstByte) at.firstByte = params.timestamp;
    if (method === 'Page.lifecycleEvent' && params.name === 'firstPaint' && !at.paint) at.paint = params.timestamp;
  });
  await browser.send('Page.navigate', { url: address });
  await browser.waitFor('window.glimmoxSeen && glimmoxSeen.question', 60000, 'the music question on a slow link');
  const page = await browser.evaluate(`(() => { const s = glimmoxSeen; return { barBeforePaint: s.bar <= s.paint,
    moved: s.moved - s.paint, question: s.question }; })()`);
  await browser.close();
  return { visible: (at.paint - at.firstByte) * 1000, visibleAfterNavigation: (at.paint - at.request) * 1000,
    moved: page.moved, question: page.question, barBeforePaint: page.barBeforePaint };
}

try {
  const slow = [];
  for (let i = 0; i < 3; i++) slow.push(await throttled(url));
  const median = (key) => slow.map((r) => r[key]).sort((a, b) => a - b)[1].toFixed(0);
  console.log(`150 KB/s, 100 ms round trip (median of 3): the loading bar on screen ${median('visible')} ms after ` +
    `the HTML's first bytes reach the page (${median('visibleAfterNavigation')} ms after navigation; ` +
    `${slow.every((r) => r.barBeforePaint) ? 'laid out before that first paint' : 'NOT laid out by the first paint'}` +
    `), moving ${median('moved')} ms later; the music question ${median('question')} ms after navigation`);

  const firsts = [], floors = [];
  for (let i = 0; i < 5; i++) {
    for (const [address, into] of [[url, firsts], [floor.url, floors]]) {
      const browser = await page(address);
      into.push(await browser.evaluate('glimmox.glimmoxWeb.firstFrameMs'));
      await browser.close();
    }
  }
  const summary = (list) => {
    list.sort((a, b) => a - b);
    return `median ${list[2].toFixed(1)} ms (runs: ${list.map((f) => f.toFixed(1)).join(', ')})`;
  };
  console.log(`first frame after navigation: ${summary(firsts)}; ` +
    `the same browser's floor, a page's one inline script: ${summary(floors)}`);

  // The fades from the key to the settled main menu: the page's main-thread
  // CPU, less a still screen's for as long, a frame drawn; then 10 s of the
  // still main menu. Measured in a reader's page (no report being written)
  // and again in the traced page the intro's timing is read from.
  const measure = async (browser, what) => {
    await browser.send('Performance.enable', { timeDomain: 'timeTicks' });
    const metric = async () => Object.fromEntries((await browser.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const counts = () => browser.evaluate('[glimmox.glimmoxWeb.frames, glimmox.glimmoxWeb.blinks]');
    const [fadeFramesBefore] = await counts();
    const fadeBefore = await metric();
    await pressKey(browser, 'n');
    await new Promise((r) => setTimeout(r, 500));
    await browser.waitFor(SETTLED, 30000, 'the main menu');
    const fadeAfter = await metric();
    const [fadeFramesAfter] = await counts();
    const [framesBefore, blinksBefore] = await counts();
    const before = await metric();
    await new Promise((r) => setTimeout(r, 10000));
    const after = await metric();
    const [framesAfter, blinksAfter] = await counts();
    const busy = after.TaskDuration - before.TaskDuration, span = after.Timestamp - before.Timestamp;
    console.log(`${what}: idle main menu: main-thread tasks ${(busy * 1000).toFixed(1)} ms in ${span.toFixed(1)} s = ` +
      `${(100 * busy / span).toFixed(2)} % of a core; ${framesAfter - framesBefore} frames drawn, ` +
      `${blinksAfter - blinksBefore} cursor blinks (its cell alone)`);
    const fadeBusy = fadeAfter.TaskDuration - fadeBefore.TaskDuration;
    const fadeSpan = fadeAfter.Timestamp - fadeBefore.Timestamp, fadeFrames = fadeFramesAfter - fadeFramesBefore;
    const perFrame = (fadeBusy - (busy / span) * fadeSpan) / fadeFrames;
    console.log(`${what}: fades to the main menu: main-thread tasks ${(fadeBusy * 1000).toFixed(1)} ms in ${fadeSpan.toFixed(2)} s, ` +
      `${fadeFrames} frames drawn: ${(perFrame * 1000).toFixed(2)} ms a drawn fade step beyond a still screen's ` +
      '(the page\'s main thread; the compositor and GPU processes not counted)');
  };
  const reader = await page(`${url}?arg=/NS`);
  await measure(reader, 'a reader\'s page');
  await reader.close();
  // The intro's waits against the wall clock, from the page's own trace.
  const browser = await page(`${url}?arg=--trace%3D/trace.txt&arg=/NS`);
  await measure(browser, 'with --trace');
  await pressKey(browser, 'Esc');
  await browser.waitFor('!document.getElementById("again").hidden', 60000, 'the end');
  const trace = await browser.evaluate('new TextDecoder().decode(glimmox.FS.readFile("/trace.txt"))');
  await browser.close();
  const lines = trace.split('\n').map((l) => l.split(' ')).filter((l) => l.length > 1);
  const start = lines.findIndex((l) => l[1] === 'key');
  const menuAt = lines.findIndex((l, i) => i > start && l[1] === 'key');
  let nominal = Number(lines[start][0]), lastWait = null, worst = 0;
  for (const l of lines.slice(start + 1, menuAt)) {
    if (l[1] !== 'wait') continue;
    const late = Number(l[0]) - nominal;
    worst = Math.max(worst, late);
    lastWait = { late, at: Number(l[0]) };
    nominal += Number(l[2]);
  }
  console.log(`intro (${(nominal - Number(lines[start][0])).toFixed(0)} ms of waits): the wall clock behind the nominal waits by ${lastWait.late} ms at the last wait, at most ${worst} ms (trace resolution 1 ms)`);
} finally {
  server.kill();
  floor.server.kill();
  rmSync(floorDir, { recursive: true, force: true });
}
