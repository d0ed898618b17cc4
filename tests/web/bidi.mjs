// Headless Firefox driven over WebDriver BiDi, with no driver and no npm
// package: Firefox's own remote agent at ws://127.0.0.1:PORT/session, and a
// small WebSocket client (RFC 6455 text frames) over a TCP socket.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { freePort } from './support.mjs';

export const FIREFOX = process.env.FIREFOX || ['/usr/bin/firefox-esr', '/usr/bin/firefox'].find(existsSync) ||
  '/usr/bin/firefox-esr';

// A test profile that asks nothing of the network: no updates, telemetry,
// remote settings, safe browsing or studies, nothing fetched ahead.
const PREFERENCES = {
  'app.normandy.enabled': false, 'app.shield.optoutstudies.enabled': false, 'app.update.auto': false,
  'app.update.disabledForTesting': true, 'browser.region.update.enabled': false, 'browser.region.network.url': '',
  'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false, 'browser.safebrowsing.blockedURIs.enabled': false,
  'browser.safebrowsing.provider.mozilla.updateURL': '', 'browser.safebrowsing.provider.google4.updateURL': '',
  'browser.shell.checkDefaultBrowser': false, 'browser.startup.page': 0, 'browser.startup.homepage': 'about:blank',
  'browser.newtabpage.enabled': false, 'browser.topsites.contile.enabled': false, 'browser.ping-centre.telemetry': false,
  'browser.newtabpage.activity-stream.feeds.system.topsites': false,
  'browser.newtabpage.activity-stream.feeds.snippets': false, 'datareporting.policy.dataSubmissionEnabled': false,
  'datareporting.healthreport.uploadEnabled': false, 'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.unified': false, 'toolkit.telemetry.server': '', 'extensions.update.enabled': false,
  'extensions.getAddons.cache.enabled': false, 'extensions.blocklist.enabled': false,
  'extensions.systemAddon.update.enabled': false, 'geo.provider.network.url': '', 'media.gmp-manager.url': '',
  'media.gmp-gmpopenh264.enabled': false, 'messaging-system.rsexperimentloader.enabled': false,
  'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true, 'network.prefetch-next': false, 'network.http.speculative-parallel-limit': 0,
  'network.trr.mode': 5, 'security.OCSP.enabled': 0, 'services.settings.server': 'data:,',
  'privacy.trackingprotection.enabled': false, 'browser.contentblocking.category': 'standard',
};

// One WebSocket connection: send(text), and each text message to onText.
function webSocket(port, path, onText) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1');
    const key = randomBytes(16).toString('base64');
    let buffer = Buffer.alloc(0), open = false, message = [];
    const frame = (opcode, payload) => {
      const mask = randomBytes(4), length = payload.length;
      const head = length < 126 ? Buffer.from([0x80 | opcode, 0x80 | length])
        : length < 65536 ? Buffer.from([0x80 | opcode, 0xfe, length >> 8, length & 0xff])
          : Buffer.concat([Buffer.from([0x80 | opcode, 0xff]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
      const body = Buffer.from(payload);
      for (let i = 0; i < body.length; i++) body[i] ^= mask[i % 4];
      socket.write(Buffer.concat([head, mask, body]));
    };
    const connection = { send: (text) => frame(1, Buffer.from(text)), close: () => socket.end() };
    socket.on('connect', () => socket.write(`GET ${path} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nUpgrade: websocket\r\n` +
      `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
    socket.on('error', reject);
    socket.on('data', (data) => {
      buffer = Buffer.concat([buffer, data]);
      if (!open) {
        const end = buffer.indexOf('\r\n\r\n');
        if (end < 0) return;
        if (!/^HTTP\/1\.1 101/.test(buffer.toString('latin1', 0, end))) return reject(new Error('no WebSocket upgrade'));
        buffer = buffer.subarray(end + 4);
        open = true;
        resolve(connection);
      }
      for (;;) {
        if (buffer.length < 2) return;
        let length = buffer[1] & 0x7f, at = 2;
        if (length === 126) { if (buffer.length < 4) return; length = buffer.readUInt16BE(2); at = 4; }
        if (length === 127) { if (buffer.length < 10) return; length = Number(buffer.readBigUInt64BE(2)); at = 10; }
        if (buffer.length < at + length) return;
        const fin = buffer[0] & 0x80, opcode = buffer[0] & 0x0f, payload = buffer.subarray(at, at + length);
        buffer = buffer.subarray(at + length);
        if (opcode === 9) frame(10, payload);
        if (opcode === 8) socket.end();
        if (opcode === 1 || opcode === 0) {
          message.push(payload);
          if (fin) {
            onText(Buffer.concat(message).toString());
            message = [];
          }
        }
      }
    });
  });
}

export async function launchFirefox() {
  const profile = mkdtempSync(join(tmpdir(), 'glimmox-firefox-'));
  writeFileSync(join(profile, 'user.js'),
    Object.entries(PREFERENCES).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});`).join('\n'));
  const port = await freePort();
  const child = spawn(FIREFOX, ['--headless', `--remote-debugging-port=${port}`, '-profile', profile, '-no-remote'],
    { stdio: ['ignore', 'pipe', 'pipe'], detached: true, env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
  let output = '';
  const listening = new Promise((resolve, reject) => {
    const look = (d) => { output += d; if (/WebDriver BiDi listening/.test(output)) resolve(); };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', () => reject(new Error(`firefox ended: ${output.slice(-500)}`)));
  });
  await Promise.race([listening, new Promise((_, reject) => setTimeout(() => reject(new Error('firefox did not listen')), 60000))]);
  const browser = new Firefox(child, profile);
  browser.socket = await webSocket(port, '/session', (text) => browser.receive(JSON.parse(text)));
  await browser.send('session.new', { capabilities: {} });
  const { contexts } = await browser.send('browsingContext.getTree', {});
  browser.context = contexts[0].context;
  return browser;
}

class Firefox {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  receive(message) {
    if (message.id !== undefined && this.pending.has(message.id)) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.type === 'error') waiter.reject(new Error(`${waiter.method}: ${message.error} ${message.message}`));
      else waiter.resolve(message.result);
      return;
    }
    if (message.type === 'event') for (const listener of this.listeners) listener(message.method, message.params);
  }

  send(method, params) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  on(listener) {
    this.listeners.push(listener);
  }

  navigate(url) {
    return this.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' });
  }

  // The value of an expression (awaited if a promise), passed as JSON.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('script.evaluate', {
      expression: `Promise.resolve(${expression}).then((v) => JSON.stringify(v === undefined ? null : v))`,
      target: { context: this.context }, awaitPromise: true, resultOwnership: 'none' });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return JSON.parse(result.value);
  }

  async waitFor(expression, ms = 20000, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => null);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // Keys as WebDriver writes them ("n", "\uE015" for Down), pressed in
  // order and released in reverse: ['\uE009', 'c'] is Ctrl+C.
  async press(...keys) {
    const actions = [...keys.map((value) => ({ type: 'keyDown', value })),
      ...keys.slice().reverse().map((value) => ({ type: 'keyUp', value }))];
    await this.send('input.performActions', { context: this.context, actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async close() {
    try {
      await Promise.race([this.send('browser.close', {}), new Promise((r) => setTimeout(r, 3000))]);
    } catch { /* already gone */ }
    this.socket?.close();
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch { /* the group has ended */ }
    await this.exited;
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// WebDriver's codes for the keys without a character.
export const KEYS = {
  Enter: '\uE007', Esc: '\uE00C', Up: '\uE013', Down: '\uE015', Tab: '\uE004', Shift: '\uE008',
  Control: '\uE009', Pause: '\uE00B', F1: '\uE031', PgUp: '\uE00E', PgDn: '\uE00F', Home: '\uE011', End: '\uE010',
};
