#pragma once
// Sends the game's requests to its web servers as jobs (see ServerJob): a form post whose
// one field "data" holds the caller's text enciphered with the request cipher (Encription::
// SimpleTripleDes), or a plain download. Each job gets the next number of a process-wide
// count (from 0, never reused) and runs on the one ServerManager component, which is found
// or made on the first request and survives scene loads; a copy placed in a scene becomes
// the manager when none exists yet and otherwise removes its own object.
//
// A request that never answers ends with the engine's request time-out (WebRequest::
// DefaultTimeout, 120 real seconds unless changed), longer than the leaderboards screen's
// own CONST::LB_TIME_OUT; the callback then runs once with the error "Request timeout".
// Nothing is retried. Main thread only.

#include "foundation/net/ServerCallback.h"
#include "foundation/net/ServerJob.h"
#include "foundation/patterns/VxSingleton.h"

#include "engine/net/WebRequest.h"

#include <memory>
#include <string>
#include <vector>

class ServerManager : public VxPlugin::VxPattern::VxSingleton<ServerManager> {
    ENGINE_CLASS(ServerManager, VxPlugin::VxPattern::VxSingleton<ServerManager>)
public:
    // The posts below need the request cipher's key (24 characters) and iv (8 characters),
    // normally Encription::COMMON_KEY() and COMMON_IV(). A key or iv that the cipher refuses,
    // or a request made while the application quits, is a logged warning: nothing is sent,
    // no id is used, the callback never runs, and the answer is a job (or id) of -1.

    /// Posts data to the score endpoint (KEYS::SCORE_URL_LIVE()). Keep the job to drop its
    /// callback later; it is listed in JobList() until it ends.
    static std::shared_ptr<ServerJob> UpdateLeaderBoard(const std::string& data, ServerCallback callBack,
                                                        const std::string& aLeaderboardURL, const std::string& key,
                                                        const std::string& iv);
    /// Posts data to the e-mail endpoint (KEYS::EMAIL_URL_LIVE()); returns the job id.
    static int UpdateEmail(const std::string& data, ServerCallback callBack, const std::string& aEmailURL,
                           const std::string& key, const std::string& iv);
    /// Posts the device id to a counting endpoint; returns the job id.
    static int GetUUIDCount(const std::string& aUUID, ServerCallback aCallback, const std::string& aUUIDCountURL,
                            const std::string& key, const std::string& iv);
    /// Downloads aVersionCheckURL + "?nocache=" + a fresh random number 0..2147483646, so
    /// that no cache answers; returns the job id. The job is listed in JobList().
    static int GetVersion(ServerCallback callBack, const std::string& aVersionCheckURL);

    /// Releases a finished job: its request (the answer is gone afterwards) and its callback,
    /// and removes it from JobList(). Called by the job itself at its end.
    static void JobDone(const std::shared_ptr<ServerJob>& job);

    /// The manager component, or nullptr while none exists (requests make one).
    static ServerManager* INSTANCE();
    /// The id the next job gets.
    static int JOB_COUNT() { return s_jobCount; }
    /// The running leaderboard and version jobs, in start order.
    static const std::vector<std::shared_ptr<ServerJob>>& JobList() { return s_jobList; }

    /// Forgets the manager and the job list; the job count goes on (ids are never reused).
    static void ResetForTesting();

    /// The manager's jobs end with it: their requests are released, no callback runs.
    void OnDestroy() override;

private:
    static std::shared_ptr<ServerJob> Post(const std::string& text, ServerCallback callBack, const std::string& url,
                                           const std::string& key, const std::string& iv, bool listed,
                                           const char* caller);
    static std::shared_ptr<ServerJob> Start(std::shared_ptr<engine::WebRequest> request, ServerCallback callBack,
                                            ServerManager* manager, bool listed);
    static std::shared_ptr<ServerJob> Refused();

    static inline int s_jobCount = 0;
    static inline std::vector<std::shared_ptr<ServerJob>> s_jobList;
};
