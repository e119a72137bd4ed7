// The browser build played as a player would on a phone: Debian's chromium, headless, with a
// phone's screen (390 x 844 CSS pixels at density 3), touch and user agent, loads the page from a
// local server, answers the privacy prompt by a tap, wins level 1 by touch drags, and comes back
// to level 2 after a reload and after the browser restarts. Screenshots go to build-web/test-shots/.
//
//   make test-web      (builds first)     node --test tools/web/web.test.mjs   (build-web/ as it is)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';
import { launch, newProfile, removeProfile, PHONE, USER_AGENT } from './phone.mjs';
import {
    analytics, answerPrivacy, drag, framesDrawn, listData, readData, sleep, waitFor, waitForFrames, waitForStorage,
} from './game.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const SITE = join(ROOT, 'build-web');
const SHOTS = join(SITE, 'test-shots');
let server;
let url;

before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer(SITE);
    url = `http://localhost:${server.address().port}/`;
});
after(() => server && server.close());

/// A tab as a phone, recording what the game asks the vibration motor to do and what it logs.
async function openPhone(browser, viewport = PHONE) {
    const page = await browser.newPage();
    await page.setUserAgent(USER_AGENT);
    await page.setViewport(viewport);
    const log = [];
    page.on('console', (message) => log.push(message.text()));
    page.on('pageerror', (error) => log.push('page error: ' + error.message));
    await page.evaluateOnNewDocument(() => {
        window.vibrations = [];
        navigator.vibrate = (pattern) => {
            window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
            return true;
        };
    });
    page.gameLog = log;
    return page;
}

async function shot(page, name) {
    await page.screenshot({ path: join(SHOTS, name + '.png') });
}

async function load(page) {
    await page.goto(url, { waitUntil: 'load' });
    await waitForFrames(page, 30);
}

/// Level 1's winning shots, aimed straight up through the middle of the play column: its forced
/// bubbles come blue, red, red. The first clears the blue row under the star's source, the second
/// the red ones above it, the third hits the source.
async function winLevel1(page, name) {
    const { width, height } = page.viewport();
    const column = width > height ? { x: (width - height * 9 / 16) / 2, width: height * 9 / 16 } : { x: 0, width };
    const x = column.x + column.width / 2;
    for (let shotNumber = 1; shotNumber <= 3; ++shotNumber) {
        await drag(page, { x, y: height * 0.77 }, { x, y: height * 0.53 });
        await sleep(2500);  // the shot flies, the chain reaction runs its course
        await shot(page, `${name}-shot-${shotNumber}`);
    }
    return waitFor('the win in the analytics log', async () =>
        (await analytics(page)).find((line) => line.event === 'game_finished' && line.level === '1'));
}

async function startedLevels(page) {
    return (await analytics(page)).filter((line) => line.event === 'game_started').map((line) => line.level);
}

test('a phone in portrait wins level 1 by touch and finds level 2 after a reload and a browser restart',
     { timeout: 240000 }, async () => {
    const profile = newProfile();
    let browser = await launch(profile);
    try {
        let page = await openPhone(browser);
        await load(page);
        // At the device's density, over the whole viewport.
        const canvas = await page.evaluate(() => ({
            width: Module.canvas.width, height: Module.canvas.height, ratio: devicePixelRatio,
        }));
        assert.deepEqual(canvas, { width: 390 * 3, height: 844 * 3, ratio: 3 });
        await shot(page, 'portrait-1-privacy');
        const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
                                                     Module.SDL2.audioContext.state : 'not open'));
        assert.notEqual(await sound(), 'running', 'sound before the first touch');

        await answerPrivacy(page, 'accept');
        await waitFor('sound after the first touch', async () => (await sound()) === 'running');
        await waitFor('level 1 to start', async () => (await startedLevels(page)).includes('1'));
        await sleep(1500);
        await shot(page, 'portrait-2-level-1');

        const win = await winLevel1(page, 'portrait-3');
        assert.equal(win.complete, true, JSON.stringify(win));
        await sleep(2000);
        await shot(page, 'portrait-4-win');
        // The drags moved neither the page nor its zoom.
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
        // Vibrations were asked of the browser: a light tap for the pops, a heavy one for the source,
        // the double pulse of success for the win.
        const vibrations = JSON.stringify(await page.evaluate(() => window.vibrations));
        for (const pattern of ['[15]', '[50]', '[35,60,35]']) assert.ok(vibrations.includes(pattern), vibrations);

        await waitForStorage(page);
        await load(page);
        await waitFor('level 2 after the reload', async () => (await startedLevels(page)).at(-1) === '2');
        await sleep(1500);
        await shot(page, 'portrait-5-reloaded-level-2');

        // A browser restart keeps the profile's IndexedDB, and with it the progress.
        await waitForStorage(page);
        await browser.close();
        browser = await launch(profile);
        page = await openPhone(browser);
        await load(page);
        const levels = await startedLevels(page);
        assert.equal(levels.at(-1), '2', 'levels started: ' + levels.join(', '));
        assert.ok(!(await readData(page, 'analytics.jsonl')).includes('"level":"3"'));
        await sleep(1500);
        await shot(page, 'portrait-6-restarted-level-2');
    } finally {
        await browser.close();
        removeProfile(profile);
    }
});

test('a phone turned to landscape after the prompt wins level 1 by touch', { timeout: 180000 }, async () => {
    const profile = newProfile();
    const browser = await launch(profile);
    try {
        const page = await openPhone(browser);
        await load(page);
        await answerPrivacy(page, 'accept');
        await waitFor('level 1 to start', async () => (await startedLevels(page)).includes('1'));
        await sleep(1000);
        // Turned: the canvas follows at the same density and the play column stands in the middle.
        await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true });
        await waitFor('the canvas to turn', () => page.evaluate(() => Module.canvas.width === 844 * 3 &&
                                                                      Module.canvas.height === 390 * 3));
        await waitForFrames(page, 30);
        await shot(page, 'landscape-1-level-1');
        const win = await winLevel1(page, 'landscape-2');
        assert.equal(win.complete, true, JSON.stringify(win));
        await sleep(2000);
        await shot(page, 'landscape-3-win');
    } finally {
        await browser.close();
        removeProfile(profile);
    }
});

test('the vibration switch silences the motor, the page hidden pauses the game, a damaged store is set aside, and the game plays offline', { timeout: 180000 },
     async () => {
    const profile = newProfile();
    let browser = await launch(profile);
    try {
        const page = await openPhone(browser);
        // What a first visit costs a phone: the bytes on the wire (gzip) and the time to the first frame.
        const client = await page.createCDPSession();
        await client.send('Network.enable');
        await client.send('Network.setCacheDisabled', { cacheDisabled: true });
        let wire = 0;
        client.on('Network.loadingFinished', (event) => { wire += event.encodedDataLength; });
        await load(page);
        const firstFrame = await page.evaluate(() => performance.getEntriesByName('bubbles-first-frame')[0].startTime);
        await client.send('Network.setCacheDisabled', { cacheDisabled: false });
        console.log(`first load: ${(wire / 1048576).toFixed(2)} MiB on the wire, first frame at ${Math.round(firstFrame)} ms`);
        assert.ok(wire < 8 * 1024 * 1024, `the first load moved ${wire} bytes`);

        await answerPrivacy(page, 'accept');
        await waitFor('level 1 to start', async () => (await startedLevels(page)).includes('1'));
        await sleep(1000);

        // The vibration switch in the settings (the gear, then the switch, then Resume) silences the
        // motor: the first shot's pops ask for nothing; switched on again, the second shot's do.
        const { width, height } = page.viewport();
        const settings = async () => {
            await page.touchscreen.tap(37, 36);
            await sleep(800);
            // The panel's middle row of three (sound, vibration, symbols), then Resume under them.
            await page.touchscreen.tap(289, 393);
            await sleep(300);
            await shot(page, 'settings-vibration');
            await page.touchscreen.tap(195, 548);
            await sleep(800);
        };
        const straightShot = async () => {
            await drag(page, { x: width / 2, y: height * 0.77 }, { x: width / 2, y: height * 0.53 });
            await sleep(2500);
        };
        await settings();
        await page.evaluate(() => { window.vibrations = []; });
        await straightShot();
        assert.deepEqual(await page.evaluate(() => window.vibrations), [], 'vibrations with the switch off');
        await settings();
        await straightShot();
        const popped = JSON.stringify(await page.evaluate(() => window.vibrations));
        assert.ok(popped.includes('[15]'), 'vibrations with the switch on again: ' + popped);

        // Another tab in front hides this one: the game stops drawing (no animation frames while
        // hidden) and, back in front, shows its pause screen until a tap.
        const other = await browser.newPage();
        await other.bringToFront();
        await waitFor('the page to be hidden', () => page.evaluate(() => document.visibilityState === 'hidden'));
        const hiddenAt = await framesDrawn(page);
        await sleep(1000);
        assert.ok((await framesDrawn(page)) <= hiddenAt + 1, 'frames went on while the page was hidden');
        await page.bringToFront();
        await other.close();
        await waitForFrames(page, 20);
        await shot(page, 'hidden-1-paused-on-return');

        // A damaged store file in IndexedDB: set aside under a .corrupt- name, never lost, and the
        // game starts anyway.
        await page.evaluate(() => {
            Module.FS.writeFile('/data/prefs.json', '{ "consent": tru');
            return new Promise((resolve) => Module.FS.syncfs(false, resolve));
        });
        await load(page);
        const names = await listData(page);
        const setAside = names.find((name) => name.startsWith('prefs.json.corrupt-'));
        assert.ok(setAside, 'the data folder holds ' + names.join(', '));
        assert.equal(await readData(page, setAside), '{ "consent": tru');
        assert.ok(page.gameLog.some((line) => line.includes('prefs.json')), page.gameLog.join('\n'));
        await shot(page, 'damaged-1-started-anyway');

        // The service worker has cached every file: without a network the page loads and plays.
        await waitFor('the service worker', () => page.evaluate(async () =>
            (await navigator.serviceWorker.ready).active !== null && (await caches.keys()).length > 0));
        await page.setOfflineMode(true);
        await load(page);
        await shot(page, 'offline-1-loaded');
        await page.setOfflineMode(false);
        const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
        assert.equal(manifest.orientation, 'portrait');
        assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
    } finally {
        await browser.close();
        removeProfile(profile);
    }
});
