// The page test's whole runs: the trace of a browser run against the
// native virtual-clock run of the same keys, the card's first seconds of
// music against the native --audio recording, an article file that
// arrives only after the magazine asked for it, and an error ending (no
// article file) shown on the canvas and in the page as the native program
// shows and prints it.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pressKey } from './cdp.mjs';
import { ENDED } from './support.mjs';

// A fresh page up to the music question; source runs before the page's
// own scripts (it may prepare the Module object).
async function open(t, query = '', source = '') {
  const added = source ? await t.browser.send('Page.addScriptToEvaluateOnNewDocument', { source }) : null;
  try {
    // An address that differs only after its # would not load a new page.
    if (query.startsWith('#')) await t.browser.send('Page.navigate', { url: 'about:blank' });
    await t.browser.send('Page.navigate', { url: `${t.url}index.html${query}` });
    await t.browser.waitFor(t.settled, 20000, 'the music question');
  } finally {
    if (added) await t.browser.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: added.identifier });
  }
}

async function typeKeys(t, keys) {
  for (const key of t.expand(keys)) await pressKey(t.browser, key);
}

function runNative(program, args, cwd) {
  return spawnSync(program, ['--display=headless', ...args], { encoding: 'utf8', cwd });
}

// The events in order, without their times and without the presenters'
// "frame" lines (a virtual-clock run draws none).
const events = (trace) => trace.split('\n').map((l) => l.slice(l.indexOf(' ') + 1))
  .filter((e) => e && !e.startsWith('frame'));

export async function checkTrace(t, keys) {
  await open(t, '?arg=--trace%3D/trace.txt');
  await typeKeys(t, keys);
  await t.browser.waitFor(ENDED, 60000, 'the end');
  const page = events(await t.browser.evaluate('glimmox.FS.readFile("/trace.txt", {encoding: "utf8"})'));
  const path = join(t.work, 'native-trace.txt');
  const run = runNative(t.native, [`--keys=${keys}`, `--trace=${path}`]);
  if (run.status !== 0) throw new Error(`native run with --keys=${keys}: status ${run.status} ${run.stderr}`);
  const native = events(readFileSync(path, 'utf8'));
  let at = 0;
  while (at < page.length && at < native.length && page[at] === native[at]) at++;
  const same = at === page.length && at === native.length;
  t.check(same, `the trace of --keys=${keys}: ${page.length} events in the page, ${native.length} natively` +
    (same ? ', the same in the same order' : `; event ${at} differs: "${(page[at] || '(none)').slice(0, 60)}"` +
      ` vs "${(native[at] || '(none)').slice(0, 60)}"`));
}

function wavData(bytes) {
  let format = null;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('latin1', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') format = { channels: bytes.readUInt16LE(at + 10), rate: bytes.readUInt32LE(at + 12),
      bits: bytes.readUInt16LE(at + 22) };
    if (id === 'data') return { format, data: bytes.subarray(at + 8, at + 8 + size) };
    at += 8 + size + (size & 1);
  }
  throw new Error('no data chunk in the native recording');
}

// The first sample frame that is not silence.
function firstSound(data, frameBytes, silence) {
  for (let at = 0; at + frameBytes <= data.length; at += frameBytes)
    for (let i = 0; i < frameBytes; i++) if (data[at + i] !== silence) return at;
  return -1;
}

// The card's first seconds of music against the native recording: after a
// y typed, or after a link made with y (hash) once the first key (after)
// lets the sound start: from the module's beginning, nothing mixed before.
export async function checkAudio(t, seconds, hash = '', after = '') {
  const tap = `window.Module = { audioTap: function(bytes) {
    var t = window.glimmoxTap || (window.glimmoxTap = { chunks: [], bytes: 0 });
    if (t.bytes < ${seconds + 3} * 44100 * 4) { t.chunks.push(bytes.slice()); t.bytes += bytes.length; } } };`;
  await open(t, hash, tap);
  const before = hash ? await t.browser.evaluate('JSON.stringify([window.glimmoxTap ? glimmoxTap.bytes : 0, ' +
    'glimmox.glimmoxAudio ? glimmox.glimmoxAudio().state : "no card"])') : '';
  await pressKey(t.browser, hash ? after : 'y');
  await t.browser.waitFor(`window.glimmoxTap && glimmoxTap.bytes >= ${seconds + 3} * 44100 * 4`, 20000,
    `${seconds + 3} s of the card's mix`);
  const got = await t.browser.evaluate(`(() => { const a = glimmox.glimmoxAudio(); let s = '';
    for (const c of glimmoxTap.chunks) for (let i = 0; i < c.length; i += 32768)
      s += String.fromCharCode.apply(null, c.subarray(i, i + 32768));
    return { rate: a.rate, channels: a.channels, eightBit: a.eightBit, bytes: btoa(s) }; })()`);
  const page = Buffer.from(got.bytes, 'base64');
  const path = join(t.work, 'native.wav');
  const run = runNative(t.native, ['--keys=y,Esc', `--audio=${path}`]);
  if (run.status !== 0) throw new Error(`native --audio run: status ${run.status} ${run.stderr}`);
  const { format, data } = wavData(readFileSync(path));
  const sameFormat = format.rate === got.rate && format.channels === got.channels &&
    format.bits === (got.eightBit ? 8 : 16);
  const frameBytes = format.channels * format.bits / 8, silence = format.bits === 8 ? 0x80 : 0;
  const a = firstSound(page, frameBytes, silence), b = firstSound(data, frameBytes, silence);
  const length = seconds * format.rate * frameBytes;
  let differ = -1;
  if (sameFormat && a >= 0 && b >= 0 && a + length <= page.length && b + length <= data.length) {
    differ = 0;
    for (let i = 0; i < length; i += frameBytes)
      if (page.compare(data, b + i, b + i + frameBytes, a + i, a + i + frameBytes) !== 0) differ++;
  }
  const link = hash ? `a link to ${hash} (before ${after}: [bytes mixed, card] ${before}): ` : '';
  t.check(differ === 0 && (!hash || before === '[0,"suspended"]'), `${link}the card's first ${seconds} s of music at ${got.rate} Hz against the native --audio ` +
    `recording (${format.rate} Hz, ${format.channels} channels, ${format.bits} bits): ` +
    (differ < 0 ? `not comparable (music from byte ${a} in the page, ${b} natively)` : `${differ} sample frames differ`));
}

// The article file held back until the magazine has asked for it: the
// lookup waits, and once the file is in, the article is shown as natively.
export async function checkLateData(t, keys) {
  const held = `(() => { const fetchFile = window.fetch;
    window.fetch = (what, init) => /GLIMMOX1\\.DAT$/.test(what)
      ? new Promise((resolve) => { window.releaseArticles = () => resolve(fetchFile(what, init)); })
      : fetchFile(what, init); })();`;
  await open(t, '', held);
  await typeKeys(t, keys);
  await t.browser.waitFor('glimmox.glimmoxWeb.awaiting === "GLIMMOX1.DAT"', 30000, 'the wait for the article file');
  await new Promise((r) => setTimeout(r, 200));
  const stillWaiting = await t.browser.evaluate('glimmox.glimmoxWeb.awaiting === "GLIMMOX1.DAT"');
  const barWhileWaiting = await t.browser.evaluate('!document.getElementById("loaded").hidden');
  await t.browser.evaluate('releaseArticles()');
  await t.browser.waitFor(t.settled, 30000, 'the article');
  const barAfter = await t.browser.evaluate('!document.getElementById("loaded").hidden');
  const frame = await t.frameOf(t.browser);
  const path = join(t.work, 'late-data.png');
  const run = runNative(t.native, [`--keys=${keys}`, `--screenshot=${path}`]);
  if (run.status !== 0) throw new Error(`native run with --keys=${keys}: status ${run.status} ${run.stderr}`);
  const differ = t.differingPixels(frame, t.readPng(readFileSync(path)));
  t.check(stillWaiting && barWhileWaiting && !barAfter && differ === 0, `the article file arriving late ` +
    `(--keys=${keys}): the magazine ${stillWaiting ? 'waited for it' : 'did not wait for it'}, the loading bar ` +
    `${barWhileWaiting ? 'showed' : 'did not show'} meanwhile and ${barAfter ? 'stayed' : 'went'} after, then ` +
    `${differ} pixels differ from the native run`);
}

// The article file missing from the site (its fetch answered 404 in the
// page, as a network 404 would log a console error): opening an article
// ends the run with DOS's runtime error on the screen and the plain line
// in the page.
export async function checkErrorEnding(t, keys) {
  const noArticles = `(() => { const fetchFile = window.fetch;
    window.fetch = (what, init) => /GLIMMOX1\\.DAT$/.test(what) ? Promise.resolve(new Response(null, { status: 404 }))
      : fetchFile(what, init); })();`;
  await open(t, '', noArticles);
  await typeKeys(t, keys);
  await t.browser.waitFor(ENDED, 30000, 'the error ending');
  const frame = await t.frameOf(t.browser);
  const text = await t.browser.evaluate('document.getElementById("ending").textContent');
  // Natively: the program alone in a folder, so no article file is found.
  const folder = mkdtempSync(join(t.work, 'no-articles-'));
  copyFileSync(t.native, join(folder, 'glimmox'));
  const shot = join(folder, 'shot.png');
  const run = runNative(join(folder, 'glimmox'), [`--keys=${keys}`, `--screenshot=${shot}`], folder);
  const line = (run.stderr.match(/^glimmox: (GLIMMOX1\.DAT: [^(]*)/m) || [])[1];
  const differ = t.differingPixels(frame, t.readPng(readFileSync(shot)));
  t.check(run.status === 2 && differ === 0 && /Runtime error 002/.test(text) && !!line && text.includes(line.trim()),
    `an error ending (no GLIMMOX1.DAT, --keys=${keys}): native status ${run.status}, ${differ} pixels differ, ` +
    `the page says "${text.split('\n')[0]}"`);
}

// The host's keys in the page: F9 after "n" says there is no music for a
// moment; F1 shows the help and the next key closes it without reaching
// the magazine (the frame stays the native one of the keys without it).
export async function checkHostKeys(t) {
  await open(t);
  await typeKeys(t, 'n');
  await t.browser.waitFor(t.settled, 30000, 'the main menu');
  await pressKey(t.browser, 'F9');
  const notice = 'document.getElementById("notice")';
  await t.browser.waitFor(`!${notice}.hidden`, 5000, 'the notice');
  const said = await t.browser.evaluate(`${notice}.textContent`);
  await t.browser.waitFor(`${notice}.hidden`, 5000, 'the notice to go');
  await pressKey(t.browser, 'F1');
  await t.browser.waitFor('!document.getElementById("help").hidden', 5000, 'the help');
  await pressKey(t.browser, 'Down');
  await t.browser.waitFor('document.getElementById("help").hidden', 5000, 'the help to close');
  await t.browser.waitFor(t.settled, 30000, 'the magazine to settle');
  const path = join(t.work, 'host-keys.png');
  const run = runNative(t.native, ['--keys=n', `--screenshot=${path}`]);
  if (run.status !== 0) throw new Error(`native run with --keys=n: status ${run.status} ${run.stderr}`);
  const differ = t.differingPixels(await t.frameOf(t.browser), t.readPng(readFileSync(path)));
  t.check(said === 'no music this run' && differ === 0,
    `F9 after n says "${said}"; the key that closes the F1 help goes no further (${differ} pixels differ)`);
}
