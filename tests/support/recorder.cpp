/*
 * Holds the shared journal and registers Recorder with its label as a field.
 */
#include "support/recorder.h"

namespace fps::test {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void Recorder::reflect(TypeBuilder<Recorder>& t) {
    FPS_FIELD(t, label);
}
FPS_REGISTER_COMPONENT(Recorder)

}  // namespace fps::test
