// The MIDI input of flashcards-midi.so: RtMidi on the ALSA sequencer and on
// JACK, whichever answer. It listens to every MIDI input port (or to the
// ports a --midi PORT names) and looks about once a second for ports that
// came or went; played note-ons wait in a bounded queue for the program.
// A system is connected to only when the file system shows it is there, and
// one that is there but refuses is asked again less and less often.
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_module.h"
#include "midi/midi_systems.h"

namespace vmf {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kClientName = "flashcards";
constexpr const char* kPortName = "keys in";
// How often the port lists are read again for ports that came or went.
constexpr std::chrono::milliseconds kScanInterval{1000};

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

void on_message(double, std::vector<unsigned char>* message, void* queue) {
    if (!message) return;
    if (auto note = note_on_number(message->data(), message->size()))
        static_cast<NoteQueue*>(queue)->push(*note);
}

// One MIDI system: the ports open on it by name.
class Backend {
public:
    Backend(RtMidi::Api api, const MidiSystemPlaces& places, NoteQueue& queue)
        : places_(places), api_(api), queue_(queue) {}
    virtual ~Backend() = default;

    // Whether the system answers now (it is asked again when it does not).
    virtual bool connected() = 0;
    // The names of its input ports; empty when it does not answer.
    virtual std::vector<std::string> port_names() = 0;

    // Opens the ports chosen that are not open yet and closes those gone.
    // Gives the number of ports open.
    size_t follow(const std::string& wanted) {
        answered_ = connected();
        if (!answered_) {
            ports_.clear();
            return 0;
        }
        const std::vector<std::string> names = port_names();
        for (auto it = ports_.begin(); it != ports_.end();) {
            bool present = false;
            for (const auto& name : names) present = present || name == it->first;
            it = present ? std::next(it) : ports_.erase(it);
        }
        for (const auto& name : names) {
            if (ports_.count(name) || !(wanted.empty() || port_name_matches(name, wanted)))
                continue;
            if (auto port = open_port(name)) ports_.emplace(name, std::move(port));
        }
        return ports_.size();
    }
    // Whether the system answered at the last follow.
    bool answered() const { return answered_; }

protected:
    void close_ports() { ports_.clear(); }

    // Connects through `connect` when the system is there and its turn has
    // come: at once when it has (again) appeared, later after a refusal.
    template <class Connect>
    bool knock(bool present, Connect connect) {
        const Clock::time_point now = Clock::now();
        if (!backoff_.due(present, now)) return false;
        if (!connect()) {
            backoff_.failed(now);
            return false;
        }
        backoff_.connected();
        return true;
    }

    const MidiSystemPlaces& places_;

    std::unique_ptr<RtMidiIn> new_client() {
        try {
            auto in = std::make_unique<RtMidiIn>(api_, kClientName);
            in->setErrorCallback(quiet_rtmidi);
            return in;
        } catch (const RtMidiError&) {
            return nullptr;
        }
    }

private:
    std::unique_ptr<RtMidiIn> open_port(const std::string& name) {
        auto in = new_client();
        if (!in) return nullptr;
        // Its own list, which may differ from ours by now.
        const unsigned count = in->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            if (in->getPortName(i) != name) continue;
            in->ignoreTypes(true, true, true);
            in->setCallback(on_message, &queue_);
            in->openPort(i, kPortName);
            if (in->isPortOpen()) return in;
            break;
        }
        return nullptr;
    }

    RtMidi::Api api_;
    NoteQueue& queue_;
    ConnectBackoff backoff_;
    bool answered_ = false;
    std::map<std::string, std::unique_ptr<RtMidiIn>> ports_;
};

// The ALSA sequencer: asked directly whether it can be opened, so that
// RtMidi never has to report its absence; its own client lists the ports.
class AlsaBackend final : public Backend {
public:
    AlsaBackend(const MidiSystemPlaces& places, NoteQueue& queue)
        : Backend(RtMidi::LINUX_ALSA, places, queue) {}
    ~AlsaBackend() override { close_ports(); }

    bool connected() override {
        if (lister_) return true;
        return knock(alsa_sequencer_present(places_), [this] {
            snd_seq_t* seq = nullptr;
            if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, 0) != 0) return false;
            snd_seq_close(seq);
            lister_ = new_client();
            return lister_ != nullptr;
        });
    }

    std::vector<std::string> port_names() override {
        std::vector<std::string> names;
        if (!lister_) return names;
        const unsigned count = lister_->getPortCount();
        for (unsigned i = 0; i < count; ++i) names.push_back(lister_->getPortName(i));
        return names;
    }

private:
    std::unique_ptr<RtMidiIn> lister_;
};

// JACK: a client of ours, never activated, watches the server and lists the
// ports; when the server goes away every port is let go and the server is
// looked for again.
class JackBackend final : public Backend {
public:
    JackBackend(const MidiSystemPlaces& places, NoteQueue& queue)
        : Backend(RtMidi::UNIX_JACK, places, queue) {}
    ~JackBackend() override { disconnect(); }

    bool connected() override {
        if (watcher_ && server_gone_) disconnect();
        if (watcher_) return true;
        return knock(jack_server_present(places_), [this] {
            server_gone_ = false;
            watcher_ = jack_client_open(kClientName, JackNoStartServer, nullptr);
            if (!watcher_) return false;
            jack_on_shutdown(
                watcher_, [](void* gone) { static_cast<std::atomic<bool>*>(gone)->store(true); },
                &server_gone_);
            return true;
        });
    }

    std::vector<std::string> port_names() override {
        std::vector<std::string> names;
        if (!watcher_ || server_gone_) return names;
        const char** ports =
            jack_get_ports(watcher_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
        if (!ports) return names;
        for (size_t i = 0; ports[i]; ++i) names.emplace_back(ports[i]);
        jack_free(ports);
        return names;
    }

private:
    void disconnect() {
        close_ports();
        if (watcher_) jack_client_close(watcher_);
        watcher_ = nullptr;
    }

    jack_client_t* watcher_ = nullptr;
    std::atomic<bool> server_gone_{false};
};

class RtMidiInput final : public NoteSource {
public:
    explicit RtMidiInput(std::string wanted)
        : wanted_(std::move(wanted)), places_(midi_system_places_from_environment()) {
        keep_systems_quiet();
        std::vector<RtMidi::Api> apis;
        RtMidi::getCompiledApi(apis);
        for (RtMidi::Api api : apis) {
            if (api == RtMidi::LINUX_ALSA)
                backends_.push_back(std::make_unique<AlsaBackend>(places_, queue_));
            if (api == RtMidi::UNIX_JACK)
                backends_.push_back(std::make_unique<JackBackend>(places_, queue_));
        }
    }

    ~RtMidiInput() override {
        backends_.clear();  // every port closed before the queue goes
    }

    // Gives the number of ports open, and whether any MIDI system answered.
    size_t scan(bool& any_system) {
        size_t open = 0;
        any_system = false;
        for (auto& backend : backends_) {
            open += backend->follow(wanted_);
            any_system = any_system || backend->answered();
        }
        last_scan_ = Clock::now();
        return open;
    }

    void take_notes(std::vector<int>& notes) override {
        if (Clock::now() - last_scan_ >= kScanInterval) {
            bool any_system = false;
            scan(any_system);
        }
        queue_.take(notes);
    }

    void set_wake(NoteQueue::Wake wake, void* user) override { queue_.set_wake(wake, user); }

private:
    std::string wanted_;
    MidiSystemPlaces places_;
    NoteQueue queue_;
    std::vector<std::unique_ptr<Backend>> backends_;
    Clock::time_point last_scan_{};
};

}  // namespace

}  // namespace vmf

vmf::NoteSource* flashcards_midi_open_v1(const char* port, char* error, size_t error_size) {
    const std::string wanted = port ? port : "";
    auto input = std::make_unique<vmf::RtMidiInput>(wanted);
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
