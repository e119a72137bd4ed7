// Runs inside the module before the game starts: the data folder is backed by IndexedDB and filled
// from it first, so the store reads what an earlier visit (or an earlier life of the browser) wrote.
Module.bubblesPage = { syncing: false, again: false, syncs: 0, loaded: false, frames: 0 };
// The page's safe-area insets (notches, home bars) in CSS pixels, read from an element padded by
// env(safe-area-inset-*) whenever the viewport changes, not every frame.
Module.bubblesPage.insets = [0, 0, 0, 0];  // left, right, top, bottom
const readInsets = () => {
    const probe = document.getElementById('insets');
    if (!probe) return;
    const style = getComputedStyle(probe);
    Module.bubblesPage.insets = ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'].map(
        (side) => parseFloat(style[side]) || 0);
};
window.addEventListener('resize', readInsets);
window.addEventListener('orientationchange', readInsets);
readInsets();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('bubbles-data');
    FS.syncfs(true, function (error) {
        // A storage the browser refuses (private mode, a full disk) leaves an empty folder: the
        // game then starts as on a first visit, and says why here.
        if (error) console.warn('bubbles: could not read the saved progress from IndexedDB: ' + error);
        Module.bubblesPage.loaded = true;
        removeRunDependency('bubbles-data');
    });
});
