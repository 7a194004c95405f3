// The MIDI input of flashcards-midi.so: the ALSA sequencer through RtMidi,
// JACK through libjack (midi_jack.cpp), whichever answer. It listens to every
// MIDI input port (or to the ports a --midi PORT names) and looks twice a
// second for ports that came or went, and at once when JACK says so; played
// note-ons wait in a bounded queue for the program, and the ports found and
// lost are told to it.
// A system is connected to only when the file system shows it is there, and
// one that is there but refuses is asked again less and less often.
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <RtMidi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_module.h"
#include "midi/midi_systems.h"
#include "midi_backend.h"

namespace vmf {

namespace {

constexpr const char* kClientName = "flashcards";
constexpr const char* kPortName = "keys in";
// How often the port lists are read again for ports that came or went.
constexpr std::chrono::milliseconds kScanInterval{500};

// The MIDI systems speak for themselves on standard error when they are
// missing; a program without them is normal here, so they keep quiet.
void quiet_jack(const char*) {}
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
void quiet_rtmidi(RtMidiError::Type, const std::string&, void*) {}

void keep_systems_quiet() {
    static const bool done = [] {
        jack_set_error_function(quiet_jack);
        jack_set_info_function(quiet_jack);
        snd_lib_error_set_handler(quiet_alsa);
        // Whatever client libjack opens for us never starts a server.
        setenv("JACK_NO_START_SERVER", "1", 1);
        return true;
    }();
    (void)done;
}

// One ALSA port listened to: RtMidi's input, and the port's own stream
// (running status carries on from message to message).
struct AlsaPort {
    NoteQueue* queue = nullptr;
    MidiStream stream;
    std::unique_ptr<RtMidiIn> in;
};

void on_alsa_message(double, std::vector<unsigned char>* message, void* port) {
    if (!message) return;
    auto* listened = static_cast<AlsaPort*>(port);
    const MidiClock::time_point at = MidiClock::now();
    struct Context {
        NoteQueue* queue;
        MidiClock::time_point at;
    } context{listened->queue, at};
    listened->stream.read(
        message->data(), message->size(),
        [](int note, void* c) {
            auto* to = static_cast<Context*>(c);
            to->queue->push(note, to->at);
        },
        &context);
}

// The ALSA sequencer: asked directly whether it can be opened, so that
// RtMidi never has to report its absence; a client of ours lists the ports,
// and each port listened to has an RtMidi input of its own.
class AlsaBackend final : public MidiBackend {
public:
    AlsaBackend(const MidiSystemPlaces& places, NoteQueue& queue)
        : places_(places), queue_(queue) {}
    ~AlsaBackend() override { ports_.clear(); }

    size_t follow(const std::string& wanted, std::vector<PortChange>& changes) override {
        answered_ = connected();
        std::vector<std::string> names;
        if (answered_) {
            const unsigned count = lister_->getPortCount();
            for (unsigned i = 0; i < count; ++i) names.push_back(lister_->getPortName(i));
        }
        for (auto it = ports_.begin(); it != ports_.end();) {
            if (std::find(names.begin(), names.end(), it->first) != names.end()) {
                ++it;
                continue;
            }
            changes.push_back({it->first, false});
            it = ports_.erase(it);
        }
        for (const auto& name : names) {
            if (ports_.count(name) || !(wanted.empty() || port_name_matches(name, wanted)))
                continue;
            if (auto port = open_port(name)) {
                ports_.emplace(name, std::move(port));
                changes.push_back({name, true});
            }
        }
        return ports_.size();
    }

    bool answered() const override { return answered_; }

private:
    bool connected() {
        if (lister_) return true;
        const MidiClock::time_point now = MidiClock::now();
        if (!backoff_.due(alsa_sequencer_present(places_), now)) return false;
        snd_seq_t* seq = nullptr;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, 0) == 0) {
            snd_seq_close(seq);
            lister_ = new_client();
        }
        if (!lister_) {
            backoff_.failed(now);
            return false;
        }
        backoff_.connected();
        return true;
    }

    std::unique_ptr<RtMidiIn> new_client() {
        try {
            auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
            in->setErrorCallback(quiet_rtmidi);
            return in;
        } catch (const RtMidiError&) {
            return nullptr;
        }
    }

    std::unique_ptr<AlsaPort> open_port(const std::string& name) {
        auto port = std::make_unique<AlsaPort>();
        port->queue = &queue_;
        port->in = new_client();
        if (!port->in) return nullptr;
        // Its own list, which may differ from ours by now.
        const unsigned count = port->in->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            if (port->in->getPortName(i) != name) continue;
            port->in->ignoreTypes(true, true, true);
            port->in->setCallback(on_alsa_message, port.get());
            port->in->openPort(i, kPortName);
            if (port->in->isPortOpen()) return port;
            break;
        }
        return nullptr;
    }

    const MidiSystemPlaces& places_;
    NoteQueue& queue_;
    ConnectBackoff backoff_;
    bool answered_ = false;
    std::unique_ptr<RtMidiIn> lister_;
    std::map<std::string, std::unique_ptr<AlsaPort>> ports_;
};

class MidiInput final : public NoteSource {
public:
    explicit MidiInput(std::string wanted)
        : wanted_(std::move(wanted)), places_(midi_system_places_from_environment()) {
        keep_systems_quiet();
        std::vector<RtMidi::Api> apis;
        RtMidi::getCompiledApi(apis);
        if (std::find(apis.begin(), apis.end(), RtMidi::LINUX_ALSA) != apis.end())
            backends_.push_back(std::make_unique<AlsaBackend>(places_, queue_));
        backends_.push_back(jack_backend(places_, queue_));
    }

    ~MidiInput() override {
        backends_.clear();  // every port closed before the queue goes
    }

    // Gives the number of ports listened to, and whether any MIDI system answered.
    size_t scan(bool& any_system) {
        size_t open = 0;
        any_system = false;
        for (auto& backend : backends_) {
            open += backend->follow(wanted_, changes_);
            any_system = any_system || backend->answered();
        }
        last_scan_ = MidiClock::now();
        return open;
    }

    void take_notes(std::vector<TimedNote>& notes, std::vector<PortChange>& ports) override {
        const bool stirred = std::any_of(backends_.begin(), backends_.end(),
                                         [](const auto& backend) { return backend->stirred(); });
        if (stirred || MidiClock::now() - last_scan_ >= kScanInterval) {
            bool any_system = false;
            scan(any_system);
        }
        queue_.take(notes);
        for (auto& change : changes_) ports.push_back(std::move(change));
        changes_.clear();
    }

    void set_wake(NoteQueue::Wake wake, void* user) override { queue_.set_wake(wake, user); }

private:
    std::string wanted_;
    MidiSystemPlaces places_;
    NoteQueue queue_;
    std::vector<std::unique_ptr<MidiBackend>> backends_;
    std::vector<PortChange> changes_;
    MidiClock::time_point last_scan_{};
};

}  // namespace

}  // namespace vmf

vmf::NoteSource* flashcards_midi_open_v1(const char* port, char* error, size_t error_size) {
    const std::string wanted = port ? port : "";
    auto input = std::make_unique<vmf::MidiInput>(wanted);
    bool any_system = false;
    const size_t open = input->scan(any_system);
    if (wanted.empty() || open > 0) return input.release();
    const std::string line = any_system ? "no MIDI input port matches '" + wanted + "'"
                                        : vmf::no_midi_system_error(wanted);
    if (error && error_size > 0) {
        const size_t size = std::min(line.size(), error_size - 1);
        std::memcpy(error, line.data(), size);
        error[size] = '\0';
    }
    return nullptr;
}
