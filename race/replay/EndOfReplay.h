#pragma once
// Watches the end-of-race replay: the first "Skip" (from a recorder whose playback ran out,
// or its own check of a held key, button or touch) tells the listener and removes the
// watcher, so the replay phase ends once however many cars run out together. The race
// controller adds it to its own object for the replay.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

class EndOfReplay : public engine::MonoBehaviour {
    ENGINE_CLASS(EndOfReplay, engine::MonoBehaviour)
public:
    EndOfReplay() = default;
    static void Describe(engine::ClassBuilder<EndOfReplay>& c);

    /// Starts the screen recording of the replay where the device has one.
    void Start() override;
    /// A held key, mouse button or touch, or a key of a controller of the input hub, skips.
    void Update() override;

    /// Ends the replay once: the first call sets m_hasSkipped, tells the opponent in a
    /// multiplayer race, sends targetMessage to targetListener (when both are set) and removes
    /// the watcher at the end of the frame; later calls do nothing. Called by message "Skip".
    void Skip();

    /// The object told when the replay ends (the race controller).
    engine::Handle<engine::GameObject> targetListener;
    /// The method name sent to the listener; empty sends nothing.
    std::string targetMessage;
    bool m_hasSkipped = false;

    /// How often the watcher asked for the multiplayer replay-done message (it ends once).
    int ReplayDoneRequests() const { return m_replayDoneRequests; }

private:
    void SendReplayDoneRequest();
    int m_replayDoneRequests = 0;
};
