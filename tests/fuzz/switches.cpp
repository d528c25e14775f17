// FORMAT's switch parser on any arguments: it either refuses with a message or names one
// drive letter and, when it names a capacity, one this FORMAT can make; a label it accepts is
// one DOS would keep. Adding blanks between switches never changes what it understood.
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "hostdos/format/geometry.hpp"
#include "hostdos/format/switches.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::vector<std::string> args;
    while (!in.empty() && args.size() < 12) args.push_back(in.text(80));

    const hostdos::FormatRequest r = hostdos::parseFormatArgs(args);
    if (!r.error.empty()) return 0;
    FUZZ_CHECK(r.drive >= 'A' && r.drive <= 'Z');
    if (r.sizeKb) FUZZ_CHECK(hostdos::capacityByKb(*r.sizeKb) != nullptr, std::to_string(*r.sizeKb));
    if (r.label) {
        FUZZ_CHECK(r.label->size() <= 11);
        for (char c : *r.label) FUZZ_CHECK(!(c >= 'a' && c <= 'z') && static_cast<unsigned char>(c) >= ' ');
    }

    // The same switches one to an argument: "B:/U/F:720" reads as "B:" "/U" "/F:720".
    std::vector<std::string> apart;
    for (const std::string& a : args) {
        size_t start = 0;
        for (size_t i = 1; i <= a.size(); ++i)
            if (i == a.size() || a[i] == '/') {
                if (i > start) apart.push_back(a.substr(start, i - start));
                start = i;
            }
    }
    const hostdos::FormatRequest s = hostdos::parseFormatArgs(apart);
    FUZZ_CHECK(s.error.empty() && s.drive == r.drive && s.quick == r.quick && s.system == r.system &&
               s.unconditional == r.unconditional && s.sizeKb == r.sizeKb && s.label == r.label);
    return 0;
}
