/*
 * Implements the recorder's operations as calls to EmptyMethod that ignore their arguments, so
 * none of them changes a flag or raises an event. The four events are function-local statics,
 * created on first use and shared by all recorder instances.
 */
#include "services/device/VxRecorder.h"

namespace VxPlugin {

engine::Event<>& VxRecorder::OnRecordingStartedEvent() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& VxRecorder::OnRecordingStoppedEvent() {
    static engine::Event<> event;
    return event;
}

engine::Event<int>& VxRecorder::OnUploadStartedEvent() {
    static engine::Event<int> event;
    return event;
}

engine::Event<>& VxRecorder::OnRecorderHideEvent() {
    static engine::Event<> event;
    return event;
}

// Listeners would otherwise carry over from one test to the next, since the events live as long as
// the program. A newly added event needs its own line here.
void VxRecorder::ResetForTesting() {
    OnRecordingStartedEvent().Clear();
    OnRecordingStoppedEvent().Clear();
    OnUploadStartedEvent().Clear();
    OnRecorderHideEvent().Clear();
}

void VxRecorder::Initialize() {
    EmptyMethod();
}

void VxRecorder::SetLowQualityDevice(bool /*state*/) {
    EmptyMethod();
}

void VxRecorder::SetDeviceBlackList(const std::vector<std::string>& /*list*/) {
    EmptyMethod();
}

void VxRecorder::SetMaximumRecordMinutes(int /*aMinutes*/) {
    EmptyMethod();
}

// Leaves isRecording untouched and raises no started event, so a caller must not wait for one.
void VxRecorder::StartRecording() {
    EmptyMethod();
}

void VxRecorder::PauseRecording() {
    EmptyMethod();
}

void VxRecorder::ResumeRecording() {
    EmptyMethod();
}

void VxRecorder::StopRecording() {
    EmptyMethod();
}

void VxRecorder::Show() {
    EmptyMethod();
}

void VxRecorder::ShowSharingModal() {
    EmptyMethod();
}

void VxRecorder::SetMetadata(const std::map<std::string, std::string>& /*dict*/) {
    EmptyMethod();
}

} // namespace VxPlugin
