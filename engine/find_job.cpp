#include "engine/edition.hpp"

namespace engine {

const FormatJob* findJob(const Edition& edition, con::Key key) {
    // Letters are upper case in the tables; an extended key carries its scan code in the
    // high byte and so can never equal one of them or its lower-case twin.
    for (const FormatJob& job : edition.jobs) {
        const con::Key upper = static_cast<uint8_t>(job.letter);
        if (key == upper || key == upper + 32) return &job;
    }
    return nullptr;
}

}  // namespace engine
