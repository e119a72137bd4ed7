// What the browser test does with the game in a page: waits for its frames, touches it as a
// finger would, and reads what it wrote in its data folder (the browser's persistent storage).
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// Frames the game has drawn in this page (counted by the page at each animation frame it waits for).
export function framesDrawn(page) {
    return page.evaluate(() => (window.Module && Module.bubblesPage ? Module.bubblesPage.frames : 0));
}

export async function waitForFrames(page, count, timeoutMs = 60000) {
    const start = Date.now();
    const first = await framesDrawn(page);
    while ((await framesDrawn(page)) < first + count) {
        if (Date.now() - start > timeoutMs) throw new Error(`the game drew no ${count} frames in ${timeoutMs} ms`);
        await sleep(50);
    }
}

/// A file of the data folder as text, or null while there is none.
export function readData(page, name) {
    return page.evaluate((path) => {
        try {
            return Module.FS.readFile(path, { encoding: 'utf8' });
        } catch (e) {
            return null;
        }
    }, '/data/' + name);
}

export function listData(page) {
    return page.evaluate(() => Module.FS.readdir('/data').filter((name) => name !== '.' && name !== '..'));
}

/// The analytics lines the game wrote (with consent it writes one per level started or finished).
export async function analytics(page) {
    const text = (await readData(page, 'analytics.jsonl')) || '';
    return text.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line));
}

export async function waitFor(what, check, timeoutMs = 30000) {
    const start = Date.now();
    for (;;) {
        // A check that never answers (a promise in the page that never settles) counts as a no.
        const value = await Promise.race([check(), sleep(5000).then(() => false)]);
        if (value) return value;
        if (Date.now() - start > timeoutMs) throw new Error(`waited ${timeoutMs} ms for ${what}`);
        await sleep(100);
    }
}

/// Until every write has been copied to IndexedDB.
export function waitForStorage(page) {
    return waitFor('the data folder to reach IndexedDB', () => page.evaluate(() => {
        const state = Module.bubblesPage;
        return !state.syncing && state.syncs > 0;
    }));
}

/// A finger's drag: down at `from`, along the way in small steps a frame apart, held, lifted at `to`.
export async function drag(page, from, to, steps = 12) {
    await page.touchscreen.touchStart(from.x, from.y);
    await sleep(50);
    for (let i = 1; i <= steps; ++i) {
        await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
        await sleep(16);
    }
    await sleep(150);
    await page.touchscreen.touchEnd();
}

/// The privacy prompt's buttons, as fractions of the viewport, by orientation: the prompt is laid out
/// in the game's play column, which fills a portrait screen and stands in the middle of a landscape one.
export async function answerPrivacy(page, answer) {
    const { width, height } = page.viewport();
    const landscape = width > height;
    const column = landscape ? { x: (width - height * 9 / 16) / 2, width: height * 9 / 16 } : { x: 0, width };
    const x = column.x + column.width * (answer === 'accept' ? 0.697 : 0.300);
    await page.touchscreen.tap(x, height * 0.658);
}
