#include "ui/media/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// Weights are fixed point: a channel times the sum of one axis's weights, twice over, stays
// well inside 32 bits.
constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;
constexpr int Channels = 4;

// One axis of the stretch. Every output pixel reads the same number of source pixels, so the
// loops below have no per-pixel bookkeeping; pixels that need fewer get zero weights.
struct TAxisFilter {
    int sourceLength = 0;
    int taps = 0;
    std::vector<int> first;             // the first source pixel each output pixel reads
    std::vector<std::uint32_t> weights; // taps per output pixel, adding up to WeightOne
};

struct TTent {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

TTent TentFor(int target, int sourceLength, double scale) {
    const double radius = std::max(1.0, scale);
    const double centre = (target + 0.5) * scale - 0.5;
    const int first = std::max(0, static_cast<int>(std::floor(centre - radius)) + 1);
    const int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(centre + radius)) - 1);
    std::vector<double> raw;
    double sum = 0;
    for (int source = first; source <= last; ++source) {
        const double weight = std::max(0.0, 1 - std::abs(source - centre) / radius);
        raw.push_back(weight);
        sum += weight;
    }
    if (sum <= 0) {
        return {std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1),
                {WeightOne}};
    }
    // Rounded so that the weights add up to exactly one.
    TTent tent{first, {}};
    int given = 0;
    double running = 0;
    for (const double weight : raw) {
        running += weight;
        const int upTo = static_cast<int>(std::lround(running / sum * WeightOne));
        tent.weights.push_back(static_cast<std::uint32_t>(upTo - given));
        given = upTo;
    }
    return tent;
}

TAxisFilter AxisFilter(int sourceLength, int targetLength) {
    const double scale = double(sourceLength) / targetLength;
    std::vector<TTent> tents;
    tents.reserve(static_cast<std::size_t>(targetLength));
    std::size_t taps = 1;
    for (int target = 0; target < targetLength; ++target) {
        tents.push_back(TentFor(target, sourceLength, scale));
        taps = std::max(taps, tents.back().weights.size());
    }
    TAxisFilter filter;
    filter.sourceLength = sourceLength;
    filter.taps = static_cast<int>(taps);
    filter.first.reserve(tents.size());
    filter.weights.assign(tents.size() * taps, 0);
    for (std::size_t target = 0; target < tents.size(); ++target) {
        const TTent& tent = tents[target];
        // Near the far edge the window slides back and the weights move up by as much.
        const int start = std::max(0, std::min(tent.first, sourceLength - filter.taps));
        const auto shift = static_cast<std::size_t>(tent.first - start);
        filter.first.push_back(start);
        std::copy(tent.weights.begin(), tent.weights.end(),
                  filter.weights.begin() + static_cast<std::ptrdiff_t>(target * taps + shift));
    }
    return filter;
}

// Four neighbouring pixels, sixteen bits a channel: the shape of the common case, a shrink by
// less than two, done on whole pixels at once.
using TFourPixels = std::uint16_t __attribute__((vector_size(32)));
using TTwoPixels = std::uint16_t __attribute__((vector_size(16)));
using TOnePixel = std::uint16_t __attribute__((vector_size(8)));
using TFourPixelBytes = std::uint8_t __attribute__((vector_size(16)));

struct TAcrossWeights {
    // Output pixels from the left that read no further than four source pixels and have their
    // weights here, each repeated for the four channels and in 1/256.
    std::size_t count = 0;
    std::vector<TFourPixels> weights;
};

TAcrossWeights FourTapWeights(const TAxisFilter& across) {
    TAcrossWeights fast;
    if (across.taps > 4) {
        return fast;
    }
    const auto taps = static_cast<std::size_t>(across.taps);
    const int sourceLength = across.sourceLength;
    for (std::size_t x = 0; x < across.first.size() && across.first[x] + 4 <= sourceLength; ++x) {
        TFourPixels weights{};
        int given = 0;
        std::uint32_t running = 0;
        for (std::size_t tap = 0; tap < taps; ++tap) {
            // Rounded by running sums, so the four add up to exactly 256.
            running += across.weights[x * taps + tap];
            const int upTo =
                static_cast<int>((running + (1u << (WeightBits - 9))) >> (WeightBits - 8));
            for (int c = 0; c < Channels; ++c) {
                weights[tap * Channels + static_cast<std::size_t>(c)] =
                    static_cast<std::uint16_t>(upTo - given);
            }
            given = upTo;
        }
        fast.weights.push_back(weights);
        fast.count = x + 1;
    }
    return fast;
}

void AcrossFourTaps(const std::uint8_t* pixels, const TFourPixels& weights, std::uint16_t* out) {
    TFourPixelBytes bytes;
    std::memcpy(&bytes, pixels, sizeof bytes);
    // A channel times its weight, summed over at most 256ths, stays below 65536.
    const TFourPixels products = __builtin_convertvector(bytes, TFourPixels) * weights;
    const TTwoPixels pairs =
        __builtin_shufflevector(products, products, 0, 1, 2, 3, 4, 5, 6, 7) +
        __builtin_shufflevector(products, products, 8, 9, 10, 11, 12, 13, 14, 15);
    const TOnePixel sum = __builtin_shufflevector(pairs, pairs, 0, 1, 2, 3) +
                          __builtin_shufflevector(pairs, pairs, 4, 5, 6, 7);
    std::memcpy(out, &sum, sizeof sum);
}

// One source row stretched across, eight more bits a channel, so the pass down loses nothing
// visible. Channels are handled alike, whatever their order in memory.
void StretchAcross(const std::uint8_t* line, const TAxisFilter& across, const TAcrossWeights& fast,
                   std::uint16_t* out) {
    const auto taps = static_cast<std::size_t>(across.taps);
    for (std::size_t x = 0; x < across.first.size(); ++x, out += Channels) {
        const std::uint8_t* pixel = line + static_cast<std::size_t>(across.first[x]) * Channels;
        if (x < fast.count) {
            AcrossFourTaps(pixel, fast.weights[x], out);
            continue;
        }
        const std::uint32_t* weight = across.weights.data() + x * taps;
        std::uint32_t sums[Channels] = {};
        for (std::size_t tap = 0; tap < taps; ++tap, pixel += Channels) {
            for (int c = 0; c < Channels; ++c) {
                sums[c] += pixel[c] * weight[tap];
            }
        }
        for (int c = 0; c < Channels; ++c) {
            out[c] = static_cast<std::uint16_t>((sums[c] + (1u << (WeightBits - 9))) >>
                                                (WeightBits - 8));
        }
    }
}

} // namespace

QImage ScalePicture(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty() || picture.size() == size) {
        return picture;
    }
    const QImage source = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const TAxisFilter across = AxisFilter(source.width(), size.width());
    const TAxisFilter down = AxisFilter(source.height(), size.height());
    const TAcrossWeights fast = FourTapWeights(across);
    const auto rowValues = static_cast<std::size_t>(size.width()) * Channels;
    const auto downTaps = static_cast<std::size_t>(down.taps);

    // The rows read going down only ever move forward, so the stretched rows are kept in a
    // ring just as deep as the filter: small enough to stay in the processor's cache.
    std::vector<std::uint16_t> ring(rowValues * downTaps);
    const auto ringRow = [&](int sourceRow) {
        return ring.data() + static_cast<std::size_t>(sourceRow) % downTaps * rowValues;
    };
    int stretchedUpTo = 0;

    QImage scaled(size, source.format());
    std::vector<std::uint32_t> sums(rowValues);
    for (int y = 0; y < size.height(); ++y) {
        const int first = down.first[static_cast<std::size_t>(y)];
        for (; stretchedUpTo < first + down.taps; ++stretchedUpTo) {
            StretchAcross(source.constScanLine(stretchedUpTo), across, fast,
                          ringRow(stretchedUpTo));
        }
        std::fill(sums.begin(), sums.end(), 1u << (WeightBits + 7));
        const std::uint32_t* weight = down.weights.data() + static_cast<std::size_t>(y) * downTaps;
        for (int tap = 0; tap < down.taps; ++tap) {
            const std::uint32_t w = weight[tap];
            const std::uint16_t* row = ringRow(first + tap);
            for (std::size_t i = 0; i < rowValues; ++i) {
                sums[i] += row[i] * w;
            }
        }
        std::uint8_t* const line = scaled.scanLine(y);
        for (std::size_t i = 0; i < rowValues; ++i) {
            line[i] = static_cast<std::uint8_t>(
                std::min<std::uint32_t>(255, sums[i] >> (WeightBits + 8)));
        }
    }
    return scaled;
}

} // namespace ui
