// The export's index.html in headless Chromium at a desktop width and on a
// phone: no block wider than the view, no block of text cut off, the
// articles' paragraphs reflowed at a readable size, the pictures scaled.
// Prints one line per fault and ends 1 if there was any.
// Usage: node tests/export_page.mjs EXPORT_DIR
import { launch } from './web/cdp.mjs';

const dir = process.argv[2];
const VIEWS = [
  { name: 'desktop', width: 1280, height: 900, scale: 1, mobile: false },
  { name: 'phone', width: 390, height: 844, scale: 3, mobile: true },
];

// Runs in the page: what a reader would see go wrong.
function Measure() {
  const view = document.documentElement.clientWidth;
  const scrolls = (e) => getComputedStyle(e).overflowX === 'auto' || getComputedStyle(e).overflowX === 'scroll';
  const wider = [];
  const cut = [];
  for (const e of document.body.querySelectorAll('*')) {
    const r = e.getBoundingClientRect();
    if (r.width && (r.left < -0.5 || r.right > view + 0.5)) wider.push(`${e.tagName} ${Math.round(r.right)}px`);
    if (e.scrollWidth > e.clientWidth + 1 && !scrolls(e) && e.clientWidth) cut.push(e.tagName);
  }
  const paragraphs = [...document.querySelectorAll('article p')].slice(1);
  const blocks = [...document.querySelectorAll('article pre')];
  return {
    view,
    inner: window.innerWidth,
    page: document.documentElement.scrollWidth,
    wider: wider.slice(0, 5),
    cut: cut.slice(0, 5),
    articles: document.querySelectorAll('article').length,
    paragraphs: document.querySelectorAll('article p').length - document.querySelectorAll('article').length,
    smallest: Math.min(...paragraphs.map((p) => parseFloat(getComputedStyle(p).fontSize))),
    // a paragraph of running text is several lines on a phone, not one cut line
    reflowed: paragraphs.filter((p) => p.getBoundingClientRect().height > 3 * parseFloat(getComputedStyle(p).lineHeight)).length,
    scrolling: blocks.filter((b) => b.scrollWidth > b.clientWidth + 1).length,
    blocks: blocks.length,
    pictures: [...document.images].filter((i) => i.complete && i.naturalWidth > 0).length,
    picturesWider: [...document.images].filter((i) => i.getBoundingClientRect().width > view + 0.5).length,
  };
}

const faults = [];
const browser = await launch();
try {
  await browser.send('Page.enable');
  for (const v of VIEWS) {
    await browser.send('Emulation.setDeviceMetricsOverride',
      { width: v.width, height: v.height, deviceScaleFactor: v.scale, mobile: v.mobile });
    await browser.send('Page.navigate', { url: `file://${dir}/index.html` });
    await browser.waitFor('document.readyState === "complete" && [...document.images].every((i) => i.complete)');
    const m = await browser.evaluate(`(${Measure.toString()})()`);
    console.log(`${v.name}: ${JSON.stringify(m)}`);
    const fault = (text) => faults.push(`${v.name} (${v.width} px): ${text}`);
    if (m.inner !== v.width) fault(`the window is ${m.inner} px`);
    if (m.page > m.view) fault(`the page is ${m.page} px wide`);
    if (m.wider.length) fault(`wider than the view: ${m.wider.join(', ')}`);
    if (m.cut.length) fault(`cut off: ${m.cut.join(', ')}`);
    if (m.articles !== 12 || m.paragraphs < 12 * 5) fault(`${m.articles} articles, ${m.paragraphs} paragraphs`);
    if (m.pictures !== 17 || m.picturesWider) fault(`${m.pictures} pictures shown, ${m.picturesWider} wider than the view`);
    if (m.smallest < 14) fault(`paragraphs at ${m.smallest} px`);
    if (v.name === 'desktop' && m.scrolling) fault(`${m.scrolling} blocks of columns need scrolling`);
    if (v.name === 'phone' && m.reflowed < m.paragraphs / 4) fault(`only ${m.reflowed} paragraphs reflowed`);
    if (v.name === 'phone' && !m.scrolling) fault('no block of columns scrolls sideways');
  }
} finally {
  await browser.close();
}
for (const f of faults) console.log(`FAULT ${f}`);
process.exit(faults.length ? 1 : 0);
