// Which MIDI systems the file system shows, so that the MIDI libraries are
// loaded only when one may answer; how often a system that refuses is asked
// again; and the input that stands in until a system comes.
#include "midi/midi_systems.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "midi/midi_on_demand.h"
#include "support/headless.h"
#include "support/scoped_env.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A machine of its own: dev/snd, dev/shm, tmp and a runtime folder, empty
// until a case puts a system's mark there.
class Machine {
public:
    Machine() : root_(test::make_temp_dir("flashcards-midi-systems")) {
        for (const char* dir : {"dev/snd", "dev/shm", "tmp", "run/user/1000"})
            fs::create_directories(root_ / dir);
        places.alsa_sequencer = (root_ / "dev/snd/seq").string();
        places.shm_dir = (root_ / "dev/shm").string();
        places.tmp_dir = (root_ / "tmp").string();
        places.runtime_dir = (root_ / "run/user/1000").string();
        places.uid = 1000;
        places.jack_server = "default";
    }
    ~Machine() { fs::remove_all(root_); }

    void put(const std::string& path) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path).put('\0');
    }

    MidiSystemPlaces places;

private:
    fs::path root_;
};

TEST(MidiSystems, EachSystemIsSeenByItsOwnMark) {
    struct Case {
        const char* what;
        std::vector<std::string> marks;
        const char* server;
        bool alsa;
        bool jack;
    };
    const Case cases[] = {
        {"nothing", {}, "default", false, false},
        {"the ALSA sequencer", {"dev/snd/seq"}, "default", true, false},
        {"JACK2, the default server", {"dev/shm/jack_default_1000_0"}, "default", false, true},
        {"JACK2, the server named", {"dev/shm/jack_lessons_1000_0"}, "lessons", false, true},
        {"JACK2, another server than the one named",
         {"dev/shm/jack_default_1000_0"},
         "lessons",
         false,
         false},
        {"JACK2, another user's server", {"dev/shm/jack_default_0_0"}, "default", false, false},
        {"JACK2's other files alone",
         {"dev/shm/jack-shm-registry", "dev/shm/jack_sem.1000_default_system"},
         "default",
         false,
         false},
        {"JACK1 in the shared memory folder",
         {"dev/shm/jack-1000/default/jack_0"},
         "default",
         false,
         true},
        {"JACK1 in /tmp", {"tmp/jack-1000/lessons/jack_0"}, "lessons", false, true},
        {"JACK1, another server", {"tmp/jack-1000/default/jack_0"}, "lessons", false, false},
        {"PipeWire", {"run/user/1000/pipewire-0"}, "default", false, true},
        {"both", {"dev/snd/seq", "dev/shm/jack_default_1000_0"}, "default", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine;
        for (const auto& mark : c.marks) machine.put(mark);
        machine.places.jack_server = c.server;
        const MidiSystemsPresent present = midi_systems_present(machine.places);
        EXPECT_EQ(present.alsa, c.alsa);
        EXPECT_EQ(present.jack, c.jack);
        EXPECT_EQ(present.any(), c.alsa || c.jack);
    }
}

TEST(MidiSystems, NoRuntimeFolderMeansNoPipeWire) {
    Machine machine;
    machine.put("run/user/1000/pipewire-0");
    machine.places.runtime_dir.clear();
    EXPECT_FALSE(jack_server_present(machine.places));
}

TEST(MidiSystems, ThePlacesComeFromTheEnvironment) {
    {
        test::ScopedEnv server("JACK_DEFAULT_SERVER", nullptr);
        test::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        const MidiSystemPlaces places = midi_system_places_from_environment();
        EXPECT_EQ(places.jack_server, "default");
        EXPECT_EQ(places.runtime_dir, "");
        EXPECT_EQ(places.uid, ::geteuid());
        EXPECT_EQ(places.alsa_sequencer, "/dev/snd/seq");
        EXPECT_EQ(places.shm_dir, "/dev/shm");
        EXPECT_EQ(places.tmp_dir, "/tmp");
    }
    {
        test::ScopedEnv server("JACK_DEFAULT_SERVER", "lessons");
        test::ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        const MidiSystemPlaces places = midi_system_places_from_environment();
        EXPECT_EQ(places.jack_server, "lessons");
        EXPECT_EQ(places.runtime_dir, "/run/user/1000");
    }
}

// Which of the seconds 0 to `seconds` a system there all along is tried at,
// when every try fails.
std::vector<int> tries_while_refused(ConnectBackoff& backoff, Clock::time_point start,
                                     int seconds) {
    std::vector<int> tried;
    for (int s = 0; s <= seconds; ++s) {
        const Clock::time_point now = start + std::chrono::seconds(s);
        if (!backoff.due(true, now)) continue;
        tried.push_back(s);
        backoff.failed(now);
    }
    return tried;
}

TEST(MidiSystems, ASystemThatRefusesIsAskedLessAndLessOften) {
    const Clock::time_point start{};
    ConnectBackoff backoff;
    EXPECT_FALSE(backoff.due(false, start));
    EXPECT_EQ(tries_while_refused(backoff, start, 80),
              (std::vector<int>{0, 1, 3, 7, 15, 31, 47, 63, 79}));

    // Gone and back: asked at once, then from the shortest wait again.
    const Clock::time_point later = start + 100s;
    EXPECT_FALSE(backoff.due(false, later));
    EXPECT_EQ(tries_while_refused(backoff, later + 1s, 4), (std::vector<int>{0, 1, 3}));

    // A connection that held, then broke: asked at once again.
    const Clock::time_point then = later + 200s;
    ASSERT_TRUE(backoff.due(true, then));
    backoff.connected();
    EXPECT_TRUE(backoff.due(true, then + 10s));
}

TEST(MidiSystems, ANewServerInPlaceOfAKilledOneIsAskedAtOnce) {
    // A killed server leaves its socket behind, which refuses; the next
    // server makes it again, and is tried at once, however long the wait.
    Machine m;
    const std::string socket = "dev/shm/jack_default_1000_0";
    m.put(socket);
    const uint64_t killed = jack_server_mark(m.places);
    ASSERT_NE(killed, 0u);
    EXPECT_EQ(jack_server_mark(m.places), killed);  // the same file, the same mark
    const Clock::time_point start{};
    ConnectBackoff backoff;
    ASSERT_TRUE(backoff.due(killed, start));
    backoff.failed(start);
    ASSERT_TRUE(backoff.due(killed, start + 1s));
    backoff.failed(start + 1s);
    EXPECT_FALSE(backoff.due(killed, start + 2s));  // next at 3 s
    fs::path made_again = fs::path(m.places.shm_dir) / "jack_default_1000_0";
    fs::remove(made_again);
    m.put("dev/shm/spare");  // takes the old file's inode, if the system reuses it
    m.put(socket);
    const uint64_t next = jack_server_mark(m.places);
    ASSERT_NE(next, killed);
    EXPECT_TRUE(backoff.due(next, start + 2s));
    EXPECT_FALSE(backoff.due(uint64_t(0), start + 2s));
}

// --- the stand-in ---

class FakeInput final : public NoteSource {
public:
    explicit FakeInput(std::vector<int> notes) : notes_(std::move(notes)) {}
    void take_notes(std::vector<TimedNote>& notes, std::vector<PortChange>& ports) override {
        for (int note : notes_) notes.push_back({note, {}});
        notes_.clear();
        ports.push_back({"keys", true});
    }
    void set_wake(NoteQueue::Wake wake, void* user) override {
        wake_ = wake;
        user_ = user;
    }
    NoteQueue::Wake wake_ = nullptr;
    void* user_ = nullptr;

private:
    std::vector<int> notes_;
};

struct StandIn {
    Clock::time_point now{};
    bool present = false;
    bool loadable = true;
    int looks = 0;
    int loads = 0;
    FakeInput* real = nullptr;
    MidiOnDemand input{[this] {
                           ++looks;
                           return present;
                       },
                       [this]() -> std::unique_ptr<NoteSource> {
                           ++loads;
                           if (!loadable) return nullptr;
                           auto made = std::make_unique<FakeInput>(std::vector<int>{60, 64});
                           real = made.get();
                           return made;
                       },
                       [this] { return now; }};

    std::vector<int> take_at(Clock::duration since_start) {
        now = Clock::time_point{} + since_start;
        std::vector<TimedNote> taken;
        std::vector<PortChange> ports;
        input.take_notes(taken, ports);
        // The real input's ports come through with its notes.
        EXPECT_EQ(ports.size(), input.loaded() ? 1u : 0u);
        std::vector<int> notes;
        for (const TimedNote& t : taken) notes.push_back(t.note);
        return notes;
    }
};

void wake_nothing(void*) {}

TEST(MidiOnDemand, LooksOnceASecondAndLoadsWhenASystemComes) {
    StandIn s;
    int user = 0;
    s.input.set_wake(wake_nothing, &user);
    for (int ms = 0; ms < 3000; ms += 10)
        EXPECT_TRUE(s.take_at(std::chrono::milliseconds(ms)).empty());
    EXPECT_EQ(s.looks, 2);  // at 1 s and 2 s, however often asked between
    EXPECT_EQ(s.loads, 0);
    EXPECT_FALSE(s.input.loaded());

    s.present = true;
    EXPECT_TRUE(s.take_at(2995ms).empty());  // not yet a second since the last look
    EXPECT_EQ(s.take_at(3000ms), (std::vector<int>{60, 64}));
    EXPECT_EQ(s.loads, 1);
    ASSERT_TRUE(s.input.loaded());
    // The wake given before the real input came reaches it, and so do later ones.
    EXPECT_EQ(s.real->wake_, &wake_nothing);
    EXPECT_EQ(s.real->user_, &user);
    s.input.set_wake(nullptr, nullptr);
    EXPECT_EQ(s.real->wake_, nullptr);

    const int looks = s.looks;
    for (int ms = 3000; ms < 10000; ms += 10) s.take_at(std::chrono::milliseconds(ms));
    EXPECT_EQ(s.looks, looks);  // the real input looks for itself from now on
    EXPECT_EQ(s.loads, 1);
}

TEST(MidiOnDemand, AnInputThatCannotBeLoadedIsNotAskedForAgain) {
    StandIn s;
    s.present = true;
    s.loadable = false;
    for (int ms = 0; ms < 20000; ms += 10)
        EXPECT_TRUE(s.take_at(std::chrono::milliseconds(ms)).empty());
    EXPECT_EQ(s.loads, 1);
    EXPECT_EQ(s.looks, 1);
    EXPECT_FALSE(s.input.loaded());
}

TEST(MidiOnDemand, AnInputHadAtTheStartIsUsedAtOnce) {
    StandIn s;
    int user = 0;
    s.input.set_wake(wake_nothing, &user);
    auto real = std::make_unique<FakeInput>(std::vector<int>{72});
    FakeInput* given = real.get();
    s.input.use(std::move(real));
    EXPECT_EQ(given->user_, &user);
    EXPECT_EQ(s.take_at(0ms), (std::vector<int>{72}));
    EXPECT_EQ(s.looks, 0);

    StandIn none;  // none ever: no looking either
    none.input.use(nullptr);
    none.present = true;
    for (int ms = 0; ms < 5000; ms += 100) none.take_at(std::chrono::milliseconds(ms));
    EXPECT_EQ(none.looks + none.loads, 0);
}

}  // namespace
}  // namespace vmf
