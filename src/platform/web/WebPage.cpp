#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The page's own JavaScript: clang-format reads it as C++ and would break it (`=>` to `= >`).
// clang-format off

// The page's side of each call; `Module.bubblesPage` is made by web/pre.js.
EM_JS(void, bubbles_persist, (), {
    const page = Module.bubblesPage;
    if (page.syncing) {
        page.again = true;
        return;
    }
    page.syncing = true;
    const run = () => FS.syncfs(false, (error) => {
        if (error) console.warn('bubbles: could not copy the saved progress to IndexedDB: ' + error);
        if (page.again) {
            page.again = false;
            run();
            return;
        }
        page.syncing = false;
        page.syncs += 1;
    });
    run();
});

EM_ASYNC_JS(void, bubbles_wait_frame, (), {
    // The second wait comes after the first frame was drawn and presented: the moment a player
    // first sees the game, measured from the page's navigation.
    const page = Module.bubblesPage;
    page.frames += 1;
    if (page.frames == 2) performance.mark('bubbles-first-frame');
    await new Promise((resolve) => {
        let done = false;
        const go = () => {
            if (done) return;
            done = true;
            document.removeEventListener('visibilitychange', go);
            resolve();
        };
        requestAnimationFrame(go);
        document.addEventListener('visibilitychange', go);
    });
});

EM_JS(void, bubbles_vibrate, (const int* pattern, int count), {
    const times = Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count));
    if (typeof navigator.vibrate === 'function') {
        try {
            navigator.vibrate(times);
        } catch (e) {
            // A browser may refuse before the first touch; the game plays on without it.
        }
    }
});

EM_JS(int, bubbles_inset, (int side), { return Math.ceil(Module.bubblesPage.insets[side]); });

// clang-format on

}  // namespace

namespace engine {

std::filesystem::path WebPage::DataFolder() { return "/data"; }

void WebPage::Persist() { bubbles_persist(); }

void WebPage::WaitForAnimationFrame() { bubbles_wait_frame(); }

glm::ivec2 WebPage::CanvasSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return {390, 844};
    return {static_cast<int>(w), static_cast<int>(h)};
}

SafeInsets WebPage::SafeAreaInsets() {
    return {bubbles_inset(0), bubbles_inset(1), bubbles_inset(2), bubbles_inset(3)};
}

void WebPage::Vibrate(const std::vector<int>& pattern) {
    if (!pattern.empty()) bubbles_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace engine
#endif
