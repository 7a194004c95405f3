// The browser host (WebAssembly build only): the picture on the page's
// <canvas id="screen"> at its logical size, stretched by the page's style to
// the largest 4:3 box; the pointer drawn over it as in the window; mouse,
// keyboard and touch from the canvas; the speaker as a Web Audio square wave
// (from the first click or key on, as browsers allow). Waits rest in the
// browser's event loop until input comes or the time is up. Leaves out: moving
// the system's pointer (a page cannot; the drawn pointer moves) and closing
// the window (the page stays).
#pragma once

#include <memory>
#include <optional>

#include "host/host.h"

namespace vmf {

struct WebHostOptions {
    bool no_mouse = false;
    std::optional<int> start_seconds{};  // instead of the local time of day
};

std::unique_ptr<Host> open_web_host(const WebHostOptions& options);

}  // namespace vmf
