/*
 * Builds Standard MIDI Files in memory. AddTrackEvents turns a track's notes and tempos into
 * events at absolute ticks, in no useful order; TrackChunk sorts them and writes the gaps between
 * them. WriteSmf decides which tracks share a chunk and puts the header in front. DemoTune
 * composes two tracks and sends them down the same path.
 */
#include "testkit/smf_writer.h"

#include <algorithm>
#include <tuple>

namespace {

struct TimedEvent {
    uint32_t tick;
    int order; // tempo and program first, then note offs before note ons at one tick
    std::vector<uint8_t> bytes;
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Writes 7 bits per byte, highest group first, with the top bit set on all but the last byte. 380
// is 2 * 128 + 124 and becomes 82 7C. Five groups are enough for any 32-bit value, and 0 still
// gives one byte.
void PutVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        --count;
        out.push_back(static_cast<uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
    }
}

void AddTrackEvents(std::vector<TimedEvent>& events, const SmfTrack& track) {
    const auto channel = static_cast<uint8_t>(track.channel & 0x0F);
    // The instrument is chosen at tick 0 with an order below that of the notes, so it is set
    // before a note that starts there.
    events.push_back({0, 1, {static_cast<uint8_t>(0xC0 | channel), track.program}});
    for (const SmfTempo& tempo : track.tempos) {
        events.push_back({tempo.tick,
                          0,
                          {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo.microsecondsPerQuarter >> 16),
                           static_cast<uint8_t>(tempo.microsecondsPerQuarter >> 8),
                           static_cast<uint8_t>(tempo.microsecondsPerQuarter)}});
    }
    for (const SmfNote& note : track.notes) {
        events.push_back(
            {note.startTick, 3, {static_cast<uint8_t>(0x90 | channel), note.key, note.velocity}});
        events.push_back(
            {note.startTick + note.lengthTicks, 2, {static_cast<uint8_t>(0x80 | channel), note.key, 0x40}});
    }
}

// Takes the events by value because it sorts them. The sort is stable, so events with equal tick
// and order keep the order they were added in.
std::vector<uint8_t> TrackChunk(std::vector<TimedEvent> events) {
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
    });
    std::vector<uint8_t> body;
    uint32_t at = 0;
    for (const TimedEvent& event : events) {
        // Times are stored as the gap since the previous event. Sorting first keeps this unsigned
        // subtraction from wrapping.
        PutVariableLength(body, event.tick - at);
        at = event.tick;
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    // The end-of-track event is required in every chunk and is counted in the chunk's length, so
    // it joins the body before the size is written.
    PutVariableLength(body, 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

} // namespace

std::vector<uint8_t> WriteSmf(int format, uint16_t ticksPerQuarter, const std::vector<SmfTrack>& tracks) {
    std::vector<std::vector<uint8_t>> chunks;
    if (format == 0) {
        std::vector<TimedEvent> events;
        for (const SmfTrack& track : tracks) {
            AddTrackEvents(events, track);
        }
        // All tracks are sorted together here, since a merged chunk has a single time line.
        chunks.push_back(TrackChunk(std::move(events)));
    } else {
        for (const SmfTrack& track : tracks) {
            std::vector<TimedEvent> events;
            AddTrackEvents(events, track);
            chunks.push_back(TrackChunk(std::move(events)));
        }
    }
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBigEndian(file, static_cast<uint32_t>(format), 2);
    PutBigEndian(file, static_cast<uint32_t>(chunks.size()), 2);
    PutBigEndian(file, ticksPerQuarter, 2);
    for (const auto& chunk : chunks) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

std::vector<uint8_t> DemoTune(int format, uint8_t program, uint8_t firstKey, uint32_t notes) {
    static constexpr uint8_t Steps[] = {0, 4, 7, 12, 7, 4};
    SmfTrack melody;
    melody.program = program;
    // There are 96 ticks to a quarter, one quarter per note, so 8 notes change tempo at tick 384,
    // from 120 to 160 quarters a minute.
    melody.tempos = {{0, 500000}, {notes * 96 / 2, 375000}};
    SmfTrack bass;
    bass.channel = 1;
    bass.program = 32;
    for (uint32_t i = 0; i < notes; ++i) {
        // A first key of 60 plays 60, 64, 67, 72, 67, 64 and repeats. With the bass 24 below and
        // the top step 12 above, firstKey must lie in 24 to 115 to stay within MIDI's 0 to 127.
        melody.notes.push_back({i * 96, 90, static_cast<uint8_t>(firstKey + Steps[i % 6]), 100});
        if (i % 4 == 0) {
            // One bass note spans four melody notes, 384 ticks, and stops 4 ticks before the next.
            bass.notes.push_back({i * 96, 380, static_cast<uint8_t>(firstKey - 24), 90});
        }
    }
    return WriteSmf(format, 96, {melody, bass});
}
