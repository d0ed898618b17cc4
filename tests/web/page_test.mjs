// The site in headless Chromium, served by a plain static server: the page
// loads without a console error and asks the music question; key sequences
// typed into the page give the very frame the native program's headless
// --screenshot of the same keys shows (compared on the presenter's own
// frame at the adapter's size); with y the music plays; Esc at the main
// menu ends on the closing screen with a "start again" control; whole
// runs (page_runs.mjs): the trace against the native virtual-clock run, the
// card's music against the native recording (and a link's, from its first
// key), a late article file, an error ending, the host keys (F9's notice,
// the F1 help); the page for every reader
// (page_reader.mjs): touch, the words, links, the page's keys, offline.
//   node page_test.mjs NATIVE_PROGRAM SITE_DIR
// Status 0 when all pass, 1 when one fails, 77 when there is no site or no
// Chromium.
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CHROMIUM, launch, pressKey } from './cdp.mjs';
import { checkAudio, checkErrorEnding, checkHostKeys, checkLateData, checkTrace } from './page_runs.mjs';
import { checkKeyboard, checkLink, checkOffline, checkTouch, checkWords } from './page_reader.mjs';
import { readPng, writePng } from './png.mjs';
import { ENDED, SETTLED, differingPixels, expand, frameOf, nativeScreenshot as screenshotOf, nativeText as textOf, serve }
  from './support.mjs';

// Key sequences after the music question; the frame compared is the one
// shown once the magazine waits for the next key.
const SEQUENCES = [
  { name: 'an article scrolled to its end', keys: 'n,Enter,Enter,End' },
  { name: 'gallery screen 6 at its last row', keys: 'n,Down*3,Enter,Down*5,Enter,Enter,End' },
  { name: 'the configure menu', keys: 'n,Down*4,Enter' },
  { name: 'the main menu after the music', keys: 'y' },
];

const [native, site] = process.argv.slice(2);
if (!native || !site) {
  console.error('usage: node page_test.mjs NATIVE_PROGRAM SITE_DIR');
  process.exit(2);
}
for (const [path, what] of [[join(site, 'glimmox.js'), 'the web edition is not built'], [CHROMIUM, 'no Chromium']])
  if (!existsSync(path)) {
    console.log(`${path}: ${what}; skipped`);
    process.exit(77);
  }

// A fresh page, up to the music question; console errors are collected.
async function openPage(browser, url) {
  await browser.send('Page.navigate', { url: url + 'index.html' });
  await browser.waitFor(SETTLED, 20000, 'the music question');
}

const nativeScreenshot = (keys, work) => screenshotOf(native, keys, work);

const checks = [];
const check = (ok, what) => {
  checks.push({ ok, what });
  console.log(`${ok ? 'ok     ' : 'FAILED '} ${what}`);
};

const work = mkdtempSync(join(tmpdir(), 'glimmox-web-page-'));
const { url, server } = await serve(site);
const browser = await launch();
const errors = [];
browser.on((method, params) => {
  if (method === 'Runtime.exceptionThrown') errors.push(params.exceptionDetails.exception?.description || params.exceptionDetails.text);
  if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert'))
    errors.push(params.args.map((a) => a.value ?? a.description).join(' '));
  if (method === 'Log.entryAdded' && params.entry.level === 'error') errors.push(`${params.entry.text} ${params.entry.url || ''}`);
});
try {
  await browser.send('Runtime.enable');
  await browser.send('Log.enable');
  await browser.send('Page.enable');

  await openPage(browser, url);
  const question = await frameOf(browser);
  const questionDiff = differingPixels(question, nativeScreenshot('', work));
  check(questionDiff === 0, `the music question, as the native program shows it (${questionDiff} pixels differ)`);

  for (const { name, keys } of SEQUENCES) {
    if (name !== SEQUENCES[0].name) await openPage(browser, url);
    for (const key of expand(keys)) await pressKey(browser, key);
    await browser.waitFor(SETTLED, 30000, `the magazine to settle after ${keys}`);
    const frame = await frameOf(browser);
    const expected = nativeScreenshot(keys, work);
    const differ = differingPixels(frame, expected);
    if (differ) {
      const saved = join(tmpdir(), `glimmox-web-${keys.replace(/[^a-z0-9]/gi, '_')}.png`);
      writeFileSync(saved, writePng(frame));
      console.log(`        the page's frame is in ${saved}`);
    }
    check(differ === 0, `${name} (--keys=${keys}): ${frame.width} x ${frame.height}, ${differ} pixels differ`);
    if (keys === 'y') {
      await browser.waitFor('glimmox.glimmoxAudio && glimmox.glimmoxAudio().loud > 44100', 10000, 'a second of sound');
      const audio = await browser.evaluate('glimmox.glimmoxAudio()');
      check(audio.state === 'running' && audio.loud > 0,
        `the music plays: ${audio.loud} of ${audio.played} sample frames not silent at ${audio.rate} Hz` +
        ` (${audio.worklet ? 'AudioWorklet' : 'ScriptProcessor'})`);
      await pressKey(browser, 'Esc');
      await browser.waitFor(ENDED, 60000, 'the start again control');
      const closing = await frameOf(browser);
      const closingDiff = differingPixels(closing, nativeScreenshot('y,Esc', work));
      check(closingDiff === 0, `Esc at the main menu: the closing screen (${closingDiff} pixels differ) and "start again"`);
    }
  }
  const t = { browser, url, native, work, check, expand, settled: SETTLED, frameOf, differingPixels, readPng,
    nativeScreenshot: (keys) => nativeScreenshot(keys, work), nativeText: (keys) => textOf(native, keys, work) };
  await checkTrace(t, 'n,Down,Enter,Enter,End,Esc,Esc,Esc');
  await checkAudio(t, 2);
  await checkAudio(t, 2, '#y', 'Down');
  await checkLateData(t, 'n,Enter,Enter');
  await checkErrorEnding(t, 'n,Enter,Enter');
  await checkHostKeys(t);
  await checkTouch(t);
  await checkWords(t);
  await checkLink(t);
  await checkKeyboard(t);
  await checkOffline(t, () => new Promise((resolve) => { server.once('exit', resolve); server.kill(); }));
  check(errors.length === 0, `no console error${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
const failed = checks.filter((c) => !c.ok).length;
console.log(`${checks.length - failed} of ${checks.length} page checks passed`);
process.exit(failed ? 1 : 0);
