// A phone for the browser test: Debian's chromium, headless, through puppeteer-core (which uses
// the installed browser and downloads none), with a phone's screen, touch and user agent.
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = {
    width: 390,
    height: 844,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    isLandscape: false,
};
export const USER_AGENT =
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36';

export function findChromium() {
    const candidates = [process.env.CHROMIUM, ...(process.env.PATH || '').split(':').flatMap(
        (dir) => ['chromium', 'chromium-browser', 'google-chrome'].map((name) => join(dir, name)))];
    const found = candidates.find((path) => path && existsSync(path));
    if (!found) throw new Error('no chromium on PATH (set CHROMIUM to its path): make web installs Debian\'s');
    return found;
}

/// A browser with a profile folder of its own, which outlives a restart of the browser when kept.
export async function launch(profile) {
    const args = [
        '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
        '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
        // The tests measure real frames: a hidden or occluded page must not be slowed behind their back.
        '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
        // A phone's rule for sound: none before the player touches the page.
        '--autoplay-policy=document-user-activation-required',
        `--user-data-dir=${profile}`,
    ];
    // Chromium refuses to start as root with its sandbox; a player's browser keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: findChromium(), headless: true, args, defaultViewport: null });
}

export function newProfile() { return mkdtempSync(join(tmpdir(), 'bubbles-web-')); }
export function removeProfile(profile) { rmSync(profile, { recursive: true, force: true }); }
