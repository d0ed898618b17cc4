// The page for every reader, in Chromium: a phone's touch keys and swipes
// (each frame against the native program's), the words a screen reader
// gets, a link to a screen opened afresh, the page's own keyboard (Tab,
// Enter on "start again", Ctrl+C, Ctrl+Break over the help), and the site
// installable and working with the network gone.
import { pressKey } from './cdp.mjs';
import { ENDED } from './support.mjs';

const PHONE = { width: 390, height: 844 };
const KEY_NAMES = ['y', 'n', 'Up', 'Down', 'PgUp', 'PgDn', 'Home', 'End', 'Enter', 'Esc'];

async function fresh(t, address = 'index.html') {
  // A page of its own: a new address differing only in its # would not load.
  await t.browser.send('Page.navigate', { url: 'about:blank' });
  await t.browser.send('Page.navigate', { url: t.url + address });
  await t.browser.waitFor(t.settled, 30000, `the magazine at ${address}`);
}

async function settledFrameDiffers(t, keys) {
  await t.browser.waitFor(t.settled, 30000, `the magazine to settle after ${keys}`);
  return t.differingPixels(await t.frameOf(t.browser), t.nativeScreenshot(keys));
}

// The live region's last announcement, and all it holds.
const said = (t) => t.browser.evaluate('(document.getElementById("said").lastElementChild || {}).textContent || ""');
const heard = (t) => t.browser.evaluate('document.getElementById("said").textContent');

// --- touch ----------------------------------------------------------------

async function touch(t, type, points) {
  await t.browser.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
}

async function tap(t, name) {
  const at = await t.browser.evaluate(`(() => { const key = [...document.querySelectorAll('#keys button')]
    .find((b) => (b.getAttribute('aria-label') || b.textContent) === ${JSON.stringify(name)});
    const r = key.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
  await touch(t, 'touchStart', [at]);
  await touch(t, 'touchEnd', []);
}

async function swipe(t, from, to, steps = 12) {
  await touch(t, 'touchStart', [from]);
  for (let i = 1; i <= steps; i++)
    await touch(t, 'touchMove', [[from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]]);
  await touch(t, 'touchEnd', []);
}

const canvasBox = (t) => t.browser.evaluate(`(() => { const r = document.getElementById('screen')
  .getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);

// The touch keys as the accessibility tree names them, each big enough,
// inside the viewport and clear of the picture.
async function checkKeyLayout(t, width, height) {
  await t.browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
  const { nodes } = await t.browser.send('Accessibility.getFullAXTree');
  const named = new Set(nodes.filter((n) => n.role?.value === 'button').map((n) => n.name?.value));
  const boxes = await t.browser.evaluate(`[...document.querySelectorAll('#keys button')].map((b) => {
    const r = b.getBoundingClientRect(); return { name: b.textContent, x: r.x, y: r.y, w: r.width, h: r.height }; })`);
  const pic = await canvasBox(t);
  const bad = boxes.filter((b) => b.w < 44 || b.h < 44 || b.x < 0 || b.y < 0 || b.x + b.w > width ||
    b.y + b.h > height || (b.x < pic.x + pic.width && b.x + b.w > pic.x && b.y < pic.y + pic.height && b.y + b.h > pic.y));
  const missing = KEY_NAMES.filter((k) => !named.has(k));
  const beside = width > height ? pic.height >= height - 1 && pic.x + pic.width <= Math.min(...boxes.map((b) => b.x)) : true;
  t.check(bad.length === 0 && missing.length === 0 && beside, `touch keys at ${width} x ${height}: ` +
    `${missing.length ? 'no button named ' + missing.join(', ') : 'every key a button by its name'}, ` +
    `${bad.length ? 'misplaced: ' + bad.map((b) => b.name).join(', ') : 'each at least 44 x 44 in view and off the picture'}` +
    `${width > height ? (beside ? ', the picture full height with the keys beside it' : ', the picture not full height beside the keys') : ''}`);
}

export async function checkTouch(t) {
  const b = t.browser;
  await b.send('Emulation.setDeviceMetricsOverride', { ...PHONE, deviceScaleFactor: 1, mobile: true });
  await b.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  try {
    await fresh(t);
    await b.waitFor('document.querySelectorAll("#keys button").length > 0', 10000, 'the touch keys');
    await t.browser.send('Accessibility.enable');
    await checkKeyLayout(t, PHONE.height, PHONE.width);
    await checkKeyLayout(t, PHONE.width, PHONE.height);
    const steps = [];
    let keys = '';
    const step = async (what, key, typed) => {
      await what();
      keys += (keys ? ',' : '') + typed;
      steps.push(`${key}: ${await settledFrameDiffers(t, keys)}`);
    };
    for (const key of ['n', 'Down']) await step(() => tap(t, key), key, key);
    const menuWord = await said(t);
    for (const key of ['Enter', 'Enter', 'PgDn']) await step(() => tap(t, key), key, key);
    // A finger moving up by three lines and a bit: three lines down.
    const pic = await canvasBox(t), line = pic.height / 25, x = pic.x + pic.width / 2;
    const view = t.nativeText(keys);
    await step(() => swipe(t, [x, pic.y + pic.height * 0.7], [x, pic.y + pic.height * 0.7 - 3.4 * line]),
      'swipe up', 'Down*3');
    const afterSwipe = await heard(t);
    const rows = t.nativeText(keys), box = rows.findIndex((l) => l.includes('title ('));
    const cameIn = rows.slice(box - 4, box - 1).map((l) => l.replace(/[\u2500-\u25ff]/g, ' ').trim().replace(/\s+/g, ' '))
      .filter((l) => l);
    await step(() => swipe(t, [x, pic.y + pic.height * 0.3], [x, pic.y + pic.height * 0.3 + 1.2 * line]),
      'swipe down', 'Up');
    await step(() => tap(t, 'Esc'), 'Esc', 'Esc');
    const differing = steps.filter((s) => !s.endsWith(': 0'));
    t.check(differing.length === 0, `touch alone from the question to an article, scrolled by keys and swipes, and ` +
      `back (${keys}): ${differing.length ? 'pixels differ after ' + differing.join('; ') : 'every frame as natively'}`);
    t.check(menuWord === 'articles' && cameIn.length > 0 && cameIn.every((l) => afterSwipe.includes(l)) &&
      view.length > 0, `the live region: "${menuWord}" after Down in the main menu; after the swipe ` +
      `"${afterSwipe.slice(0, 60)}...", ${cameIn.filter((l) => afterSwipe.includes(l)).length} of the ${cameIn.length} lines of words that came into view`);

    // Sideways over the picture, or a tap on it: nothing moves, nothing
    // navigates, no key.
    const before = await b.evaluate('JSON.stringify([location.href, history.length, scrollX, scrollY])');
    await touch(t, 'touchStart', [[pic.x + pic.width / 2, pic.y + pic.height / 2]]);
    await touch(t, 'touchEnd', []);
    await swipe(t, [pic.x + 10, pic.y + pic.height / 2], [pic.x + pic.width - 10, pic.y + pic.height / 2]);
    await swipe(t, [pic.x + pic.width - 10, pic.y + pic.height / 2], [pic.x + 10, pic.y + pic.height / 2]);
    await new Promise((r) => setTimeout(r, 500));
    const after = await b.evaluate('JSON.stringify([location.href, history.length, scrollX, scrollY])').catch(() => 'gone');
    const moved = await settledFrameDiffers(t, keys);
    t.check(before === after && moved === 0, `a tap and sideways swipes on the picture: the page stays where it is ` +
      `(${after}), the picture as it was (${moved} pixels differ)`);
  } finally {
    await b.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await b.send('Emulation.clearDeviceMetricsOverride');
  }
}

// --- words ----------------------------------------------------------------

export async function checkWords(t) {
  await fresh(t);
  await t.browser.send('Accessibility.enable');
  const { nodes } = await t.browser.send('Accessibility.getFullAXTree');
  const picture = nodes.find((n) => n.role?.value === 'image' || n.role?.value === 'img');
  const live = await t.browser.evaluate(`(() => { const l = document.getElementById('said');
    return { polite: l.getAttribute('aria-live'), text: l.textContent, width: l.getBoundingClientRect().width }; })()`);
  for (const key of t.expand('n,Down*3,Enter,Down*5,Enter,Enter')) await pressKey(t.browser, key);
  await t.browser.waitFor(t.settled, 30000, 'the gallery screen');
  // The hidden words take no room: the page has nothing to scroll.
  const fits = await t.browser.evaluate('document.documentElement.scrollHeight <= innerHeight && ' +
    'document.documentElement.scrollWidth <= innerWidth');
  const caption = await said(t);
  const label = await t.browser.evaluate('document.getElementById("screen").getAttribute("aria-label")');
  const box = t.nativeText('n,Down*3,Enter,Down*5,Enter,Enter').find((l) => l.includes('title ('));
  const title = box.match(/title \(\s*(.*?)\s*\)/)[1];
  t.check(picture && /tunez\?/.test(picture.name?.value) && live.polite === 'polite' && /tunez\?/.test(live.text) &&
    live.width <= 1 && fits && caption.includes(title) && label.includes(title),
    `a screen reader: the picture named "${picture?.name?.value}", a hidden polite live region ` +
    `(${fits ? 'taking no room' : 'making the page scroll'}) saying ` +
    `"${live.text}"; in the gallery it says "${caption}" and the picture is "${label}"`);
}

// --- links ----------------------------------------------------------------

export async function checkLink(t) {
  const keys = 'n,Down*3,Enter,Down*5,Enter*2,Down*5';  // as the address writes it
  await fresh(t);
  const entries = await t.browser.evaluate('history.length');
  for (const key of t.expand(keys)) await pressKey(t.browser, key);
  await t.browser.waitFor(t.settled, 30000, 'gallery screen 6');
  await pressKey(t.browser, 'F9');  // a host key: not part of the link
  await t.browser.waitFor(t.settled, 30000, 'the magazine after F9');
  const hash = await t.browser.evaluate('location.hash');
  const added = (await t.browser.evaluate('history.length')) - entries;
  await fresh(t, `index.html${hash}`);
  const differ = t.differingPixels(await t.frameOf(t.browser), t.nativeScreenshot(keys));
  await pressKey(t.browser, 'Down');
  const onward = await settledFrameDiffers(t, `${keys},Down`);
  const followed = await t.browser.evaluate('location.hash');
  t.check(hash === `#${keys}` && added === 0 && differ === 0 && onward === 0 &&
    followed === `#${keys.replace(/Down\*5$/, 'Down*6')}`,
    `a link in gallery screen 6 five rows down: the address became "${hash}" (${added} history entries added); ` +
    `opened afresh it shows that frame (${differ} pixels differ), then Down goes on as natively ` +
    `(${onward} pixels differ) and the address follows ("${followed}")`);

  // An address whose keys are no key list: the page says so and starts
  // afresh without it.
  await t.browser.send('Page.navigate', { url: 'about:blank' });
  await t.browser.send('Page.navigate', { url: `${t.url}index.html#n,Bogus*2` });
  await t.browser.waitFor(ENDED, 30000, 'the page to answer a bad link');
  const complaint = await t.browser.evaluate('document.getElementById("ending").textContent');
  await t.browser.evaluate('document.getElementById("again").click()');
  await t.browser.waitFor(`(document.getElementById("again") || {}).hidden && ${t.settled}`, 30000,
    'the magazine without the link');
  const afresh = t.differingPixels(await t.frameOf(t.browser), t.nativeScreenshot(''));
  t.check(/--keys: unknown key 'Bogus\*2'/.test(complaint) && afresh === 0, `a link with no key list: the page ` +
    `says "${complaint.trim().split('\n')[0]}", and "start again" opens the question (${afresh} pixels differ)`);
  await fresh(t, `index.html${hash}`);

  // The closing picture keeps no link; "start again" starts without one.
  for (let i = 0; i < 6 && !(await t.browser.evaluate(ENDED)); i++) {
    await t.browser.waitFor(`${ENDED} || ${t.settled}`, 30000, 'the magazine');
    await pressKey(t.browser, 'Esc');
  }
  await t.browser.waitFor(ENDED, 60000, 'the end');
  const atEnd = await t.browser.evaluate('location.hash');
  const focused = await t.browser.evaluate('document.activeElement && document.activeElement.id');
  await pressKey(t.browser, 'Enter');
  await t.browser.waitFor(`(document.getElementById("again") || {}).hidden && ${t.settled}`, 30000,
    'the magazine again');
  const again = t.differingPixels(await t.frameOf(t.browser), t.nativeScreenshot(''));
  t.check(atEnd === '' && focused === 'again' && again === 0, `at the end: address "${atEnd}", focus on ` +
    `"${focused}"; Enter on it starts the magazine again (${again} pixels differ from the question)`);
}

// --- keyboard -------------------------------------------------------------

const active = (t) => t.browser.evaluate('document.activeElement ? document.activeElement.id || document.activeElement.tagName : ""');

// A key with Ctrl held, as a keyboard sends it (Ctrl's own press has the
// Ctrl flag, its release not). With a native key code Chromium would take
// Ctrl+C as its own copy command before the page saw it.
async function ctrlKey(t, code, key, keyCode) {
  const control = { key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17 };
  await t.browser.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...control, modifiers: 2 });
  const base = { code, key, windowsVirtualKeyCode: keyCode, modifiers: 2 };
  await t.browser.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base });
  await t.browser.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  await t.browser.send('Input.dispatchKeyEvent', { type: 'keyUp', ...control, modifiers: 0 });
}

export async function checkKeyboard(t) {
  // The clipboard works only in a focused page; a headless one is never focused.
  await t.browser.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await t.browser.send('Browser.grantPermissions', { origin: t.url.replace(/\/$/, ''),
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await fresh(t);
  await pressKey(t.browser, 'n');
  await t.browser.waitFor(t.settled, 30000, 'the main menu');
  const start = await active(t);
  const shown = await t.frameOf(t.browser);
  await t.browser.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
  await t.browser.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
  const tabbed = await active(t);
  const ring = await t.browser.evaluate('getComputedStyle(document.activeElement).outlineStyle');
  await t.browser.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8 });
  await t.browser.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8 });
  const back = await active(t);
  const pictureRing = await t.browser.evaluate('getComputedStyle(document.getElementById("screen")).outlineStyle');
  const unchanged = t.differingPixels(await t.frameOf(t.browser), shown);
  t.check(start === 'screen' && tabbed === 'full' && back === 'screen' && ring !== 'none' && pictureRing === 'none' &&
    unchanged === 0, `Tab from the picture to "${tabbed}" (outline ${ring}), Shift+Tab back to "${back}" ` +
    `(outline ${pictureRing}); the magazine saw neither (${unchanged} pixels changed)`);

  await ctrlKey(t, 'KeyC', 'c', 67);
  await new Promise((r) => setTimeout(r, 300));
  const running = !(await t.browser.evaluate(ENDED));
  const copied = await t.browser.evaluate('navigator.clipboard.readText()');
  await pressKey(t.browser, 'Down');
  const onward = await settledFrameDiffers(t, 'n,Down');
  t.check(running && onward === 0 && copied.includes('m a i n   m e n u') && copied.includes('introduction'),
    `Ctrl+C: the magazine ${running ? 'runs on' : 'ended'} (Down then ${onward} pixels from native), the clipboard ` +
    `holds the screen's text (${copied.split('\n').length} lines)`);

  await pressKey(t.browser, 'F1');
  await t.browser.waitFor('!document.getElementById("help").hidden', 10000, 'the help');
  const help = await t.browser.evaluate('document.getElementById("help").textContent');
  await ctrlKey(t, 'Pause', 'Cancel', 19);
  await t.browser.waitFor(ENDED, 30000, 'the end after Ctrl+Break');
  t.check(/F12\s+.*PNG/i.test(help) && /Ctrl\+C\s+.*cop/i.test(help) && !/current directory/.test(help),
    `Ctrl+Break with the help shown ends the magazine; the help names the page's own keys ` +
    `(${help.split('\n').filter((l) => /^(F12|Ctrl)/.test(l)).join(' | ')})`);
}

// --- installable, offline -------------------------------------------------

export async function checkOffline(t, stopServer) {
  await fresh(t);
  await t.browser.waitFor(`navigator.serviceWorker.ready.then((r) => !!r.active && r.active.state === 'activated')`,
    30000, 'the service worker');
  await t.browser.waitFor(`caches.keys().then((names) => names.length === 1 && caches.open(names[0]))
    .then((c) => c && c.keys()).then((k) => k && k.length >= 9)`, 30000, 'the files in the cache');
  const { installabilityErrors } = await t.browser.send('Page.getInstallabilityErrors');
  // An older build's cache, and this build's worker coming in anew: the old one goes.
  await t.browser.evaluate(`caches.open('glimmox-0123456789abcdef').then((c) => c.put('index.html', new Response('old')))
    .then(() => navigator.serviceWorker.getRegistration()).then((r) => r.unregister())`);
  await fresh(t);
  await t.browser.waitFor(`navigator.serviceWorker.ready.then((r) => !!r.active && r.active.state === 'activated')`,
    30000, 'the service worker again');
  const cache = await t.browser.waitFor(`caches.keys().then((n) => n.length === 1 && n[0])`, 30000,
    'the older cache to go');
  await stopServer();
  await t.browser.send('Page.reload', { ignoreCache: true });
  await t.browser.waitFor(t.settled, 30000, 'the magazine without the network');
  const differ = t.differingPixels(await t.frameOf(t.browser), t.nativeScreenshot(''));
  await pressKey(t.browser, 'n');
  const menu = await settledFrameDiffers(t, 'n');
  t.check(installabilityErrors.length === 0, `installable: ${installabilityErrors.length ? installabilityErrors
    .map((e) => e.errorId).join(', ') : 'no installability error'} (the older cache dropped, ${cache} kept)`);
  t.check(differ === 0 && menu === 0, `with the static server stopped a reload starts the magazine ` +
    `(${differ} pixels differ at the question, ${menu} at the main menu)`);
}
