/*
 * Carries text between the C++ program and the page around it through small JavaScript functions.
 * A call that brings text back takes two steps: the JavaScript leaves JSON in Module.pageAnswer
 * and returns its byte length, then take() makes a string of that size and copies the answer out.
 * There is only one such slot, so an answer must be taken before the next query or fetch. In the
 * other direction strings go over as pointers into the module's memory, and the page's own hooks
 * on Module do part of the showing.
 */
#include "browser/web_page.h"

#include <emscripten.h>

#include <string>

#include "music/note_names.h"
#include "screens/flashcard/answer_boxes.h"

namespace {

// clang-format off
EM_JS(int, page_query_json, (), {
    var out = [];
    var search = location.search.substring(1);
    if (search) {
        search.split('&').forEach(function(part) {
            if (!part) return;
            var eq = part.indexOf('=');
            // A plus stands for a space and is replaced before decoding; the other way round, an
            // encoded plus (%2B) would turn into a space too.
            var decode = function(s) { return decodeURIComponent(s.split("+").join(" ")); };
            // Splits at the first "=" only, so "a=b=c" gives the name "a" and the value "b=c".
            if (eq < 0) out.push([decode(part)]);
            else out.push([decode(part.slice(0, eq)), decode(part.slice(eq + 1))]);
        });
    }
    Module.pageAnswer = JSON.stringify(out);
    return lengthBytesUTF8(Module.pageAnswer);
});

// Only a relative name that stays on this origin, below the page's folder.
EM_ASYNC_JS(int, page_fetch, (const char* name_ptr), {
    var name = UTF8ToString(name_ptr);
    var answer;
    try {
        var backslash = String.fromCharCode(92);
        // The backslash is refused as well because a browser reads it as a slash when it resolves
        // an http address.
        if (name.indexOf(":") >= 0 || name.charAt(0) === "/" || name.indexOf(backslash) >= 0 ||
            name.split("/").indexOf("..") >= 0) {
            throw new Error('only a file beside the page can be fetched');
        }
        var url = new URL(name, location.href);
        if (url.origin !== location.origin) throw new Error('only this site is fetched');
        var response = await fetch(url.href, {cache: 'no-store'});
        // fetch() also succeeds for an answer such as 404, so the status has to be turned into an
        // error here.
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        answer = {text: await response.text()};
    } catch (e) {
        answer = {error: String(e && e.message || e)};
    }
    Module.pageAnswer = JSON.stringify(answer);
    return lengthBytesUTF8(Module.pageAnswer);
});

// The answer of the last call above, as UTF-8 into out (size bytes, with the 0).
EM_JS(void, page_answer, (char* out, int size), {
    stringToUTF8(Module.pageAnswer, out, size);
    Module.pageAnswer = null;
});

EM_JS(void, page_attach_trace, (const char* path_ptr), {
    var decoder = new TextDecoder();
    var device = FS.makedev(64, 0);
    FS.registerDevice(device, {
        open: function(stream) {},
        close: function(stream) {},
        write: function(stream, buffer, offset, length, position) {
            // A write may end in the middle of a UTF-8 character; with stream set, the decoder
            // keeps the partial bytes for the next write.
            var text = decoder.decode(buffer.subarray(offset, offset + length), {stream: true});
            Module.pageText('trace', text, true);
            return length;
        }
    });
    FS.mkdev(UTF8ToString(path_ptr), device);
});

EM_JS(void, page_text, (const char* id_ptr, const char* data, int length, int base64), {
    var bytes = HEAPU8.subarray(data, data + length);
    var text;
    if (base64) {
        var binary = "";
        // Each byte becomes one argument of the call, and engines limit how many they take, hence
        // the pieces: 70000 bytes go as 32768, 32768 and 4464.
        for (var i = 0; i < bytes.length; i += 0x8000)
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        text = btoa(binary);
    } else {
        text = new TextDecoder().decode(bytes);
    }
    Module.pageText(UTF8ToString(id_ptr), text, false);
});

EM_JS(void, page_title_line, (const char* text), {
    var line = document.getElementById('title');
    if (line) line.textContent = UTF8ToString(text);
});

EM_JS(void, page_document_title, (const char* text), {
    document.title = UTF8ToString(text);
});

// The labels, a line each, box by box the letter, the sharp and the flat.
EM_JS(void, page_pad_labels, (const char* text), {
    var labels = UTF8ToString(text).split(String.fromCharCode(10));
    var buttons = document.querySelectorAll('#pad button[data-box]');
    for (var i = 0; i < buttons.length; ++i) {
        var b = buttons[i];
        // Three labels to a box, in the order name_answer_pad writes them: the flat of box 2 is 3
        // * 2 + 2, label 8.
        var label = labels[3 * Number(b.dataset.box) + ' #b'.indexOf(b.dataset.accidental)];
        if (label !== undefined) b.textContent = label;
    }
    if (Module.padLabelled) Module.padLabelled();
});

EM_JS(void, page_show_ended, (), {
    if (Module.pageEnded) Module.pageEnded();
});
// clang-format on

// The answer a page function left, of `length` bytes.
std::string take(int length) {
    // One byte more than the answer, for the 0 that stringToUTF8 writes; the resize below drops it
    // again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    page_answer(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

#include <nlohmann/json.hpp>

namespace vmf::web_page {

std::vector<Parameter> query_parameters() {
    std::vector<Parameter> parameters;
    auto list = nlohmann::json::parse(take(page_query_json()), nullptr, false);
    if (!list.is_array()) return parameters;
    for (const auto& item : list) {
        Parameter p;
        p.name = item.at(0).get<std::string>();
        // "T60" arrives as a list of one and keeps no value, while "T60=" arrives with an empty
        // one.
        if (item.size() > 1) p.value = item.at(1).get<std::string>();
        parameters.push_back(std::move(p));
    }
    return parameters;
}

std::optional<std::string> fetch_text(const std::string& name, std::string& error) {
    // The program is suspended here until the fetch has finished. Unreadable JSON gives a
    // discarded value instead of an exception, and ends as "no answer" below.
    auto answer = nlohmann::json::parse(take(page_fetch(name.c_str())), nullptr, false);
    if (answer.contains("text")) return answer["text"].get<std::string>();
    error = "cannot fetch " + name + ": " +
            (answer.contains("error") ? answer["error"].get<std::string>() : "no answer");
    return std::nullopt;
}

void attach_trace_device() { page_attach_trace(kTraceDevice); }

void show_text(const std::string& id, const std::string& text) {
    page_text(id.c_str(), text.data(), static_cast<int>(text.size()), 0);
}

void show_base64(const std::string& id, const std::string& bytes) {
    page_text(id.c_str(), bytes.data(), static_cast<int>(bytes.size()), 1);
}

void set_title_line(const std::string& text) { page_title_line(text.c_str()); }

void set_document_title(const std::string& text) { page_document_title(text.c_str()); }

void show_ended() { page_show_ended(); }

void name_answer_pad(NameSystem names) {
    std::string lines;
    for (char box : kAnswerLetters) {
        const std::string letter(1, box);
        const std::string natural = note_name(names, letter, " ");
        lines += natural + '\n';
        for (const char* mark : {"#", "b"}) {
            std::string name = note_name(names, letter, mark);
            if (name == natural + mark) name = natural + (*mark == '#' ? "\u266f" : "\u266d");
            lines += name + '\n';
        }
    }
    page_pad_labels(lines.c_str());
}

}  // namespace vmf::web_page
