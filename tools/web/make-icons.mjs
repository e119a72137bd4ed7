// Draws the page's icons (src/platform/web/icon-192.png and icon-512.png) from the game itself:
// level 1's formation, its star source in a ring of bubbles, as the browser build draws it on a
// phone's screen. Run after make web when the look changes:  node tools/web/make-icons.mjs
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';
import { startServer } from './serve.mjs';
import { launch, newProfile, removeProfile, PHONE, USER_AGENT } from './phone.mjs';
import { answerPrivacy, waitForFrames } from './game.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const server = await startServer(join(root, 'build-web'));
const profile = newProfile();
const browser = await launch(profile);
try {
    // The square of CSS pixels around the formation in the phone's portrait layout.
    const box = { x: 125, y: 308, width: 140, height: 140 };
    for (const size of [192, 512]) {
        const page = await browser.newPage();
        await page.setUserAgent(USER_AGENT);
        await page.setViewport({ ...PHONE, deviceScaleFactor: size / box.width });
        await page.goto(`http://localhost:${server.address().port}/`);
        await waitForFrames(page, 10);
        await answerPrivacy(page, 'accept');
        await new Promise((resolve) => setTimeout(resolve, 3000));  // the formation turns in
        const path = join(root, 'src', 'platform', 'web', `icon-${size}.png`);
        await page.screenshot({ path, clip: box });
        console.log(`make-icons: wrote ${path}`);
        await page.close();
    }
} finally {
    await browser.close();
    server.close();
    removeProfile(profile);
}
