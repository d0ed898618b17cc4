// What the page tests in either browser share: the static server, the
// magazine's settled state and frame as the page holds them, and the native
// program's screenshot and screen text to compare with.
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { readPng } from './png.mjs';

export const expand = (keys) => keys.split(',').flatMap((k) => {
  const [name, count] = k.split('*');
  return Array(Number(count || 1)).fill(name);
});

export function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

export async function serve(directory) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port), '--directory', directory],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url)).ok) return { url, server };
    } catch { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  server.kill();
  throw new Error('the static server did not answer');
}

// The magazine has ended and offers "start again". Mid-navigation the new
// document may not hold the control yet.
export const ENDED = '(() => { const again = document.getElementById("again"); return !!again && !again.hidden; })()';

// The magazine waits for a key with nothing queued and its frame drawn,
// in the phase a --screenshot shows (cursor and blinking characters on).
export const SETTLED = `(() => { const w = window.glimmox && glimmox.glimmoxWeb, f = w && w.frame;
  return !!(w && w.sleeping && w.sleeping.untilKey && !w.sleeping.wantFrame && !w.drawPending &&
    !w.events.length && f && w.cursorOn && f.blinkOn); })()`;

// The frame with the cursor shown (the page blinks it between polls).
export async function frameOf(browser) {
  for (let tries = 0; ; tries++) {
    const got = await browser.evaluate(`(() => { const f = glimmox.glimmoxFrame(); let s = '';
      if (!f.cursorOn && ${tries} < 50) return null;
      for (let i = 0; i < f.rgba.length; i += 32768) s += String.fromCharCode.apply(null, f.rgba.subarray(i, i + 32768));
      return { width: f.width, height: f.height, rgba: btoa(s) }; })()`);
    if (got) return { width: got.width, height: got.height, rgba: Buffer.from(got.rgba, 'base64') };
    await new Promise((r) => setTimeout(r, 20));
  }
}

export function nativeScreenshot(native, keys, work) {
  const path = join(work, `native-${keys.replace(/[^a-z0-9]/gi, '_')}.png`);
  const run = spawnSync(native, ['--display=headless', `--keys=${keys}`, `--screenshot=${path}`], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native run with --keys=${keys}: status ${run.status} ${run.stderr}`);
  return readPng(readFileSync(path));
}

// The native program's screen as text rows after the keys (its --dump).
export function nativeText(native, keys, work) {
  const path = join(work, 'native-dump.json');
  const run = spawnSync(native, ['--display=headless', `--keys=${keys}`, `--dump=${path}`], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native run with --keys=${keys}: status ${run.status} ${run.stderr}`);
  const { text } = JSON.parse(readFileSync(path, 'utf8'));
  return Array.isArray(text) ? text : text.split('\n');
}

export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height || 1;
  let count = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) count++;
  return count;
}
