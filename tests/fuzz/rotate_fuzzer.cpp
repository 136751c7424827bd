// Rotation keeps a title's length in characters and brings it back after as many steps.

#include "drill/title_ticker.h"
#include "fuzz_text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const drill::TText start = ConsumeText(data, 4096);

    drill::TText title = start;
    for (std::size_t step = 1; step <= start.size(); ++step) {
        title = drill::RotateTitle(title);
        if (title.size() != start.size()) {
            std::abort();
        }
        if (step == 1 && start.size() >= 2 &&
            (title.back() != start.front() || title.front() != start[1])) {
            std::abort();
        }
    }
    if (title != start) {
        std::abort();
    }
    return 0;
}
