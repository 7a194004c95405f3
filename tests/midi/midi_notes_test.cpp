// What reaches the program from a MIDI port: note-ons alone, through a queue
// that never grows; and which ports a --midi PORT picks.
#include "midi/midi_notes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vmf {
namespace {

using Bytes = std::vector<unsigned char>;

std::optional<int> note_of(const Bytes& bytes) {
    return note_on_number(bytes.data(), bytes.size());
}

TEST(MidiMessage, OnlyANoteOnWithVelocityIsANote) {
    EXPECT_EQ(note_of({0x90, 60, 100}), 60);
    EXPECT_EQ(note_of({0x9F, 0, 1}), 0);  // any channel, the lowest note
    EXPECT_EQ(note_of({0x93, 127, 127}), 127);
    const Bytes not_notes[] = {
        {0x90, 60, 0},                         // velocity 0: a note-off
        {0x80, 60, 64},                        // note-off
        {0xA0, 60, 10},                        // key pressure
        {0xB0, 7, 100},                        // controller
        {0xC0, 5},                             // program change
        {0xE0, 0, 64},                         // pitch bend
        {60, 100},                             // running status: no status byte
        {0x90, 60},                            // cut short
        {0x90, 60, 100, 64, 100},              // two notes in one message
        {0x90, 0x80, 100},                     // a status byte where a note goes
        {0x90, 60, 0xF7},                      // ... or a velocity
        {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},  // system exclusive
        {0xF8},                                // clock
        {0xFE},                                // active sensing
        {0xFF},                                // reset
        {},
    };
    for (const Bytes& bytes : not_notes)
        EXPECT_FALSE(note_of(bytes)) << testing::PrintToString(bytes);
    EXPECT_FALSE(note_on_number(nullptr, 3));
}

TEST(MidiNoteQueue, KeepsOrderAndDropsWhatDoesNotFit) {
    NoteQueue queue;
    for (int i = 0; i < 1000; ++i) queue.push(i % 128);
    std::vector<int> notes;
    queue.take(notes);
    ASSERT_EQ(notes.size(), NoteQueue::kCapacity);
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i], int(i % 128));
    EXPECT_EQ(queue.dropped(), 1000 - NoteQueue::kCapacity);
    // Emptied, it takes notes again, round the ring.
    notes.clear();
    queue.take(notes);
    EXPECT_TRUE(notes.empty());
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) queue.push(i);
        notes.clear();
        queue.take(notes);
        ASSERT_EQ(notes.size(), 50u);
        EXPECT_EQ(notes.front(), 0);
        EXPECT_EQ(notes.back(), 49);
    }
}

TEST(MidiNoteQueue, WakesOnceForEachBatch) {
    NoteQueue queue;
    int wakes = 0;
    queue.set_wake([](void* count) { ++*static_cast<int*>(count); }, &wakes);
    for (int i = 0; i < 500; ++i) queue.push(60);  // a burst: one wake
    EXPECT_EQ(wakes, 1);
    std::vector<int> notes;
    queue.take(notes);
    queue.push(62);
    EXPECT_EQ(wakes, 2);
    queue.set_wake(nullptr, nullptr);
    queue.take(notes);
    queue.push(64);
    EXPECT_EQ(wakes, 2);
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
    std::vector<int> notes;
    for (int i = 0; i < 1000; ++i) {
        notes.clear();
        queue.take(notes);
        EXPECT_LE(notes.size(), NoteQueue::kCapacity);
        taken += notes.size();
    }
    for (auto& s : senders) s.join();
    notes.clear();
    queue.take(notes);
    taken += notes.size();
    EXPECT_EQ(taken + queue.dropped(), 80000u);
}

TEST(MidiPortChoice, APartOfTheNameIgnoringCase) {
    EXPECT_TRUE(port_name_matches("midi_keys:test keys", "test keys"));
    EXPECT_TRUE(port_name_matches("midi_keys:test keys", "TEST KEY"));
    EXPECT_TRUE(port_name_matches("USB Piano:USB Piano MIDI 1 24:0", "piano"));
    EXPECT_TRUE(
        port_name_matches("USB Piano:USB Piano MIDI 1 24:0", "USB Piano:USB Piano MIDI 1 24:0"));
    EXPECT_FALSE(port_name_matches("USB Piano:USB Piano MIDI 1 24:0", "organ"));
    EXPECT_FALSE(port_name_matches("keys", "keys 2"));
    EXPECT_FALSE(port_name_matches("", "k"));
}

}  // namespace
}  // namespace vmf
