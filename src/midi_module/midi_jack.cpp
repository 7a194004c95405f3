// The JACK side of flashcards-midi.so. One client, "flashcards", with one
// MIDI input port, "keys in", that every chosen port is connected to; its
// bytes are read as one MIDI stream. The client is active (JACK runs its
// cycle) only while it listens to a port; then JACK tells it when ports come
// and go, and it follows at once. Either way the ports are looked over at
// every follow, and a port listened to that lost its connection to us (it
// went and came back under the same name between two looks) is connected
// again. A server that goes (killed or stopped) is let go, and its
// successor connected to as soon as its socket is there.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "midi_backend.h"

namespace vmf {

namespace {

constexpr const char* kClientName = "flashcards";
constexpr const char* kPortName = "keys in";
// How long a new connection may take to show in the client's view of the
// graph (a few of JACK's cycles).
constexpr std::chrono::milliseconds kConnectionShows{200};

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class JackBackend final : public MidiBackend {
public:
    JackBackend(const MidiSystemPlaces& places, NoteQueue& queue)
        : places_(places), queue_(queue) {}
    ~JackBackend() override {
        std::vector<PortChange> ignored;
        disconnect(ignored);
    }

    size_t follow(const std::string& wanted, std::vector<PortChange>& changes) override {
        if (client_ && gone_) disconnect(changes);
        if (!client_ && !connect()) return 0;
        stirred_ = false;
        std::vector<std::string> chosen;
        if (const char** ports =
                jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput)) {
            for (size_t i = 0; ports[i]; ++i) {
                if (wanted.empty() || port_name_matches(ports[i], wanted))
                    chosen.emplace_back(ports[i]);
            }
            jack_free(ports);
        }
        // Mended: a port that went and came back under its name between two
        // looks was never heard again. Gone, or gone and back (its connection
        // to us went with it). A
        // connection just made may not show yet: it is asked about later.
        const MidiClock::time_point now = MidiClock::now();
        for (auto it = listened_.begin(); it != listened_.end();) {
            const bool settled = now - it->since >= kConnectionShows;
            if (contains(chosen, it->name) &&
                (!settled || jack_port_connected_to(port_, it->name.c_str()))) {
                ++it;
                continue;
            }
            changes.push_back({it->name, false});
            it = listened_.erase(it);
        }
        const bool wanted_here =
            std::any_of(chosen.begin(), chosen.end(),
                        [this](const std::string& name) { return !listening(name); });
        if (wanted_here && !active_) active_ = jack_activate(client_) == 0;
        if (active_) {
            for (const std::string& name : chosen) {
                if (listening(name)) continue;
                const int status = jack_connect(client_, name.c_str(), jack_port_name(port_));
                if (status != 0 && status != EEXIST) continue;
                listened_.push_back({name, now});
                changes.push_back({name, true});
            }
        }
        // With nothing to listen to, JACK need not run our cycle.
        if (listened_.empty() && active_) {
            jack_deactivate(client_);
            active_ = false;
        }
        return listened_.size();
    }

    bool answered() const override { return client_ != nullptr && !gone_; }
    bool stirred() const override { return stirred_ || (client_ && gone_); }

private:
    bool connect() {
        const MidiClock::time_point now = MidiClock::now();
        if (!backoff_.due(jack_server_mark(places_), now)) return false;
        gone_ = false;
        client_ = jack_client_open(kClientName, JackNoStartServer, nullptr);
        if (client_) {
            port_ =
                jack_port_register(client_, kPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
            if (!port_ || jack_set_process_callback(client_, process, this) != 0 ||
                jack_set_port_registration_callback(client_, port_registered, this) != 0) {
                jack_client_close(client_);
                client_ = nullptr;
            }
        }
        if (!client_) {
            backoff_.failed(now);
            return false;
        }
        jack_on_info_shutdown(client_, server_gone, this);
        backoff_.connected();
        return true;
    }

    void disconnect(std::vector<PortChange>& changes) {
        for (const Listened& port : listened_) changes.push_back({port.name, false});
        listened_.clear();
        if (client_) jack_client_close(client_);  // also after the server went: frees it
        client_ = nullptr;
        port_ = nullptr;
        active_ = false;
        // Whatever the old stream held (half a message) is no more.
        stream_ = MidiStream{};
    }

    // JACK's threads: the cycle, and what the server tells.
    static int process(jack_nframes_t frames, void* self) {
        auto* me = static_cast<JackBackend*>(self);
        void* buffer = jack_port_get_buffer(me->port_, frames);
        me->cycle_at_ = MidiClock::now();
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            me->stream_.read(event.buffer, event.size, played, me);
        }
        return 0;
    }
    static void played(int note, void* self) {
        auto* me = static_cast<JackBackend*>(self);
        me->queue_.push(note, me->cycle_at_);
    }
    static void port_registered(jack_port_id_t, int, void* self) {
        auto* me = static_cast<JackBackend*>(self);
        me->stirred_ = true;
        me->queue_.wake();
    }
    static void server_gone(jack_status_t, const char*, void* self) {
        auto* me = static_cast<JackBackend*>(self);
        me->gone_ = true;
        me->queue_.wake();
    }

    const MidiSystemPlaces& places_;
    NoteQueue& queue_;
    ConnectBackoff backoff_;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    bool active_ = false;
    struct Listened {
        std::string name;
        MidiClock::time_point since;  // connected then
    };
    bool listening(const std::string& name) const {
        return std::any_of(listened_.begin(), listened_.end(),
                           [&name](const Listened& port) { return port.name == name; });
    }
    std::vector<Listened> listened_;
    std::atomic<bool> gone_{false};
    std::atomic<bool> stirred_{false};
    MidiStream stream_;                 // the cycle's, while active
    MidiClock::time_point cycle_at_{};  // the cycle's
};

}  // namespace

std::unique_ptr<MidiBackend> jack_backend(const MidiSystemPlaces& places, NoteQueue& queue) {
    return std::make_unique<JackBackend>(places, queue);
}

}  // namespace vmf
