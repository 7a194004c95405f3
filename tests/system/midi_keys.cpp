// A MIDI keyboard for the tests: a JACK client (through RtMidi) with one
// output port, playing what it reads on standard input, one command a line:
//
//   note N        a note-on of note N (velocity 100), then its note-off
//   raw XX XX ..  the bytes as one message (hexadecimal)
//   burst K       K note-ons at once, as fast as they go
//   chord MS N..  note-ons of the notes N, MS milliseconds apart, as a hand
//                 strikes a chord; then their note-offs
//   on_trace FILE EVENT COUNT MS COMMAND..
//                 once FILE holds COUNT lines of the event EVENT (a trace),
//                 MS milliseconds later, the command that follows
//   reopen MS     the port goes away and comes back under its name MS
//                 milliseconds later
//   quit          (or the end of the input) close the port and end
//
//   midi_keys PORT_NAME
//
// It answers each command with "ok" on standard output once it is sent, so a
// test script can keep in step. A JACK client never starts a server.
#include <RtMidi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

void send(RtMidiOut& out, std::vector<unsigned char> bytes) { out.sendMessage(&bytes); }

void note_on(RtMidiOut& out, int note) { send(out, {0x90, static_cast<unsigned char>(note), 100}); }
void note_off(RtMidiOut& out, int note) { send(out, {0x80, static_cast<unsigned char>(note), 0}); }

// Lines of `event` in the trace file, counted as it grows.
class TraceWatch {
public:
    TraceWatch(std::string path, const std::string& event)
        : path_(std::move(path)), mark_("\"event\":\"" + event + "\"") {}
    // Waits (at most 30 s) until `count` lines hold the event; false if they never do.
    bool wait_for(int count) {
        const auto give_up = std::chrono::steady_clock::now() + 30s;
        while (seen_ < count) {
            std::ifstream file(path_, std::ios::binary);
            file.seekg(read_);
            std::string text((std::istreambuf_iterator<char>(file)), {});
            // Whole lines only: the program writes each at once, but it may be on its way.
            size_t start = 0;
            for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
                if (text.substr(start, end - start).find(mark_) != std::string::npos) ++seen_;
            }
            read_ += std::streamoff(start);
            if (seen_ >= count) break;
            if (std::chrono::steady_clock::now() > give_up) return false;
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

private:
    std::string path_;
    std::string mark_;
    std::streamoff read_ = 0;
    int seen_ = 0;
};

}  // namespace

// Carries out one command line; gives 0, or the status to end with.
int run(RtMidiOut& out, const std::string& port, std::istringstream& words) {
    std::string command;
    words >> command;
    if (command == "note") {
        int note = 0;
        words >> note;
        note_on(out, note);
        note_off(out, note);
    } else if (command == "raw") {
        std::vector<unsigned char> bytes;
        for (std::string hex; words >> hex;)
            bytes.push_back(static_cast<unsigned char>(std::stoul(hex, nullptr, 16)));
        send(out, bytes);
    } else if (command == "burst") {
        int count = 0;
        words >> count;
        for (int i = 0; i < count; ++i)
            send(out, {0x90, static_cast<unsigned char>(36 + i % 48), 100});
    } else if (command == "chord") {
        int ms = 0;
        words >> ms;
        std::vector<int> notes;
        for (int note; words >> note;) notes.push_back(note);
        for (size_t i = 0; i < notes.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            note_on(out, notes[i]);
        }
        for (int note : notes) note_off(out, note);
    } else if (command == "on_trace") {
        std::string file, event;
        int count = 0, ms = 0;
        words >> file >> event >> count >> ms;
        TraceWatch watch(file, event);
        if (!watch.wait_for(count)) {
            std::cerr << "midi_keys: no " << event << " number " << count << " in " << file << '\n';
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return run(out, port, words);
    } else if (command == "reopen") {
        int ms = 0;
        words >> ms;
        out.closePort();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        out.openVirtualPort(port);
    } else if (!command.empty()) {
        std::cerr << "midi_keys: unknown command '" << command << "'\n";
        return 2;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: midi_keys PORT_NAME\n";
        return 2;
    }
    setenv("JACK_NO_START_SERVER", "1", 1);
    try {
        RtMidiOut out(RtMidi::UNIX_JACK, "midi_keys");
        out.openVirtualPort(argv[1]);
        std::cout << "ready" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            std::istringstream words(line);
            if (line == "quit") break;
            if (const int status = run(out, argv[1], words)) return status;
            std::cout << "ok" << std::endl;
        }
    } catch (const RtMidiError& e) {
        std::cerr << "midi_keys: " << e.getMessage() << '\n';
        return 1;
    }
    return 0;
}
