#pragma once
// The ghost record writer: drives the player car headless over a committed track and keeps
// its runs as the leader records of the tournament's computer opponent.
//
// A run is a real race: the catalogue car a fresh player starts with, the track as the race
// builds it (the track builder's walk and checkpoint links), the drift scorer and the car's
// recorder, at time scale 2 with the 0.02 s physics step, in the running race phase. A
// scripted driver works the player's own inputs only (throttle, on-screen wheel, e-brake):
// it steers for a point ahead on the checkpoint chain (branch "a" at the fork), lets the car
// drift through the curves and lifts off before them. A run counts when it passes every lap
// trigger in order within the track's race time; its pending drift is banked at the finish
// and the recording goes on for a few seconds past the line.
//
// Runs are graded by the driver's skill, so a track's records span the difficulties. The same
// build always gives the same runs: no clock, no unordered iteration, seeds from a fixed
// list, and the engine runtime and every static the race reads are reset before each run, so
// a track recorded alone gives the runs it gives among all the others.
// Main thread only; uses (and resets) the engine runtime.

#include "content/tracks/eTrack.h"
#include "devtools/ScriptedDriver.h"
#include "race/replay/ReplayXML.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drift::content {

/// How boldly the scripted driver goes (the definition of one grade).
using GhostSkill = DriverSkill;

/// The graded skills of a track's runs (ScriptedDriver::Grades), weakest first; each gives one record.
const std::vector<GhostSkill>& GhostSkills();

/// The seeds a skill's run is tried with, in order, until one counts. The first drives the
/// skill as defined; the others vary its aim and corner speeds by a few percent.
const std::vector<std::uint32_t>& GhostSeeds();

/// The tracks that need leader records: those a tournament stage can draw, in eTrack order.
const std::vector<eTrack>& GhostTracks();

/// What one run gave.
struct GhostRun {
    eTrack track = eTrack::current;
    /// Index into GhostSkills().
    int skill = 0;
    std::uint32_t seed = 0;
    /// Why the run does not count; empty when it does.
    std::string failure;
    /// Banked points: the score of the record's last snapshot.
    std::int64_t score = 0;
    /// Real seconds from the start signal to the finish line (what the race clock counts).
    float raceSeconds = 0.0f;
    /// The recording: one snapshot every 20 physics steps from the start signal.
    ReplayXML record;

    bool Counts() const { return failure.empty(); }
};

/// Drives one run of GhostSkills()[skill] on `track` with `seed`. Reads the track scene and
/// car templates from the current Resources root and keeps saved data in a temporary folder
/// of its own (removed again). Leaves the runtime reset.
GhostRun DriveGhostRun(eTrack track, int skill, std::uint32_t seed);

/// The runs of one track: one per skill, each tried with the seeds in turn until a run
/// counts and its score differs from the kept runs' scores.
struct GhostTrackRuns {
    eTrack track = eTrack::current;
    /// The kept runs, in skill order.
    std::vector<GhostRun> runs;
    /// One line per run that did not count.
    std::vector<std::string> failures;
    /// Every skill gave a kept run.
    bool complete = false;
};

/// Called after every run, kept or not (progress output).
using GhostRunReport = std::function<void(const GhostRun&)>;

GhostTrackRuns RecordGhostTrack(eTrack track, const GhostRunReport& report = {});

/// Writes the kept runs as records under `assetsRoot` (laid out as assets/), each at
/// Resources/<REPLAYS::ReplayFolder of the track, Leader>/<REPLAYS::ReplayName of its
/// score>.qvtr. Records already in that folder are removed first, so that it holds exactly
/// these runs. The bytes written; nullopt, with a logged warning, when a file cannot be
/// removed or written.
std::optional<std::size_t> WriteGhostRecords(const std::string& assetsRoot, const GhostTrackRuns& runs);

/// The table printed beside the records: a heading, then per kept run the track, skill,
/// score, race seconds, the difficulty that draws it (by its rank among the track's
/// records) and that difficulty's bronze, silver and gold points.
std::string GhostTableHeading();
std::string GhostTableRows(const GhostTrackRuns& runs);

} // namespace drift::content
