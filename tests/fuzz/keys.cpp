// The host key decoder under any bytes, cut into bursts at any point, with the quiet moments
// between them anywhere: every key it gives is a character code or a scan code times 256,
// it never holds more than its capacity, never gives more keys than bytes, and a quiet moment
// always settles it. A burst of plain printable ASCII comes out byte for byte.
#include <vector>

#include "fuzz.hpp"
#include "platform/host/keys.hpp"

namespace {

void checkKey(con::Key k) {
    FUZZ_CHECK(k != 0);
    FUZZ_CHECK(k < 256 || (k & 0xFF) == 0, std::to_string(k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    host::KeyDecoder decoder;
    size_t fed = 0, given = 0;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const size_t length = op & 0x3F;
        std::vector<char> burst;
        for (size_t i = 0; i < length && !in.empty(); ++i) burst.push_back(static_cast<char>(in.byte()));
        decoder.expectCursorReport(op & 0x40);

        bool printable = !decoder.pending() && decoder.size() == 0;
        for (char c : burst) printable = printable && c >= 0x20 && c < 0x7F;
        decoder.feed(burst.data(), burst.size());
        fed += burst.size();
        FUZZ_CHECK(decoder.size() <= host::KeyDecoder::capacity);

        if (printable && !burst.empty()) {
            FUZZ_CHECK(decoder.size() == burst.size() || burst.size() > host::KeyDecoder::capacity);
            for (char c : burst) {
                const con::Key k = decoder.take();
                FUZZ_CHECK(k == static_cast<uint8_t>(c), "printable byte changed");
                ++given;
            }
        }
        if (op & 0x80) {
            decoder.timeout();
            FUZZ_CHECK(!decoder.pending());
        }
        // Take some keys now, leave others queued for later bursts.
        for (size_t n = (op >> 3) & 3; n > 0 && decoder.ready(); --n, ++given) checkKey(decoder.take());
        (void)decoder.takeCursorReport();
    }
    decoder.timeout();
    FUZZ_CHECK(!decoder.pending());
    while (decoder.ready()) {
        checkKey(decoder.take());
        ++given;
    }
    FUZZ_CHECK(decoder.take() == 0);
    FUZZ_CHECK(given <= fed, std::to_string(given) + " keys from " + std::to_string(fed) + " bytes");
    decoder.clear();
    FUZZ_CHECK(!decoder.ready() && !decoder.pending());
    return 0;
}
