// Preloaded into a program under measurement, notes every JPEG decode it starts: when, the
// picture's stored size and the size libjpeg decodes it at. The program is not changed; the
// benchmark reads the log to tell how many pictures were decoded before and after the first
// paint, and whether redrawing a window decoded any again.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>

namespace {

using TStartDecompress = boolean (*)(j_decompress_ptr);

int LogFile() {
    static const int file = [] {
        const char* path = std::getenv("DRILL_BENCH_DECODE_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

void Note(const jpeg_decompress_struct& decoder) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    const int length = std::snprintf(
        line, sizeof line, "%lld %ux%u %ux%u\n",
        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, decoder.image_width,
        decoder.image_height, decoder.output_width, decoder.output_height);
    if (LogFile() >= 0 && length > 0) {
        [[maybe_unused]] const auto written = write(LogFile(), line, static_cast<size_t>(length));
    }
}

// Qt loads libjpeg as a dependency of its image plugin, outside the global scope that
// RTLD_NEXT searches, so the real function is looked up in the loaded library itself.
TStartDecompress RealStartDecompress() {
    static const auto real = [] {
        const std::string soname = "libjpeg.so." + std::to_string(JPEG_LIB_VERSION);
        void* library = dlopen(soname.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        void* found = library ? dlsym(library, "jpeg_start_decompress")
                              : dlsym(RTLD_NEXT, "jpeg_start_decompress");
        return reinterpret_cast<TStartDecompress>(found);
    }();
    return real;
}

} // namespace

extern "C" boolean jpeg_start_decompress(j_decompress_ptr decoder) {
    const boolean started = RealStartDecompress()(decoder);
    Note(*decoder);
    return started;
}
