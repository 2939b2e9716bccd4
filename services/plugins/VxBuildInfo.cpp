/*
 * Keeps one build record for the process and converts its build time between a time point and
 * separate calendar fields. GetInfo fills the shared cache from the resource on demand, and
 * SetInfoForTesting swaps its content. Configure splits the time into fields that TimeOfBuild
 * joins again, and Describe exposes the same fields to the engine's reflection by name.
 */
#include "services/plugins/VxBuildInfo.h"

#include "engine/data/Resources.h"

namespace VxPlugin {

namespace {
std::unique_ptr<VxBuildInfo>& Cached() {
    static std::unique_ptr<VxBuildInfo> info;
    return info;
}
} // namespace

// A failed load is not remembered, so the next call tries again. The cache owns the returned
// record, so the pointer dangles once SetInfoForTesting replaces it.
VxBuildInfo* VxBuildInfo::GetInfo() {
    std::unique_ptr<VxBuildInfo>& cached = Cached();
    // Copied out of the resource cache so that it outlives cache clears.
    if (!cached)
        if (const VxBuildInfo* loaded = engine::Resources::LoadRecord<VxBuildInfo>(SAVE_FILENAME))
            cached = std::make_unique<VxBuildInfo>(*loaded);
    return cached.get();
}

void VxBuildInfo::SetInfoForTesting(std::unique_ptr<VxBuildInfo> info) {
    Cached() = std::move(info);
}

void VxBuildInfo::Configure(std::chrono::local_seconds aTimeOfBuild, std::string aGameVersion, bool aDebugBuild,
                            bool aRunBuild, bool aCheatBuild, bool aAdTestBuild, bool aSolutionBuild,
                            bool aBuildPackages, std::vector<std::string> aScenes, bool contentBuild,
                            int aRevision) {
    using namespace std::chrono;
    // Rounds down to midnight, so the remainder lies within one day even for times before 1970.
    // For 2024-03-05 14:37:52 the day is 2024-03-05 and the clock 14:37:52; hour 14 and minute 37
    // are stored and the 52 seconds dropped.
    const local_days day = floor<days>(aTimeOfBuild);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{aTimeOfBuild - day};
    yearOfBuild = static_cast<int>(date.year());
    monthOfBuild = static_cast<int>(static_cast<unsigned>(date.month()));
    dayOfBuild = static_cast<int>(static_cast<unsigned>(date.day()));
    hourOfBuild = static_cast<int>(clock.hours().count());
    minuteOfBuild = static_cast<int>(clock.minutes().count());
    gameVersion = std::move(aGameVersion);
    debugBuild = aDebugBuild;
    runBuild = aRunBuild;
    cheatBuild = aCheatBuild;
    adTestBuild = aAdTestBuild;
    solutionBuild = aSolutionBuild;
    buildPackages = aBuildPackages;
    scenes = std::move(aScenes);
    isContentBuild = contentBuild;
    revision = aRevision;
}

std::chrono::local_seconds VxBuildInfo::TimeOfBuild() const {
    using namespace std::chrono;
    const year_month_day date{year{yearOfBuild}, month{static_cast<unsigned>(monthOfBuild)},
                              day{static_cast<unsigned>(dayOfBuild)}};
    // The example in Configure comes back as 14:37:00. The month must be 1 to 12; a day past the
    // end of its month runs on, so 31 April gives 1 May.
    return local_days{date} + hours{hourOfBuild} + minutes{minuteOfBuild};
}

void VxBuildInfo::Describe(engine::ClassBuilder<VxBuildInfo>& c) {
    c.Field("yearOfBuild", &VxBuildInfo::yearOfBuild);
    c.Field("monthOfBuild", &VxBuildInfo::monthOfBuild);
    c.Field("dayOfBuild", &VxBuildInfo::dayOfBuild);
    c.Field("hourOfBuild", &VxBuildInfo::hourOfBuild);
    c.Field("minuteOfBuild", &VxBuildInfo::minuteOfBuild);
    c.Field("debugBuild", &VxBuildInfo::debugBuild);
    c.Field("runBuild", &VxBuildInfo::runBuild);
    c.Field("cheatBuild", &VxBuildInfo::cheatBuild);
    c.Field("adTestBuild", &VxBuildInfo::adTestBuild);
    c.Field("solutionBuild", &VxBuildInfo::solutionBuild);
    c.Field("buildPackages", &VxBuildInfo::buildPackages);
    c.Field("revision", &VxBuildInfo::revision);
    c.Field("gameVersion", &VxBuildInfo::gameVersion);
    c.Field("isContentBuild", &VxBuildInfo::isContentBuild);
    c.Field("scenes", &VxBuildInfo::scenes);
}

} // namespace VxPlugin
