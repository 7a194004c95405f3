// A MIDI keyboard for the tests: a JACK client (through RtMidi) with one
// output port, playing what it reads on standard input, one command a line:
//
//   note N        a note-on of note N (velocity 100), then its note-off
//   raw XX XX ..  the bytes as one message (hexadecimal)
//   burst K       K note-ons at once, as fast as they go
//   quit          (or the end of the input) close the port and end
//
//   midi_keys PORT_NAME
//
// It answers each command with "ok" on standard output once it is sent, so a
// test script can keep in step. A JACK client never starts a server.
#include <RtMidi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void send(RtMidiOut& out, std::vector<unsigned char> bytes) { out.sendMessage(&bytes); }

}  // namespace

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
            std::string command;
            words >> command;
            if (command == "quit") break;
            if (command == "note") {
                int note = 0;
                words >> note;
                send(out, {0x90, static_cast<unsigned char>(note), 100});
                send(out, {0x80, static_cast<unsigned char>(note), 0});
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
            } else if (!command.empty()) {
                std::cerr << "midi_keys: unknown command '" << command << "'\n";
                return 2;
            }
            std::cout << "ok" << std::endl;
        }
    } catch (const RtMidiError& e) {
        std::cerr << "midi_keys: " << e.getMessage() << '\n';
        return 1;
    }
    return 0;
}
