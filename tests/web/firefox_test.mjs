// The site in headless Firefox over WebDriver BiDi, served by a plain
// static server: the music question and the main menu after n as the
// native program shows them, Tab from the picture to the page's controls
// and back, Ctrl+Break with the help shown ending the magazine, and not a
// single console message on the way.
//   node firefox_test.mjs NATIVE_PROGRAM SITE_DIR
// Status 0 when all pass, 1 when one fails, 77 when there is no site or no
// Firefox.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { FIREFOX, KEYS, launchFirefox } from './bidi.mjs';
import { ENDED, SETTLED, differingPixels, frameOf, nativeScreenshot, serve } from './support.mjs';

const [native, site] = process.argv.slice(2);
if (!native || !site) {
  console.error('usage: node firefox_test.mjs NATIVE_PROGRAM SITE_DIR');
  process.exit(2);
}
for (const [path, what] of [[join(site, 'glimmox.js'), 'the web edition is not built'], [FIREFOX, 'no Firefox']])
  if (!existsSync(path)) {
    console.log(`${path}: ${what}; skipped`);
    process.exit(77);
  }

const checks = [];
const check = (ok, what) => {
  checks.push({ ok, what });
  console.log(`${ok ? 'ok     ' : 'FAILED '} ${what}`);
};
const active = 'document.activeElement ? document.activeElement.id || document.activeElement.tagName : ""';

const work = mkdtempSync(join(tmpdir(), 'glimmox-web-firefox-'));
const { url, server } = await serve(site);
let browser = null;
const messages = [];
try {
  browser = await launchFirefox();
  await browser.send('session.subscribe', { events: ['log.entryAdded'] });
  browser.on((method, params) => {
    if (method === 'log.entryAdded') messages.push(`${params.level}: ${params.text}`);
  });
  await browser.navigate(`${url}index.html`);
  await browser.waitFor(SETTLED, 30000, 'the music question');
  const question = differingPixels(await frameOf(browser), nativeScreenshot(native, '', work));
  await browser.press('n');
  await browser.waitFor(SETTLED, 30000, 'the main menu');
  const menu = differingPixels(await frameOf(browser), nativeScreenshot(native, 'n', work));
  check(question === 0 && menu === 0, `the music question and the main menu after n as natively ` +
    `(${question} and ${menu} pixels differ)`);

  const start = await browser.evaluate(active);
  await browser.press(KEYS.Tab);
  const tabbed = await browser.evaluate(active);
  await browser.press(KEYS.Shift, KEYS.Tab);
  const back = await browser.evaluate(active);
  const still = differingPixels(await frameOf(browser), nativeScreenshot(native, 'n', work));
  check(start === 'screen' && tabbed === 'full' && back === 'screen' && still === 0,
    `Tab from "${start}" to "${tabbed}", Shift+Tab back to "${back}"; the magazine saw neither (${still} pixels changed)`);

  await browser.press(KEYS.F1);
  await browser.waitFor('!document.getElementById("help").hidden', 10000, 'the help');
  await browser.press(KEYS.Control, KEYS.Pause);
  await browser.waitFor(ENDED, 30000, 'the end after Ctrl+Break');
  const help = await browser.evaluate('document.getElementById("help").hidden');
  check(help, 'Ctrl+Break with the help shown ends the magazine, and the help is gone');
  await new Promise((r) => setTimeout(r, 500));
  check(messages.length === 0, `no console message${messages.length ? ': ' + messages.join('; ') : ''}`);
} catch (e) {
  check(false, e.message);
} finally {
  if (browser) await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
const failed = checks.filter((c) => !c.ok).length;
console.log(`${checks.length - failed} of ${checks.length} Firefox checks passed`);
process.exit(failed ? 1 : 0);
