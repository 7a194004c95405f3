#include "browser/web_midi.h"

#include <emscripten.h>

#include <array>
#include <string>

namespace vmf {

namespace {

// clang-format off
EM_JS(void, web_midi_listen, (), {
    var M = Module.webMidi = {notes: [], ports: [], heard: {}};
    // The page's title line says it, outside the picture, as the window's
    // title does (but never over a message of the program's own).
    var name = "VORELLA'S MUSIC FLASHCARDS";
    function say(text) {
        var line = document.getElementById('title');
        if (!line || line.textContent.indexOf(name) !== 0) return;
        line.textContent = name + (text ? ' \u00b7 ' + text : "");
        line.title = line.textContent;
    }
    function sayHeard() {
        var names = Object.keys(M.heard).map(function(id) { return M.heard[id]; });
        say(names.length ? 'MIDI: ' + names.join(', ') : "");
    }
    // A played note wakes a resting wait as the page's other input does.
    function wake() {
        var W = Module.webHost;
        if (!W) return;
        W.events.push([13]);  // kMidiCame of web_host.cpp
        if (W.wake) W.wake();
    }
    if (!navigator.requestMIDIAccess) {
        say('this browser has no Web MIDI, so a MIDI keyboard cannot answer here');
        return;
    }
    function found(input) {
        if (input.type !== 'input' || input.state !== 'connected' || M.heard[input.id]) return;
        M.heard[input.id] = input.name;
        M.ports.push([input.name, 1]);
        // The browser hands over whole messages (running status and system
        // exclusive messages already undone): a note-on is 9n kk vv, and
        // velocity 0 is a note-off.
        input.onmidimessage = function(e) {
            var d = e.data;
            if (d.length === 3 && (d[0] & 0xF0) === 0x90 && d[1] < 128 && d[2] > 0 && d[2] < 128) {
                // On the page's clock; a browser that stamps otherwise, now.
                var t = e.timeStamp, now = performance.now();
                M.notes.push([d[1], t > now - 10000 && t <= now + 1000 ? t : now]);
                wake();
            }
        };
        sayHeard();
        wake();
    }
    function lost(port) {
        if (!M.heard[port.id]) return;
        M.ports.push([M.heard[port.id], 0]);
        delete M.heard[port.id];
        port.onmidimessage = null;
        sayHeard();
        wake();
    }
    navigator.requestMIDIAccess().then(function(access) {
        access.inputs.forEach(found);
        access.onstatechange = function(e) {
            if (e.port.type !== 'input') return;
            if (e.port.state === 'connected') found(e.port);
            else lost(e.port);
        };
        sayHeard();
    }, function() {
        say('the browser lets no MIDI keyboard answer here');
    });
});

// The oldest note played: its number, and its page time in ms at *at; -1 when none.
EM_JS(int, web_midi_next_note, (double* at), {
    var M = Module.webMidi;
    var n = M && M.notes.shift();
    if (!n) return -1;
    HEAPF64[at >> 3] = n[1];
    return n[0];
});

// The oldest port found (1) or lost (2), its name into name[0..size); 0 when none.
EM_JS(int, web_midi_next_port, (char* name, int size), {
    var M = Module.webMidi;
    var p = M && M.ports.shift();
    if (!p) return 0;
    var bytes = new TextEncoder().encode(p[0]);
    var n = Math.min(bytes.length, size - 1);
    HEAPU8.set(bytes.subarray(0, n), name);
    HEAPU8[name + n] = 0;
    return p[1] ? 1 : 2;
});
// clang-format on

}  // namespace

void web_midi_install() { web_midi_listen(); }

void web_midi_take(GatheredInput& input, double start) {
    double at_ms = 0;
    for (int note; (note = web_midi_next_note(&at_ms)) >= 0;)
        input.midi_notes.push_back({note, at_ms / 1000.0 - start});
    std::array<char, 256> name{};
    for (int kind; (kind = web_midi_next_port(name.data(), int(name.size()))) != 0;)
        input.midi_ports.push_back({std::string(name.data()), kind == 1});
}

}  // namespace vmf
