#pragma once
// The record of one web request job, handed to the job's callback as a copy.

#include "foundation/net/ServerCallback.h"

#include "engine/net/WebRequest.h"

#include <memory>

struct sServerResponse {
    /// The request and, once done, its answer (Text, Bytes, Error, ResponseCode). The job
    /// releases it right after the callback returns, so the callback reads the answer then.
    std::shared_ptr<engine::WebRequest> m_requestedWWW;
    /// The caller's callback, or none.
    ServerCallback m_callBack;
    /// Game (scaled) time in seconds when the job started waiting.
    float m_startTime = 0.0f;
    /// Game time in seconds of the frame in which the job took the answer: the first frame
    /// after the start in which the request was complete.
    float m_endTime = 0.0f;
    /// m_endTime - m_startTime, in game seconds: at least one frame's game time, even for an
    /// answer that was complete before the job's first step (0 only while the time scale is 0).
    float m_responseTime = 0.0f;
    /// The job's number.
    int m_jobId = 0;
};
