// The browser edition's wasm under node against the native program: for
// each key list both runs must write byte-identical --dump, --trace and
// --audio files (same magazine code, same renderer state, same mixer).
//   node equivalence.mjs NATIVE_PROGRAM SITE_DIR
// Status 0 when all match, 1 naming each that differs, 77 when there is
// nothing to compare (no site built).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const KEY_LISTS = [
  'n,Esc',
  'y,Esc',
  'Y,Esc',
  'n,Ctrl+C',
  'y,Enter,Enter,Ctrl+C',
  'n,Enter,Enter,End,Esc',                                     // introduction, to its end
  'y,Down,Enter,Enter,PgDn*3,Down*5,PgUp,Up*2,End,Home,Esc,Esc', // an article scrolled every way
  'n,Down,Enter,Down*4,Enter,Down*200,Up*7,End,PgUp*2,Esc',     // the last article
  'y,Down*2,Enter,Down*2,Enter,PgDn*2,Esc,Up,Enter,Esc,Esc',     // reviews
  'n,Enter,Down,Enter,Down*40,Esc',                             // the member list
  'n,Enter,Down*2,Enter,End,Esc,Esc',                           // coders notes
  'n,Down*3,Enter,Enter,Down*30,Up*3,Esc',                      // gallery screen 1
  'y,Down*3,Enter,Down*5,Enter,Enter,End,Esc,Esc,Esc',          // gallery screen 6, to its last row
  'n,Down*3,Enter,Down*5,Enter,Down*4,Enter,Down*60,Esc',       // the last gallery screen
  'n,Down*4,Enter,Down,Enter,Esc,Esc',                          // configure
  'y,Down*4,Enter,Enter,Enter,Esc,Esc',
  'n,Down*5,Enter',                                             // exit through the menu
  'y,Up,Enter',
  'n,F1,x,Esc',
];

const [native, site] = process.argv.slice(2);
if (!native || !site) {
  console.error('usage: node equivalence.mjs NATIVE_PROGRAM SITE_DIR');
  process.exit(2);
}
if (!existsSync(join(site, 'glimmox.js'))) {
  console.log(`no ${join(site, 'glimmox.js')}: the web edition is not built; skipped`);
  process.exit(77);
}

function run(command, args) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('exit', (code) => resolve({ code, stderr }));
  });
}

const REPORTS = ['dump.json', 'trace.txt', 'audio.wav'];

async function compare(keys, work) {
  const args = (dir) => ['--display=headless', `--keys=${keys}`,
    `--dump=${dir}/dump.json`, `--trace=${dir}/trace.txt`, `--audio=${dir}/audio.wav`];
  const nativeDir = mkdtempSync(join(work, 'native-')), wasmDir = mkdtempSync(join(work, 'wasm-'));
  const [n, w] = await Promise.all([
    run(native, args(nativeDir)),
    run(process.execPath, [...NODE_FLAGS, join(site, 'glimmox.js'), ...args(wasmDir)]),
  ]);
  const problems = [];
  if (n.code !== w.code) problems.push(`exit status ${n.code} natively, ${w.code} in wasm (${w.stderr.trim()})`);
  if (n.stderr !== w.stderr) problems.push(`stderr differs: ${JSON.stringify(n.stderr)} vs ${JSON.stringify(w.stderr)}`);
  for (const report of REPORTS) {
    const a = join(nativeDir, report), b = join(wasmDir, report);
    if (!existsSync(a) || !existsSync(b)) {
      problems.push(`${report}: ${existsSync(a) ? 'missing in wasm' : 'missing natively'}`);
      continue;
    }
    const x = readFileSync(a), y = readFileSync(b);
    if (x.equals(y)) continue;
    let at = 0;
    while (at < x.length && at < y.length && x[at] === y[at]) at++;
    problems.push(`${report}: ${x.length} vs ${y.length} bytes, first difference at byte ${at}`);
  }
  return problems;
}

// Node 18 and later offer a fetch() that the loader would take for a browser's.
const NODE_FLAGS = (await run(process.execPath, ['--no-experimental-fetch', '-e', '0'])).code === 0
  ? ['--no-experimental-fetch'] : [];

const work = mkdtempSync(join(tmpdir(), 'glimmox-web-equivalence-'));
let failed = 0;
try {
  const queue = [...KEY_LISTS];
  const worker = async () => {
    for (let keys; (keys = queue.shift()) !== undefined;) {
      const problems = await compare(keys, work);
      if (problems.length) failed++;
      console.log(`${problems.length ? 'DIFFERS' : 'same   '} --keys=${keys}`);
      for (const p of problems) console.log(`          ${p}`);
    }
  };
  await Promise.all(Array.from({ length: 4 }, worker));
} finally {
  rmSync(work, { recursive: true, force: true });
}
console.log(`${KEY_LISTS.length - failed} of ${KEY_LISTS.length} key lists byte-identical in wasm and natively`);
process.exit(failed ? 1 : 0);
