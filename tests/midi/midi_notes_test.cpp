// What reaches the program from a MIDI port: note-ons alone, read as MIDI
// reads a port's bytes, through a queue that never grows; and which ports a
// --midi PORT picks.
#include "midi/midi_notes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vmf {
namespace {

using Bytes = std::vector<unsigned char>;

// The note-ons a port's bytes give, read message after message by one stream.
std::vector<int> notes_of(const std::vector<Bytes>& messages) {
    // One stream reads all the messages, because running status and half-read messages carry over
    // from one read to the next. With a new stream for each, {62, 100} after {0x91, 60, 100} would
    // give nothing.
    MidiStream stream;
    std::vector<int> notes;
    for (const Bytes& bytes : messages) stream.read(bytes.data(), bytes.size(), notes);
    return notes;
}

// Empties the queue and gives the note numbers in the order taken. Some tests call it just to
// empty the queue, which makes room and lets the next push wake again.
std::vector<int> notes_of_queue(NoteQueue& queue) {
    std::vector<TimedNote> taken;
    queue.take(taken);
    std::vector<int> notes;
    for (const TimedNote& t : taken) notes.push_back(t.note);
    return notes;
}

TEST(MidiStream, OnlyANoteOnWithVelocityIsANote) {
    EXPECT_EQ(notes_of({{0x90, 60, 100}}), std::vector<int>{60});
    // The low four bits of the status are the channel, so 0x9F is a note-on too. Note 0 counts as
    // a note; only velocity 0 turns a note-on into a note-off.
    EXPECT_EQ(notes_of({{0x9F, 0, 1}}), std::vector<int>{0});  // any channel, the lowest note
    EXPECT_EQ(notes_of({{0x93, 127, 127}}), std::vector<int>{127});
    const Bytes not_notes[] = {
        {0x90, 60, 0},                         // velocity 0: a note-off
        {0x80, 60, 64},                        // note-off
        {0xA0, 60, 10},                        // key pressure
        {0xB0, 7, 100},                        // controller
        {0xC0, 5},                             // program change
        {0xE0, 0, 64},                         // pitch bend
        {60, 100},                             // data with no status before it
        {0x90, 60},                            // cut short
        {0x90, 0x80, 100},                     // a status byte where a note goes
        {0x90, 60, 0xF7},                      // ... or a velocity
        {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},  // system exclusive
        {0xF0, 0x90, 0x3C},                    // ... cut short by a status byte
        {0xF8},                                // clock
        {0xFE},                                // active sensing
        {0xFF},                                // reset
        {},
    };
    // Each row gets a stream of its own through notes_of(), so no status left by one row can give
    // meaning to the data bytes of the next.
    for (const Bytes& bytes : not_notes)
        EXPECT_TRUE(notes_of({bytes}).empty()) << testing::PrintToString(bytes);
    std::vector<int> none;
    // The length says 3 but there are no bytes, so read() has to look at the pointer as well as
    // the length.
    MidiStream().read(nullptr, 3, none);
    EXPECT_TRUE(none.empty());
}

TEST(MidiStream, ReadsTheBytesAsMidiDoes) {
    struct Case {
        const char* what;
        std::vector<Bytes> messages;
        std::vector<int> notes;
    };
    // In {0x90, 60, 100, 60, 0, 62, 80} one status serves the pairs 60/100, 60/0 and 62/80; the
    // middle one is a note-off, which leaves 60 and 62. In {0xF0, 0x90, 60} the 0x90 ends the
    // system exclusive and begins a note-on, but the 0xF7 of the next message drops it and ends
    // the running status, so 60, 100 after it are stray data.
    const Case cases[] = {
        {"running status, in one message", {{0x90, 60, 100, 64, 100, 67, 90}}, {60, 64, 67}},
        {"running status, message after message",
         {{0x91, 60, 100}, {62, 100}, {64, 1}},
         {60, 62, 64}},
        {"running status of a note-off gives none", {{0x80, 60, 0}, {62, 100}}, {}},
        {"velocity 0 in running status is a note-off", {{0x90, 60, 100, 60, 0, 62, 80}}, {60, 62}},
        {"a controller's running status", {{0xB0, 7, 100}, {60, 100}}, {}},
        {"a program change takes one byte", {{0xC0, 5, 6}, {0x90, 61, 1}}, {61}},
        {"an unended system exclusive, then a note-on",
         {{0xF0, 0x7E, 0x7F, 0x06, 0x01}, {0x90, 60, 100}},
         {60}},
        {"a note-on ends a system exclusive inside one message",
         {{0xF0, 0x7E, 0x01, 0x92, 65, 100}},
         {65}},
        {"the bytes of a system exclusive are no notes", {{0xF0, 0x90, 60}, {0xF7, 60, 100}}, {}},
        {"a system message ends the running status", {{0x90, 60, 100}, {0xF6}, {62, 100}}, {60}},
        {"real-time bytes inside a message",
         {{0x90, 0xF8, 60, 0xFE, 100}, {0xF8}, {62, 0xF8, 100}},
         {60, 62}},
        {"a status byte drops the message it cuts short", {{0x90, 60}, {0x90, 62, 100}}, {62}},
        {"a message split over two reads", {{0x90, 60}, {100}}, {60}},
    };
    for (const Case& c : cases) EXPECT_EQ(notes_of(c.messages), c.notes) << c.what;
}

TEST(MidiNoteQueue, EachNoteKeepsTheMomentItCame) {
    NoteQueue queue;
    // A fixed time is handed in, so the test fails if the queue stamps the note itself when it is
    // pushed or taken.
    const MidiClock::time_point at = MidiClock::time_point{} + std::chrono::milliseconds(8);
    queue.push(60, at);
    std::vector<TimedNote> taken;
    queue.take(taken);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].note, 60);
    EXPECT_EQ(taken[0].at, at);
}

TEST(MidiNoteQueue, KeepsOrderAndDropsWhatDoesNotFit) {
    NoteQueue queue;
    // Nothing is taken during these pushes, so the queue fills up. The notes kept must count up
    // from 0, which shows that a full queue refuses the new note and does not overwrite the
    // oldest.
    for (int i = 0; i < 1000; ++i) queue.push(i % 128);
    std::vector<int> notes = notes_of_queue(queue);
    ASSERT_EQ(notes.size(), NoteQueue::kCapacity);
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i], int(i % 128));
    EXPECT_EQ(queue.dropped(), 1000 - NoteQueue::kCapacity);
    // Emptied, it takes notes again, round the ring.
    EXPECT_TRUE(notes_of_queue(queue).empty());
    // Each round goes on in the ring where the last one stopped, so order has to hold from
    // different starting slots.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) queue.push(i);
        notes = notes_of_queue(queue);
        ASSERT_EQ(notes.size(), 50u);
        EXPECT_EQ(notes.front(), 0);
        EXPECT_EQ(notes.back(), 49);
    }
}

TEST(MidiNoteQueue, WakesOnceForEachBatch) {
    NoteQueue queue;
    int wakes = 0;
    // The wake is a plain function pointer with a user pointer, so the lambda cannot capture and
    // reaches the counter through its argument.
    queue.set_wake([](void* count) { ++*static_cast<int*>(count); }, &wakes);
    for (int i = 0; i < 500; ++i) queue.push(60);  // a burst: one wake
    EXPECT_EQ(wakes, 1);
    // Taking the notes ends the batch. Without it, 62 would join the burst and wake nobody.
    notes_of_queue(queue);
    queue.push(62);
    EXPECT_EQ(wakes, 2);
    queue.wake();  // asked for, not by a note
    EXPECT_EQ(wakes, 3);
    queue.set_wake(nullptr, nullptr);
    // The queue is emptied first so that 64 starts a new batch, the case that would call the wake
    // if one were still set.
    notes_of_queue(queue);
    queue.push(64);
    queue.wake();
    EXPECT_EQ(wakes, 3);
}

TEST(MidiNoteQueue, SendersOnOtherThreadsNeitherBlockNorOverfill) {
    NoteQueue queue;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&queue] {
            for (int i = 0; i < 20000; ++i) queue.push(60);
        });
    }
    size_t taken = 0;
    // These takes run while the senders push, so how many notes each one gets is left to chance;
    // only the upper bound can be checked here.
    for (int i = 0; i < 1000; ++i) {
        const size_t notes = notes_of_queue(queue).size();
        EXPECT_LE(notes, NoteQueue::kCapacity);
        taken += notes;
    }
    for (auto& s : senders) s.join();
    // After the joins no push can follow, so this take gets all that is left. Each of the 4 *
    // 20000 notes must then have been either taken or counted as dropped, and none twice.
    taken += notes_of_queue(queue).size();
    EXPECT_EQ(taken + queue.dropped(), 80000u);
}

TEST(MidiPortChoice, APartOfTheNameIgnoringCase) {
    EXPECT_TRUE(port_name_matches("midi_keys:test keys", "test keys"));
    EXPECT_TRUE(port_name_matches("midi_keys:test keys", "TEST KEY"));
    EXPECT_TRUE(port_name_matches("USB Piano:USB Piano MIDI 1 24:0", "piano"));
    EXPECT_TRUE(
        port_name_matches("USB Piano:USB Piano MIDI 1 24:0", "USB Piano:USB Piano MIDI 1 24:0"));
    EXPECT_FALSE(port_name_matches("USB Piano:USB Piano MIDI 1 24:0", "organ"));
    // The wanted text must lie inside the port's name, not the other way round: "keys" does not
    // contain "keys 2".
    EXPECT_FALSE(port_name_matches("keys", "keys 2"));
    EXPECT_FALSE(port_name_matches("", "k"));
}

}  // namespace
}  // namespace vmf
